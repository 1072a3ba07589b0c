#include "engine/brightness.h"

#include <algorithm>
#include <cstdint>

#include "engine/pitch_math.h"
#include "engine/signal_layout.h"
#include "platform/dsp.h"

namespace pitchloom {

namespace {

constexpr int kSpectrumPoints = layout::kSmallFftSize;
constexpr int kBins = layout::kStoredBins512;
constexpr double kLowestFundamentalBin = 2.0;
constexpr int kLowestStrongestBin = 2;
constexpr int kFullBrightness = 121;  // the value for "all bright", and for a score of 128 or more
constexpr int kScoreLimit = 128;
constexpr double kBandShare = 64.0;  // what each of the two band counts contributes at most

// Cut-off bin of the 512-point spectrum by brightnessIndex 1 ... 16.
constexpr int kCutOff[16] = {256, 240, 224, 208, 192, 176, 160, 144,
                             128, 112, 96,  80,  64,  52,  40,  32};

int CutOff(int brightnessIndex) {
    // Indices outside 1 ... 16 do not come from the settings; the nearest end stands in for them.
    return kCutOff[std::clamp(brightnessIndex, 1, 16) - 1];
}

// Whether the largest of `width` bins from `first` (not past the last bin) reaches thr.
bool BandReaches(const double* sp, int first, int width, double thr) {
    const int count = std::min(width, kBins - first);
    return MaxExt(sp + first, count, nullptr) >= thr;
}

// Share of the bands at the harmonics of x below the cut-off that reach thr, 0 ... 64.
int HarmonicBandScore(const double* sp, double x, int cut, double thr) {
    const int width = IntegerPart(x);
    int bands = 0;
    int counted = 0;
    for (int j = 1; j * x < cut; ++j) {
        ++bands;
        if (BandReaches(sp, IntegerPart((j - 1) * x), width, thr)) ++counted;
    }
    return IntegerPart(kBandShare * counted / bands);
}

// Bands spaced by the strongest bin i0 that reach thr from the bottom up, without a gap.
int StrongestBinBands(const double* sp, int i0, int cut, double thr) {
    int passed = 0;
    for (int j = 1; j * i0 < cut; ++j) {
        if (!BandReaches(sp, (j - 1) * i0, i0 - 1, thr)) break;
        ++passed;
    }
    return passed;
}

}  // namespace

int BrightnessOf(const AnalysisContext& context, int frame, double pitchHz) {
    const double* sp = context.analyzer->ReadSpectrum(frame, kSpectrumPoints);
    if (!sp) return -1;
    const int cut = CutOff(context.brightnessIndex);
    // Hz to bins as pitchHz * 512 / 44100, in that order: a premultiplied bins-per-Hz factor
    // rounds differently and moves fundamentals such as 450 Hz across a band boundary.
    const double x =
        std::max(pitchHz * kSpectrumPoints / layout::kSampleRate, kLowestFundamentalBin);
    int i0 = 0;
    const double peak = MaxExt(sp, kBins, &i0);
    i0 = std::max(i0, kLowestStrongestBin);
    if (cut <= i0 || cut <= x) return kFullBrightness;
    const double thr = (peak + Mean(sp, kBins)) / 2.0;
    const int b1 = HarmonicBandScore(sp, x, cut, thr);
    const int k = StrongestBinBands(sp, i0, cut, thr);
    const int score = IntegerPart(kBandShare * k / (cut / i0) + b1);
    return score >= kScoreLimit ? kFullBrightness : score;
}

void ComputeBrightness(const AnalysisContext& context, int frame) {
    FrameRecord& record = context.records[frame];
    const int brightness = BrightnessOf(context, frame, record.pitchHz);
    if (brightness >= 0) record.brightness = static_cast<std::uint8_t>(brightness);
}

}  // namespace pitchloom
