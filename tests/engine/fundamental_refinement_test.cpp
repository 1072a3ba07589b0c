// Fundamental refinement on spectra of synthesized harmonic tones, and ChooseHarmonicNumber on
// hand-made combs.
#include "engine/fundamental_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fake_spectrum_analyzer.h"
#include "platform/dsp.h"

namespace pitchloom {
namespace {

constexpr double kRate = 44100.0;

double PitchOfHz(double hz) { return 12.0 * std::log2(hz / 27.5) + 21.0; }

// Log-magnitude spectrum (stored bins) of `size` Hamming-windowed samples of a tone at f0 Hz with
// harmonics of amplitude 0.5 / h up to 8 kHz, over a faint noise.
std::vector<double> ToneSpectrum(double f0, int size) {
    std::unique_ptr<ForwardFft> fft = ForwardFft::Create(size);
    double* in = fft->Input();
    unsigned noise = 12345u;
    for (int i = 0; i < size; ++i) {
        double v = 0.0;
        for (int h = 1; h * f0 < 8000.0; ++h) {
            v += 0.5 / h * std::sin(2.0 * std::numbers::pi * h * f0 * i / kRate + 0.3 * h);
        }
        noise = noise * 1664525u + 1013904223u;
        in[i] = v + 1e-4 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
    }
    WinHamming(in, size);
    fft->Execute();
    std::vector<double> out(FakeSpectrumAnalyzer::StoredBins(size));
    fft->LogMagnitudes(0, static_cast<int>(out.size()), out.data());
    return out;
}

// The frame's noise floor as the per-frame analysis estimates it: the mean of the 20th to 69th
// smallest of the lowest bins.
double NoiseFloor(const std::vector<double>& spectrum, int bins) {
    std::vector<double> sorted(spectrum.begin(), spectrum.begin() + bins);
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (int i = 20; i < 70; ++i) sum += sorted[i];
    return sum / 50.0;
}

class Refinement : public testing::Test {
  protected:
    void SetTone(double f0) {
        record = FrameRecord{};
        const int sizes[] = {512, 2048, 8192};
        const int floorBins[] = {192, 512, 1024};
        double* floors[] = {&record.noiseFloor512, &record.noiseFloor2048, &record.noiseFloor8192};
        for (int i = 0; i < 3; ++i) {
            std::vector<double> spectrum = ToneSpectrum(f0, sizes[i]);
            *floors[i] = NoiseFloor(spectrum, floorBins[i]);
            analyzer.SetSpectrum(0, sizes[i], std::move(spectrum));
        }
    }
    AnalysisContext Context() {
        AnalysisContext context;
        context.analyzer = &analyzer;
        context.records = &record;
        context.frameCount = 1;
        return context;
    }

    FakeSpectrumAnalyzer analyzer;
    FrameRecord record{};
};

struct ToneCase {
    double f0;
    int size;          // the member that refines it
    double tolerance;  // semitones
};

// From estimates up to 0.8 semitone off, within a twentieth of a semitone on the 2048- and
// 8192-point spectra and a quarter on the coarse 512-point one.
TEST_F(Refinement, FindsTheFundamentalOfAHarmonicTone) {
    const ToneCase cases[] = {
        {55.0, 8192, 0.05},  {98.0, 8192, 0.05},  {146.8, 8192, 0.05},
        {196.0, 2048, 0.05}, {329.6, 2048, 0.05}, {587.3, 2048, 0.05},
        {698.5, 512, 0.25},  {1174.7, 512, 0.25}, {1760.0, 512, 0.25},
    };
    for (const ToneCase& c : cases) {
        SetTone(c.f0);
        for (double offset : {-0.8, 0.0, 0.8}) {
            SCOPED_TRACE(testing::Message() << c.f0 << " Hz from " << offset);
            const double x = c.f0 * std::exp2(offset / 12.0) * c.size / kRate;
            double result = 0.0;
            if (c.size == 512) result = RefineFundamental512(Context(), 0, x);
            if (c.size == 2048) result = RefineFundamental2048(Context(), 0, x);
            if (c.size == 8192) result = RefineFundamental8192(Context(), 0, x);
            const double pitch = PitchOfHz(result * kRate / c.size);
            EXPECT_NEAR(pitch, PitchOfHz(c.f0), c.tolerance);
            EXPECT_NEAR(record.refinedPitch, pitch, 1e-9);
            EXPECT_GT(record.pitchSpread, 0.0);
            EXPECT_LT(record.pitchSpread, 2.0 * c.tolerance);
        }
    }
}

TEST_F(Refinement, EstimateWithoutAdmissibleHarmonicStaysAsItIs) {
    // 4 bins is below the lowest pitch searched; the only peak, at bin 6, is no harmonic of a
    // fundamental between 4.96 and 5.67 bins.
    std::vector<double> spectrum(1024, -1.0);
    spectrum[6] = 8.0;
    analyzer.SetSpectrum(0, 8192, spectrum);
    EXPECT_EQ(RefineFundamental8192(Context(), 0, 4.0), 4.0);
}

// A lone peak of the 512-point spectrum leaves the interval k0 -/+ 1.5 bins. It is wide enough for
// the finer look at the 2048-point spectrum while a third of its upper half spans more than half
// a semitone: at bin 16 (0.517 semitone) it is, at bin 17 (0.488) it is not. The finer spectrum's
// peak in the last of the four bins under k0 then moves the result to k0 + 0.375.
TEST_F(Refinement, FinerLookRunsWhileTheIntervalSpansOverHalfASemitone) {
    const struct {
        int k0;
        double expected;
    } cases[] = {{16, 16.375}, {17, 17.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k0);
        std::vector<double> coarse(256, -1.0);
        coarse[c.k0] = 8.0;
        std::vector<double> finer(1024, -1.0);
        finer[4 * c.k0 + 3] = 8.0;
        analyzer.SetSpectrum(0, 512, coarse);
        analyzer.SetSpectrum(0, 2048, finer);
        EXPECT_DOUBLE_EQ(RefineFundamental512(Context(), 0, c.k0), c.expected);
    }
}

struct ChoiceCase {
    const char* name;
    int k;
    double a;
    double b;
    double expected;
    int reads;
};

TEST_F(Refinement, ChooseHarmonicNumber) {
    // Peaks every 10 bins of the 2048-point spectrum, 8 above a floor of 0.
    std::vector<double> comb(1024, -1.0);
    for (int i = 10; i < 1024; i += 10) comb[i] = 8.0;
    analyzer.SetSpectrum(0, 2048, comb);
    const ChoiceCase cases[] = {
        {"one admissible number, no read", 30, 8.0, 12.0, 3.0, 0},
        {"none admissible", 30, 11.0, 12.0, 0.0, 0},
        {"the comb's spacing wins over its halves and thirds", 30, 4.0, 16.0, 3.0, 1},
        {"peak 60 of the comb", 60, 4.0, 16.0, 6.0, 1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        analyzer.ClearReads();
        EXPECT_EQ(ChooseHarmonicNumber(Context(), 0, 2048, c.k, c.a, c.b), c.expected);
        EXPECT_EQ(analyzer.Reads(2048), c.reads);
    }
    // Nothing above the floor: every score is 0 and the lowest number stands.
    analyzer.SetSpectrum(0, 2048, std::vector<double>(1024, -1.0));
    EXPECT_EQ(ChooseHarmonicNumber(Context(), 0, 2048, 30, 4.0, 16.0), 2.0);

    // Peak 71 as harmonic 3 puts its 43rd harmonic at bin 1024, one past the stored bins: the
    // last stored bin beside it still counts (8/43) and beats harmonic 4's sixth at bin 107 (1/6).
    std::vector<double> edge(1024, -1.0);
    edge[1023] = 8.0;
    edge[107] = 1.0;
    analyzer.SetSpectrum(0, 8192, edge);
    EXPECT_EQ(ChooseHarmonicNumber(Context(), 0, 8192, 71, 1.6, 30.0), 3.0);
}

}  // namespace
}  // namespace pitchloom
