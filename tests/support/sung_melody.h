// A sung-like melody made from a formula: harmonic tones with vibrato, legato glides, volume dips
// and rests, as 16-bit samples at 44100 Hz. Used by the conversion tests and the benchmark.
//
// Each note starts with a 20 ms attack and ends with a 40 ms release; after 150 ms its pitch
// swings by a quarter semitone at 5.5 Hz. A note may move legato to a second pitch in a 60 ms
// glide, with the volume held, sinking softly (to a half over 80 ms and back over 80 ms), or
// breaking deeply (to a quarter over 40 ms, back over 80 ms).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace pitchloom::test {

enum class Dip { None, Soft, Deep };

struct MelodyNote {
    double start;  // seconds
    double end;
    double pitch;            // fractional MIDI pitch sung first
    double nextPitch = 0.0;  // pitch after the legato change; 0 for none
    double changeAt = 0.0;   // seconds: the middle of the glide to nextPitch
    Dip dip = Dip::None;     // what the volume does around changeAt
};

inline constexpr int kMelodyRate = 44100;

inline double MelodyVolume(const MelodyNote& note, double t) {
    double a = std::min({1.0, (t - note.start) / 0.02, (note.end - t) / 0.04});
    if (note.nextPitch == 0.0 || note.dip == Dip::None) return a;
    const double d = t - note.changeAt;
    const double depth = note.dip == Dip::Soft ? 0.5 : 0.75;
    const double fall = note.dip == Dip::Soft ? 0.08 : 0.04;
    if (d > -fall && d <= 0.0) a *= 1.0 - depth * (1.0 + d / fall);
    if (d > 0.0 && d < 0.08) a *= 1.0 - depth + depth * d / 0.08;
    return a;
}

inline double MelodyPitch(const MelodyNote& note, double t) {
    constexpr double kGlide = 0.06;
    double p = note.pitch;
    if (note.nextPitch != 0.0 && t > note.changeAt - kGlide / 2) {
        const double share = std::min(1.0, (t - (note.changeAt - kGlide / 2)) / kGlide);
        p += (note.nextPitch - note.pitch) * share;
    }
    if (t - note.start > 0.15) {
        p += 0.25 * std::sin(2.0 * std::numbers::pi * 5.5 * (t - note.start - 0.15));
    }
    return p;
}

// The melody's samples: eight harmonics of amplitude 1/h (those below 15 kHz), peak volume 0.3.
inline std::vector<std::int16_t> SingMelody(const std::vector<MelodyNote>& notes, double seconds) {
    std::vector<double> out(static_cast<std::size_t>(seconds * kMelodyRate), 0.0);
    for (const MelodyNote& note : notes) {
        double phase = 0.0;
        const auto first = static_cast<std::size_t>(note.start * kMelodyRate);
        const auto last = std::min(out.size(), static_cast<std::size_t>(note.end * kMelodyRate));
        for (std::size_t i = first; i < last; ++i) {
            const double t = static_cast<double>(i) / kMelodyRate;
            const double hz = 440.0 * std::exp2((MelodyPitch(note, t) - 69.0) / 12.0);
            phase += 2.0 * std::numbers::pi * hz / kMelodyRate;
            double v = 0.0;
            for (int h = 1; h <= 8 && h * hz < 15000.0; ++h) v += std::sin(h * phase) / h;
            out[i] += 0.3 * MelodyVolume(note, t) * v;
        }
    }
    std::vector<std::int16_t> samples(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(out[i], -1.0, 32767.0 / 32768.0) * 32767.0));
    }
    return samples;
}

// A long melody for measurements: notes of 0.25 to 0.9 s between 48 and 79, rests of 0.1 to
// 0.35 s, one note in four moving legato to another, from a fixed pseudo-random sequence.
inline std::vector<MelodyNote> LongMelody(double seconds) {
    std::vector<MelodyNote> notes;
    std::uint32_t state = 20240611u;
    const auto next = [&state](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * (state >> 8) / double(1u << 24);
    };
    double t = 0.2;
    while (true) {
        MelodyNote note;
        note.start = t;
        note.end = t + next(0.25, 0.9);
        if (note.end > seconds - 0.1) break;
        note.pitch = std::floor(next(48.0, 80.0));
        if (next(0.0, 1.0) < 0.25 && note.end - note.start > 0.6) {
            note.nextPitch = std::floor(next(48.0, 80.0));
            note.changeAt = (note.start + note.end) / 2.0;
            note.dip = static_cast<Dip>(static_cast<int>(next(0.0, 3.0)));
        }
        notes.push_back(note);
        t = note.end + next(0.1, 0.35);
    }
    return notes;
}

}  // namespace pitchloom::test
