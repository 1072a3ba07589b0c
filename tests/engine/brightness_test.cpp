// ComputeBrightness on hand-made 512-point spectra: the two band counts, the cut-off by gain and
// the cases that give 121.
#include "engine/brightness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fake_spectrum_analyzer.h"

namespace pitchloom {
namespace {

constexpr double kHzPerBin = 44100.0 / 512.0;

// Peaks of 10 at every multiple of 5 up to lastPeak (bin 0 at 9.9, so the strongest bin is 5),
// 0 elsewhere.
std::vector<double> Comb(int lastPeak) {
    std::vector<double> spectrum(256, 0.0);
    for (int i = 5; i <= lastPeak; i += 5) spectrum[i] = 10.0;
    spectrum[0] = 9.9;
    return spectrum;
}

struct BrightnessCase {
    const char* name;
    std::vector<double> spectrum;
    double pitchHz;
    int brightnessIndex;
    int expected;
};

// The brightness of one frame of spectrum `spectrum`, pitch pitchHz and brightnessIndex.
int Brightness(const std::vector<double>& spectrum, double pitchHz, int brightnessIndex) {
    FakeSpectrumAnalyzer analyzer;
    analyzer.SetSpectrum(0, 512, spectrum);
    FrameRecord record{};
    record.pitchHz = pitchHz;
    record.brightness = 64;
    AnalysisContext context;
    context.analyzer = &analyzer;
    context.records = &record;
    context.frameCount = 1;
    context.brightnessIndex = brightnessIndex;
    ComputeBrightness(context, 0);
    return record.brightness;
}

// The cut-off bin of every brightness index, pinned from both sides: a fundamental half a bin
// below the cut-off leaves one harmonic band, which reaches the threshold (64); a fundamental at
// the cut-off leaves none below it, which counts as all bright (121). Indices outside 1 ... 16
// take the nearest end.
TEST(ComputeBrightness, EveryIndexCutsOffAtItsBin) {
    struct Case {
        int brightnessIndex;
        int cutOff;
    };
    const Case cases[] = {
        {0, 256}, {1, 256},  {2, 240}, {3, 224}, {4, 208}, {5, 192}, {6, 176}, {7, 160}, {8, 144},
        {9, 128}, {10, 112}, {11, 96}, {12, 80}, {13, 64}, {14, 52}, {15, 40}, {16, 32}, {17, 32},
    };
    // One peak at bin 3: the strongest bin lies below every cut-off and only its band reaches
    // halfway to the peak.
    std::vector<double> spectrum(256, 0.0);
    spectrum[3] = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightnessIndex);
        EXPECT_EQ(Brightness(spectrum, (c.cutOff - 0.5) * kHzPerBin, c.brightnessIndex), 64);
        EXPECT_EQ(Brightness(spectrum, c.cutOff * kHzPerBin, c.brightnessIndex), 121);
    }
}

TEST(ComputeBrightness, CountsBandsReachingHalfwayToThePeak) {
    std::vector<double> high = Comb(255);
    high[100] = 11.0;
    // Strong up to bin 249: at 450 Hz (x = 5.2245 bins) harmonic band 49 starts at bin 250, just
    // below the cut-off 256, and is the only band that falls short.
    std::vector<double> lowHalf(256, 0.0);
    std::fill(lowHalf.begin(), lowHalf.begin() + 250, 10.0);
    const BrightnessCase cases[] = {
        // 7 of 51 harmonic bands (B1 = 8) and 7 bands on bin 5 of 51: trunc(8.78 + 8).
        {"peaks up to bin 30, gain 1", Comb(30), 5 * kHzPerBin, 1, 16},
        // Cut-off 80 is a multiple of 5: 15 of 16 bands give 60, plus 64.
        {"every band, cut-off a multiple of the strongest bin", Comb(255), 5 * kHzPerBin, 12, 124},
        // Cut-off 52 is not: 10 of 10 bands give 64, the sum 128 turns into 121.
        {"every band, cut-off not a multiple", Comb(255), 5 * kHzPerBin, 14, 121},
        {"gain 16 with a fundamental above bin 32", Comb(255), 3000.0, 16, 121},
        {"strongest bin above the cut-off", high, 5 * kHzPerBin, 12, 121},
        // 48 of 49 harmonic bands (B1 = 62) and 125 bands on bin 2 of 128: trunc(62.5 + 62).
        {"last harmonic band just below the cut-off", lowHalf, 450.0, 1, 124},
    };
    for (const BrightnessCase& c : cases) {
        EXPECT_EQ(Brightness(c.spectrum, c.pitchHz, c.brightnessIndex), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace pitchloom
