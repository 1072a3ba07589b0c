// The fundamental search on hand-made floor-free spectra: a series of symmetric peaks at whole bins
// (height 10 unless said otherwise), searched as frame 1 with frame 0 as the previous frame.
#include "engine/fundamental_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pitch_test_support.h"

namespace pitchloom {
namespace {

using test::AddHarmonics;
using test::AddPeak;

class FundamentalSearchTest : public testing::Test {
  protected:
    void SetUp() override {
        analyzer.frames.resize(2);
        context = test::MakeContext(analyzer, records, 2);
    }

    double Search(double prevBin) { return FindFundamental(context, prevBin, 1, F.data()); }
    FrameRecord& Current() { return records[1]; }
    FrameRecord& Previous() { return records[0]; }
    void SetPhase(FrameRecord& record, EnvelopePhase phase) {
        record.phase = static_cast<std::uint8_t>(phase);
    }
    static int BestCandidate(const FrameRecord& record) {
        return static_cast<int>(
            std::max_element(record.candidateScores + 1, record.candidateScores + 16) -
            record.candidateScores);
    }

    test::FakeSpectrumAnalyzer analyzer;
    FrameRecord records[2] = {};
    AnalysisContext context;
    std::vector<double> F = std::vector<double>(1024, 0.0);
};

// Six harmonics of bin 50: harmonic 6 at bin 300 places the pitch. Its refined position (300.0)
// is held to the window [300.5 - 1.5/6, 300.5 + 1.5/6], so the result is 300.25 / 6.
constexpr double kSeries50Result = 300.25 / 6.0;

TEST_F(FundamentalSearchTest, FindsTheFundamentalOfAHarmonicSeries) {
    AddHarmonics(F, 50.0, 6, 10.0);
    EXPECT_DOUBLE_EQ(Search(0.0), kSeries50Result);
    EXPECT_EQ(BestCandidate(Current()), 1);
    EXPECT_EQ(Current().bestScore, Current().candidateScores[1]);
    // Six prominent harmonics at 1.5 each and two missing at -1.5, weighted (30 - m) / 30.
    EXPECT_NEAR(Current().candidateScores[1], 1.5 * (159.0 - 45.0) / 30.0, 1e-12);
    EXPECT_EQ(Current().candidateScores[0], 0.0);
}

TEST_F(FundamentalSearchTest, NoPeakOf5Point5MeansNoPitchAndUntouchedScores) {
    std::fill(std::begin(Current().candidateScores), std::end(Current().candidateScores), 7.0);
    Current().bestScore = 7.0;
    AddHarmonics(F, 50.0, 6, 5.49);
    F[3] = 20.0;  // below the searched bins
    EXPECT_EQ(Search(0.0), 0.0);
    EXPECT_EQ(Current().bestScore, 7.0);
    for (double score : Current().candidateScores) {
        EXPECT_EQ(score, 7.0);
    }
}

TEST_F(FundamentalSearchTest, StrongPeakBelowSixTenthsOfThePreviousPitchIsPassedOver) {
    AddHarmonics(F, 50.0, 6, 10.0);
    AddPeak(F, 20, 12.0);  // the strongest peak, but below 0.6 x 50
    SetPhase(Previous(), EnvelopePhase::Sustain);
    EXPECT_DOUBLE_EQ(Search(50.0), kSeries50Result);

    // After an Attack frame the strongest peak stands, and the pitch follows it down.
    SetPhase(Previous(), EnvelopePhase::Attack);
    EXPECT_LT(Search(50.0), 30.0);
}

// The boundary itself: with the previous pitch at bin 50, a strongest peak at bin 29 lies below
// 0.6 x 50 and is passed over; one at bin 30 does not, and the pitch follows it down.
TEST_F(FundamentalSearchTest, SixTenthsOfThePreviousPitchIsWhereAPeakStands) {
    const struct {
        int bin;
        bool passedOver;
    } cases[] = {{29, true}, {30, false}};
    SetPhase(Previous(), EnvelopePhase::Sustain);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bin);
        std::fill(F.begin(), F.end(), 0.0);
        AddHarmonics(F, 50.0, 6, 10.0);
        AddPeak(F, c.bin, 12.0);
        const double found = Search(50.0);
        if (c.passedOver) {
            EXPECT_DOUBLE_EQ(found, kSeries50Result);
        } else {
            EXPECT_LT(found, 40.0);
        }
    }
}

TEST_F(FundamentalSearchTest, RestartAboveThePreviousPitchNeedsAPeakOf5Point5) {
    AddHarmonics(F, 50.0, 6, 5.0);
    AddPeak(F, 20, 12.0);
    SetPhase(Previous(), EnvelopePhase::Sustain);
    EXPECT_EQ(Search(50.0), 0.0);
}

TEST_F(FundamentalSearchTest, CandidatesOutsideThePitchRangeScoreZero) {
    AddHarmonics(F, 40.0, 4, 10.0);
    // Only the fixed 4.9-bin limit: divisor 8 gives 40.5 / 8 = 5.06, divisor 9 gives 4.5.
    context.minPitchBin = 0.0;
    Search(0.0);
    EXPECT_NE(Current().candidateScores[8], 0.0);
    for (int k = 9; k <= 15; ++k) {
        EXPECT_EQ(Current().candidateScores[k], 0.0) << k;
    }
    // A top of 20 bins leaves out divisors 1 (40.5) and 2 (20.25).
    context.minPitchBin = test::kMinPitchBin;
    context.maxPitchBin = 20.0;
    Search(0.0);
    EXPECT_EQ(Current().candidateScores[1], 0.0);
    EXPECT_EQ(Current().candidateScores[2], 0.0);
    EXPECT_NE(Current().candidateScores[3], 0.0);
}

TEST_F(FundamentalSearchTest, HarmonicsPastBin1020AreCreditedWithTheAverage) {
    // Candidate 1 of the peak at 300 finds harmonics 1 ... 3 (300, 601, 902), each prominent:
    // hv / Fmax + 0.5. Harmonic 4 lies past bin 1020, so harmonics 5 ... 8 get the score so far
    // divided by 4, each credit (average x (30 - j)) / 30. The sum is exact to the last bit:
    // with these heights average x ((30 - j) / 30) would round differently.
    const double heights[] = {10.0, 5.0, 5.0};
    const int bins[] = {300, 601, 902};
    for (int i = 0; i < 3; ++i) {
        AddPeak(F, bins[i], heights[i]);
    }
    Search(0.0);
    double expected = 0.0;
    for (int m = 1; m <= 3; ++m) {
        const double weight = (30.0 - m) / 30.0;
        expected += (heights[m - 1] / 10.0 + 0.5) * weight;
    }
    const double average = expected / 4.0;
    for (int j = 5; j <= 8; ++j) {
        expected += average * (30.0 - j) / 30.0;
    }
    EXPECT_EQ(Current().candidateScores[1], expected);
}

TEST_F(FundamentalSearchTest, EvenHarmonicsWellAboveTheOddOnesCostOne) {
    // Candidate 8 of the peak at 40 (bin 5.06) meets peaks at 5 (odd), 10 and 40 (even). Below
    // bin 12.25 a harmonic counts 1.5 whatever its height, so only the odd/even balance differs.
    auto scoreOfCandidate8 = [this](double odd, double even) {
        std::fill(F.begin(), F.end(), 0.0);
        AddPeak(F, 40, 12.0);
        AddPeak(F, 5, odd);
        AddPeak(F, 10, even);
        Search(0.0);
        return Current().candidateScores[8];
    };
    const double balanced = scoreOfCandidate8(10.0, 6.0);   // even mean 9 - 2 is not above 10
    const double evenHeavy = scoreOfCandidate8(6.0, 10.0);  // even mean 11 - 2 is above 6
    EXPECT_DOUBLE_EQ(evenHeavy, balanced - 1.0);
}

struct DivisorCase {
    const char* name;
    EnvelopePhase phase;
    EnvelopePhase previousPhase;
    double previousBestScore;
    int previousPeakBin;
    double prevBin;
    double expected;
    bool keepsPreviousScore;
};

void PrintTo(const DivisorCase& c, std::ostream* os) { *os << c.name; }

class FundamentalDivisorTest : public FundamentalSearchTest,
                               public testing::WithParamInterface<DivisorCase> {};

TEST_P(FundamentalDivisorTest, ContinuityChoosesTheDivisor) {
    const DivisorCase& c = GetParam();
    AddHarmonics(F, 50.0, 6, 10.0);
    SetPhase(Current(), c.phase);
    SetPhase(Previous(), c.previousPhase);
    Previous().bestScore = c.previousBestScore;
    Previous().peakBin8192 = c.previousPeakBin;
    EXPECT_DOUBLE_EQ(Search(c.prevBin), c.expected);
    EXPECT_EQ(Current().bestScore,
              c.keepsPreviousScore ? c.previousBestScore : Current().candidateScores[1]);
}

constexpr double kSeriesScore = 1.5 * (159.0 - 45.0) / 30.0;  // 5.7, candidate 1 of the series

INSTANTIATE_TEST_SUITE_P(
    Cases, FundamentalDivisorTest,
    testing::Values(
        // Release keeps the previous pitch's octave: 50 / 25 rounds to 2.
        DivisorCase{"ReleaseHalves", EnvelopePhase::Release, EnvelopePhase::Attack, 0.0, 0, 25.0,
                    kSeries50Result / 2.0, false},
        // 50 / 110 rounds to 0: no pitch.
        DivisorCase{"ReleaseDivisorZero", EnvelopePhase::Release, EnvelopePhase::Attack, 0.0, 0,
                    110.0, 0.0, false},
        // Sustain after a stronger frame with the same peak keeps its score and octave.
        DivisorCase{"SustainSamePeak", EnvelopePhase::None, EnvelopePhase::Sustain, 100.0, 50, 25.0,
                    kSeries50Result / 2.0, true},
        // ... but a different peak with a score of 3.5 or more decides for itself.
        DivisorCase{"SustainOtherPeak", EnvelopePhase::None, EnvelopePhase::Sustain, 100.0, 51,
                    25.0, kSeries50Result, false},
        DivisorCase{"SustainWeakerBefore", EnvelopePhase::None, EnvelopePhase::Sustain,
                    kSeriesScore - 0.1, 50, 25.0, kSeries50Result, false},
        DivisorCase{"AfterAttack", EnvelopePhase::None, EnvelopePhase::Attack, 100.0, 50, 25.0,
                    kSeries50Result, false}),
    [](const testing::TestParamInfo<DivisorCase>& info) { return info.param.name; });

TEST_F(FundamentalSearchTest, LowVoiceTakesTheAutocorrelationLag) {
    // Eight harmonics of bin 20 (107.7 Hz) give about 20.04 bins from the spectrum; the waveform
    // is a pulse train of period 400 samples, whose autocorrelation peaks only at lag 400.
    AddHarmonics(F, 20.0, 8, 10.0);
    for (int n = 0; n < 8192; n += 400) {
        analyzer.frames[1].samples8192[n] = 1.0;
    }
    EXPECT_EQ(Search(0.0), (44100.0 / 400) * 0.18575963718820862);
    EXPECT_NEAR(Search(0.0), 8192.0 / 400.0, 1e-12);
}

TEST_F(FundamentalSearchTest, ContinuePitchDividesTheStrongestPeakByItsNearestRatio) {
    AddPeak(F, 99, 3.0);  // strongest: c = 99.5
    AddPeak(F, 200, 2.0);
    EXPECT_DOUBLE_EQ(ContinuePitch(50.0, F.data()), 99.5 / 2.0);
    EXPECT_DOUBLE_EQ(ContinuePitch(99.0, F.data()), 99.5);
    EXPECT_DOUBLE_EQ(ContinuePitch(300.0, F.data()), 99.5) << "the divisor is at least 1";
}

}  // namespace
}  // namespace pitchloom
