#!/usr/bin/env python3
"""Writes the bundled example recording: a sung-like melody of about six seconds.

44100 Hz, 16-bit, mono. Each note is a harmonic tone (eight partials falling off like a voice)
with a soft attack and release, a 5.5 Hz vibrato of a third of a semitone and a little breath
noise; short rests separate the phrases. Deterministic: the same bytes on every machine.
"""
import math
import random
import struct
import sys
import wave

RATE = 44100
# (MIDI note, seconds); note None is a rest.
MELODY = [(60, 0.45), (62, 0.45), (64, 0.45), (65, 0.45), (67, 0.9), (None, 0.3),
          (67, 0.45), (69, 0.45), (67, 0.45), (65, 0.45), (64, 0.9), (None, 0.3)]
PARTIALS = [1.0, 0.55, 0.35, 0.22, 0.14, 0.09, 0.05, 0.03]


def note_samples(note, seconds, rng):
    count = int(seconds * RATE)
    if note is None:
        return [0.0004 * rng.uniform(-1, 1) for _ in range(count)]
    f0 = 440.0 * 2 ** ((note - 69) / 12)
    attack, release = int(0.04 * RATE), int(0.08 * RATE)
    phase = 0.0
    out = []
    for i in range(count):
        t = i / RATE
        vibrato = (1.0 / 3.0) * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t / 0.25)
        f = f0 * 2 ** (vibrato / 12)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, i / attack, (count - i) / release)
        s = sum(a * math.sin((k + 1) * phase) for k, a in enumerate(PARTIALS))
        out.append(0.3 * env * s + 0.002 * rng.uniform(-1, 1))
    return out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "example.wav"
    rng = random.Random(2026)
    samples = []
    for note, seconds in MELODY:
        samples.extend(note_samples(note, seconds, rng))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32768, min(32767, round(s * 32767))))
                               for s in samples))


if __name__ == "__main__":
    main()
