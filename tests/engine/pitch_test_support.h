// Test support for the pitch passes: an analyser that serves hand-made spectra, samples and levels
// per frame, and builders for simple spectra.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/analysis_context.h"
#include "engine/spectrum_analyzer.h"

namespace pitchloom::test {

// The engine's searched pitch range in 8192-point bins: a quarter tone below 27.5 Hz up to MIDI
// pitch 109.5.
inline const double kMinPitchBin = 27.5 * std::pow(2.0, -1.0 / 24.0) * 8192.0 / 44100.0;
inline const double kMaxPitchBin = 27.5 * std::pow(2.0, 7.375) * 8192.0 / 44100.0;

// One frame as the fake analyser serves it.
struct FakeFrame {
    std::vector<double> s8192 = std::vector<double>(1024, 0.0);
    std::vector<double> s2048 = std::vector<double>(1024, 0.0);
    std::vector<double> s512 = std::vector<double>(256, 0.0);
    std::vector<double> samples2048 = std::vector<double>(2048, 0.0);
    std::vector<double> samples8192 = std::vector<double>(8192, 0.0);
    double blockLevel = 0.0;
};

class FakeSpectrumAnalyzer : public SpectrumAnalyzer {
  public:
    FakeSpectrumAnalyzer() : SpectrumAnalyzer() {}

    std::vector<FakeFrame> frames;
    double noiseFloor = -60.0;

    const double* ReadSpectrum(int frame, int size) override {
        if (frame < 0 || frame >= static_cast<int>(frames.size())) {
            return nullptr;
        }
        FakeFrame& f = frames[frame];
        switch (size) {
            case 8192:
                return Serve(f.s8192);
            case 2048:
                return Serve(f.s2048);
            case 512:
                return Serve(f.s512);
            default:
                return nullptr;
        }
    }
    LogSpectrum* ReadLogSpectrum(int frame, int size) override {
        return ServeLogs(ReadSpectrum(frame, size), size);
    }
    const double* ReadSamples(int frame, int length) override {
        if (frame < 0 || frame >= static_cast<int>(frames.size())) {
            return nullptr;
        }
        if (length == 2048) {
            return Serve(frames[frame].samples2048);
        }
        if (length < 0 || length > 8192) {
            return nullptr;
        }
        // Any other window is the middle of the 8192 samples, centred like the frames.
        const std::vector<double>& all = frames[frame].samples8192;
        const int first = (8192 - 512) / 2 - (length - 512) / 2;
        return Serve(std::vector<double>(all.begin() + first, all.begin() + first + length));
    }
    double GetBlockLevel(int frame) override {
        return frame < static_cast<int>(frames.size()) ? frames[frame].blockLevel : 0.0;
    }
    double GetNoiseFloor() override { return noiseFloor; }

  private:
    // Like the real analyser, answers through one scratch area that the next read overwrites.
    const double* Serve(const std::vector<double>& values) {
        m_scratch = values;
        return m_scratch.data();
    }
    std::vector<double> m_scratch;
};

// Raises spectrum[bin] to `height` above `base`, with shoulders at 70 % and 30 % of the height on
// the two bins either side: a symmetric peak whose refined position is the bin itself.
inline void AddPeak(std::vector<double>& spectrum, int bin, double height, double base = 0.0) {
    const double shape[] = {0.3, 0.7, 1.0, 0.7, 0.3};
    for (int d = -2; d <= 2; ++d) {
        const int at = bin + d;
        if (at >= 0 && at < static_cast<int>(spectrum.size())) {
            spectrum[at] = std::max(spectrum[at], base + height * shape[d + 2]);
        }
    }
}

// Peaks at f0, 2 f0, ..., harmonics x f0 (rounded to bins), all of one height.
inline void AddHarmonics(std::vector<double>& spectrum, double f0, int harmonics, double height,
                         double base = 0.0) {
    for (int m = 1; m <= harmonics; ++m) {
        AddPeak(spectrum, static_cast<int>(std::lround(m * f0)), height, base);
    }
}

inline AnalysisContext MakeContext(FakeSpectrumAnalyzer& analyzer, FrameRecord* records,
                                   int frameCount) {
    AnalysisContext context;
    context.analyzer = &analyzer;
    context.records = records;
    context.frameCount = frameCount;
    context.minPitchBin = kMinPitchBin;
    context.maxPitchBin = kMaxPitchBin;
    return context;
}

}  // namespace pitchloom::test
