#!/usr/bin/env python3
"""Writes the recordings of the output identity check into a folder.

    make_recordings.py OUTDIR

Every recording is 44100 Hz, 16-bit, mono, and the same bytes on every machine: the waveforms
are built from integer phase accumulators, a sine table and a counter-based integer noise hash,
with only additions and multiplications on arrays (no array sin, exp or log, whose vectorised
forms may round differently from one processor to the next). Per-note curves (glides, vibrato,
envelopes) are computed once every CONTROL samples with Python's own math and interpolated
linearly.

The set covers the kinds of input the engine must treat alike from one version to the next:
sung phrases with vibrato, glides and legato note changes; silence gaps (digital and near
silence) and runs too short to be notes; noise; a very quiet take; very short files (no frame,
a few frames); low and high voices with a clipped passage; and one long take whose frame count
runs far past every count at which the analysis passes change what they do.
"""
import math
import os
import random
import sys
import wave

import numpy as np

RATE = 44100
CONTROL = 64  # samples between two computed points of a pitch or amplitude curve
TABLE_BITS = 14
SINE = np.array([math.sin(2.0 * math.pi * i / (1 << TABLE_BITS))
                 for i in range((1 << TABLE_BITS) + 1)])
PHASE_ONE = 1 << 64  # a full cycle of the 64-bit phase accumulator


def midi_hz(pitch):
    return 440.0 * 2.0 ** ((pitch - 69.0) / 12.0)


def sine_of_phase(phase):
    """Sine of a uint64 phase array (a full cycle is 2^64), by table with linear interpolation."""
    index = (phase >> np.uint64(64 - TABLE_BITS)).astype(np.int64)
    frac = ((phase >> np.uint64(64 - TABLE_BITS - 32)) & np.uint64(0xFFFFFFFF)).astype(np.float64)
    frac *= 1.0 / 4294967296.0
    low = SINE[index]
    return low + frac * (SINE[index + 1] - low)


def noise(count, seed):
    """Uniform noise in [-1, 1): splitmix64 of the sample counter, the same on every machine."""
    z = np.arange(count, dtype=np.uint64) + np.uint64((seed * 0x9E3779B97F4A7C15) % PHASE_ONE)
    z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
    z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
    z = z ^ (z >> np.uint64(31))
    return (z >> np.uint64(11)).astype(np.float64) * (2.0 / 9007199254740992.0) - 1.0


def interpolate(points, count):
    """Linear interpolation of control points spaced CONTROL samples apart, over count samples."""
    points = np.asarray(points, dtype=np.float64)
    steps = np.arange(CONTROL, dtype=np.float64) * (1.0 / CONTROL)
    start = np.repeat(points[:-1], CONTROL)
    delta = np.repeat(points[1:] - points[:-1], CONTROL)
    return (start + delta * np.tile(steps, len(points) - 1))[:count]


class Note:
    """One sung note: a pitch curve (optional glide from another pitch), vibrato, an envelope, a
    set of partial weights and a little breath."""

    def __init__(self, start, seconds, pitch, amp=0.3, glide_from=None, glide=0.12,
                 vibrato=0.3, rate=5.5, attack=0.04, release=0.08, timbre=None, breath=0.01,
                 swell=0.0):
        self.start, self.seconds, self.pitch, self.amp = start, seconds, pitch, amp
        self.glide_from, self.glide = glide_from, glide
        self.vibrato, self.rate = vibrato, rate
        self.attack, self.release = attack, release
        self.timbre = timbre or [1.0, 0.55, 0.35, 0.22, 0.14, 0.09, 0.05, 0.03]
        self.breath, self.swell = breath, swell

    def render(self, seed):
        count = int(self.seconds * RATE)
        points = count // CONTROL + 2
        pitch_points, amp_points = [], []
        for c in range(points):
            t = c * CONTROL / RATE
            p = self.pitch
            if self.glide_from is not None and t < self.glide:
                x = t / self.glide
                p = self.glide_from + (self.pitch - self.glide_from) * (3 * x * x - 2 * x * x * x)
            depth = self.vibrato * min(1.0, t / 0.3)
            p += depth * math.sin(2.0 * math.pi * self.rate * t)
            pitch_points.append(midi_hz(p))
            env = min(1.0, t / self.attack if self.attack > 0 else 1.0,
                      max(0.0, (self.seconds - t) / self.release))
            amp_points.append(self.amp * env * (1.0 + self.swell * t / self.seconds))
        increments = [int(f / RATE * PHASE_ONE) for f in pitch_points]
        phase = np.cumsum(np.repeat(np.array(increments, dtype=np.uint64), CONTROL)[:count],
                          dtype=np.uint64)
        amp = interpolate(amp_points, count)
        top = max(pitch_points)
        wave_sum = np.zeros(count)
        for k, weight in enumerate(self.timbre, start=1):
            if k * top >= 0.45 * RATE:
                break
            wave_sum += weight * sine_of_phase(phase * np.uint64(k))
        return amp * wave_sum + (self.breath * self.amp) * amp * noise(count, seed)


class Take:
    """A recording under construction: notes and other sounds added at times in seconds."""

    def __init__(self, seconds, seed):
        self.samples = np.zeros(int(seconds * RATE))
        self.seed = seed
        self.parts = 0

    def _next_seed(self):
        self.parts += 1
        return self.seed * 1000003 + self.parts

    def add(self, start, values):
        first = int(start * RATE)
        end = min(len(self.samples), first + len(values))
        self.samples[first:end] += values[:end - first]

    def note(self, note):
        self.add(note.start, note.render(self._next_seed()))

    def phrase(self, start, notes, amp=0.3, legato=False, **kw):
        """Notes given as (pitch, seconds); legato notes glide into each other without a gap."""
        t, previous = start, None
        for pitch, seconds in notes:
            if pitch is not None:
                options = dict(kw)
                if legato and previous is not None:
                    options.setdefault("attack", 0.015)
                self.note(Note(t, seconds + (0.03 if legato else 0.0), pitch, amp,
                               glide_from=previous if legato else None, **options))
            previous = pitch
            t += seconds
        return t

    def hiss(self, start, seconds, amp, bright=False):
        values = noise(int(seconds * RATE), self._next_seed())
        if bright:  # the difference of neighbours leans the noise to the high frequencies
            values = np.concatenate(([0.0], values[1:] - values[:-1])) * 0.5
        self.add(start, amp * values)

    def silence(self, start, seconds):
        first, end = int(start * RATE), int((start + seconds) * RATE)
        self.samples[first:end] = 0.0

    def pcm(self, scale=32767.0, samples=None):
        values = np.rint(self.samples * scale)
        values = np.clip(values, -32768, 32767).astype('<i2')
        if samples is not None:
            values = values[:samples]
        return values.tobytes()


def sung(seed=11):
    take = Take(24.0, seed)
    t = take.phrase(0.2, [(60, 0.45), (62, 0.45), (64, 0.45), (65, 0.45), (67, 0.9)])
    t = take.phrase(t + 0.3, [(67, 0.5), (64, 0.5), (72, 0.6), (71, 0.3), (69, 0.9)],
                    legato=True, amp=0.25)
    t = take.phrase(t + 0.4, [(57, 0.6), (59, 0.3), (60, 0.3), (62, 0.6), (55, 0.8)],
                    amp=0.35, vibrato=0.5, rate=6.2)
    # One sounding run that jumps by more than an octave and back, with no dip between.
    t = take.phrase(t + 0.3, [(58, 0.5), (73, 0.5), (59, 0.5), (60, 0.5)], legato=True)
    # Slow glides, a crescendo and a diminuendo note.
    take.note(Note(t + 0.3, 1.6, 66, 0.2, glide_from=62, glide=0.9, vibrato=0.2, swell=1.5))
    take.note(Note(t + 2.1, 1.4, 63, 0.4, glide_from=68, glide=0.5, swell=-0.8))
    t += 3.8
    # Repeated notes at one pitch with and without a level dip between them.
    t = take.phrase(t, [(64, 0.25)] * 6, amp=0.3, vibrato=0.1)
    t = take.phrase(t + 0.2, [(64, 0.5), (64, 0.5), (65, 0.5), (65, 0.5)], legato=True)
    take.phrase(t + 0.3, [(69, 0.3), (67, 0.3), (65, 0.3), (64, 0.3), (62, 0.3), (60, 1.2)],
                legato=True, vibrato=0.4, timbre=[1.0, 0.8, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.05])
    take.hiss(0.0, 24.0, 0.0015)
    return take.pcm()


def gaps(seed=23):
    take = Take(16.0, seed)
    take.hiss(0.0, 16.0, 0.0008)
    t = take.phrase(0.5, [(62, 0.5), (65, 0.5), (69, 0.7)])
    take.silence(t + 0.05, 1.0)  # digital silence between phrases
    t = take.phrase(t + 1.2, [(70, 0.4), (69, 0.4), (67, 0.8)], amp=0.2)
    # Voiced blips of two, three, four and five frames.
    for i, frames in enumerate((2, 3, 4, 5, 3, 4)):
        take.note(Note(t + 0.5 + 0.35 * i, frames * 512 / RATE, 64 + i, 0.3, attack=0.002,
                       release=0.002, vibrato=0.0))
    t += 3.0
    take.silence(t, 0.8)
    # Staccato notes separated by near silence.
    t = take.phrase(t + 0.9, [(67, 0.12), (None, 0.15)] * 8, amp=0.3, attack=0.005,
                    release=0.02)
    take.silence(t + 0.1, 0.5)
    take.phrase(t + 0.7, [(60, 0.6), (64, 0.6), (67, 0.6), (72, 1.2)], legato=True, amp=0.15)
    take.silence(15.4, 0.6)  # the take ends in digital silence
    return take.pcm()


def noisy(seed=37):
    take = Take(12.0, seed)
    take.hiss(0.2, 1.5, 0.3)
    take.hiss(2.0, 1.5, 0.5, bright=True)
    take.hiss(4.0, 3.0, 0.08)
    take.phrase(4.2, [(65, 0.6), (67, 0.6), (69, 0.9)], amp=0.12)  # a tone inside the noise
    take.hiss(7.5, 2.0, 0.02)
    take.phrase(7.6, [(55, 0.8), (57, 0.8)], amp=0.3, breath=0.3)  # a breathy voice
    for i in range(12):  # clicks
        take.add(9.8 + 0.15 * i, np.array([0.0, 0.9, -0.7, 0.4, -0.2, 0.1]))
    take.hiss(11.7, 0.3, 0.6)
    return take.pcm()


def quiet(seed=41):
    take = Take(10.0, seed)
    t = take.phrase(0.3, [(64, 0.5), (66, 0.5), (68, 0.5), (69, 1.0)], amp=0.0012)
    t = take.phrase(t + 0.4, [(71, 0.4), (69, 0.4), (68, 0.4), (66, 0.4), (64, 1.2)],
                    legato=True, amp=0.0009)
    take.phrase(t + 0.5, [(59, 0.8), (61, 0.8)], amp=0.0004)
    take.hiss(0.0, 10.0, 0.00004)
    return take.pcm()


def extremes(seed=53):
    """Low and high voices (the two ends of the refinement and the waveform check), pure tones,
    and a clipped passage, so that this take's gain stays 1.0."""
    take = Take(20.0, seed)
    bass = [1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2]
    t = take.phrase(0.2, [(36, 0.7), (38, 0.7), (40, 0.7), (43, 1.0)], amp=0.25, timbre=bass)
    t = take.phrase(t + 0.3, [(31, 0.8), (28, 0.8), (45, 0.6)], amp=0.3, legato=True,
                    timbre=bass, vibrato=0.15)
    t = take.phrase(t + 0.3, [(84, 0.4), (86, 0.4), (88, 0.4), (91, 0.8), (96, 0.6)],
                    amp=0.2, timbre=[1.0, 0.1], vibrato=0.25)
    t = take.phrase(t + 0.3, [(76, 0.6), (79, 0.6), (74, 0.8)], amp=0.3, timbre=[1.0],
                    vibrato=0.0)
    # Clipped: driven far beyond full scale.
    t = take.phrase(t + 0.3, [(55, 0.6), (57, 0.6), (59, 0.8)], amp=2.5)
    take.phrase(t + 0.3, [(48, 0.5), (60, 0.5), (72, 0.5), (84, 0.5), (96, 0.5)], legato=True,
                amp=0.3, timbre=[1.0, 0.5, 0.3])
    return take.pcm()


def blip(seed=59):
    """Five whole frames and 300 bytes of a sixth."""
    take = Take(0.1, seed)
    take.note(Note(0.0, 0.1, 67, 0.4, attack=0.003, release=0.01))
    return take.pcm(samples=5 * 512 + 150)


def tiny(seed=61):
    """600 bytes: less than one frame."""
    take = Take(0.05, seed)
    take.note(Note(0.0, 0.05, 67, 0.4, attack=0.003, release=0.01))
    return take.pcm(samples=300)


def long_take(seed=67, seconds=240.0):
    """Four minutes of phrases in changing registers, tempi and loudness, with rests, noise and
    silence between them."""
    rng = random.Random(seed)
    take = Take(seconds, seed)
    take.hiss(0.0, seconds, 0.001)
    registers = [(40, 52), (48, 64), (55, 72), (64, 81), (76, 92)]
    t = 0.3
    while t < seconds - 6.0:
        low, high = registers[int(rng.random() * len(registers))]
        length = 3 + int(rng.random() * 8)
        pitch = low + int(rng.random() * (high - low))
        notes = []
        for _ in range(length):
            step = int(rng.random() * 9) - 4
            pitch = min(high, max(low, pitch + step))
            notes.append((pitch, 0.12 + rng.random() * 0.8))
        amp = 0.05 + rng.random() * 0.35
        t = take.phrase(t, notes, amp=amp, legato=rng.random() < 0.5,
                        vibrato=rng.random() * 0.6, rate=4.5 + rng.random() * 2.5)
        pause = rng.random()
        if pause < 0.2:
            take.silence(t + 0.05, 0.6)
            t += 0.7
        elif pause < 0.3:
            take.hiss(t, 0.8, 0.05 + rng.random() * 0.2, bright=rng.random() < 0.5)
            t += 0.9
        else:
            t += 0.1 + rng.random() * 1.2
    return take.pcm()


RECORDINGS = {
    "sung": sung,
    "gaps": gaps,
    "noisy": noisy,
    "quiet": quiet,
    "extremes": extremes,
    "blip": blip,
    "tiny": tiny,
    "long": long_take,
}


def write_wave(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_recordings.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in RECORDINGS.items():
        write_wave(os.path.join(out, name + ".wav"), make())


if __name__ == "__main__":
    main()
