// The per-frame analysis over synthetic frame sequences. Each frame is made from a level byte:
// its samples alternate between +A and -A, where 20 ln A is the level that scales to that byte
// against a noise floor of -60; its spectra lie flat at -2 with a harmonic series of bin 50 in the
// 8192-point spectrum and a clear low peak in the other two. "Unvoiced" frames carry more in the
// 512-point band 51 ... 100 than in 3 ... 52.
#include "engine/frame_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis_state.h"
#include "pitch_test_support.h"

namespace pitchloom {
namespace {

using test::FakeFrame;

constexpr double kFloor = -60.0;  // the analyser's noise floor for the whole file
constexpr double kBase = -2.0;    // flat spectral level outside the peaks
constexpr double kHzPerBin = 44100.0 / 8192.0;
// Harmonics 1 ... 6 of bin 50 are found at 300.25 / 6 bins (see the fundamental search tests).
constexpr double kSeries50Hz = 300.25 / 6.0 * kHzPerBin;

double LevelOfByte(double byte) { return kFloor * (1.0 - byte / 127.0); }

void FillAlternating(std::vector<double>& samples, int first, int last, double level) {
    const double amplitude = std::exp(level / 20.0);
    for (int i = first; i < last; ++i) {
        samples[i] = i % 2 == 0 ? amplitude : -amplitude;
    }
}

struct FrameSpec {
    int levelByte = 100;  // 0: a silent frame, its block level at the noise floor
    bool voiced = true;
    double f0 = 50.0;  // harmonic series in the 8192-point spectrum, in bins
    double height = 10.0;
    int harmonics = 6;
    double base = kBase;
};

FakeFrame MakeFrame(const FrameSpec& shape) {
    FakeFrame frame;
    std::fill(frame.s8192.begin(), frame.s8192.end(), shape.base);
    std::fill(frame.s2048.begin(), frame.s2048.end(), shape.base);
    std::fill(frame.s512.begin(), frame.s512.end(), shape.base);
    test::AddHarmonics(frame.s8192, shape.f0, shape.harmonics, shape.height, shape.base);
    frame.s2048[20] = 3.0;
    frame.s512[5] = 3.0;
    if (!shape.voiced) {
        std::fill(frame.s512.begin() + 51, frame.s512.begin() + 101, 0.0);
    }
    if (shape.levelByte == 0) {
        frame.blockLevel = kFloor;
        return frame;
    }
    frame.blockLevel = LevelOfByte(shape.levelByte);
    FillAlternating(frame.samples2048, 0, 2048, frame.blockLevel);
    return frame;
}

std::vector<FakeFrame> MakeFrames(const std::vector<FrameSpec>& specs) {
    std::vector<FakeFrame> frames;
    for (const FrameSpec& shape : specs) {
        frames.push_back(MakeFrame(shape));
    }
    return frames;
}

std::vector<FrameSpec> Levels(const std::vector<int>& bytes) {
    std::vector<FrameSpec> specs;
    for (int b : bytes) {
        specs.push_back(FrameSpec{.levelByte = b});
    }
    return specs;
}

// One letter per frame: - None, A Attack, S Sustain, R Release.
std::string Phases(const std::vector<FrameRecord>& records) {
    std::string out;
    for (const FrameRecord& r : records) {
        out += "-ASRW"[r.phase];
    }
    return out;
}

class FrameAnalysisTest : public testing::Test {
  protected:
    void SetUp() override { AnalysisState::Process().Reset(); }

    // Analyses the frames as one file, in order, and returns the records.
    std::vector<FrameRecord> Analyze(std::vector<FakeFrame> frames) {
        analyzer.frames = std::move(frames);
        analyzer.noiseFloor = kFloor;
        std::vector<FrameRecord> records(analyzer.frames.size(), FrameRecord{});
        const int count = static_cast<int>(records.size());
        const AnalysisContext context = test::MakeContext(analyzer, records.data(), count);
        for (int f = 0; f < count; ++f) {
            AnalyzeFrame(context, f);
        }
        return records;
    }

    test::FakeSpectrumAnalyzer analyzer;
};

TEST_F(FrameAnalysisTest, VoicedFirstFrameIsAnAttackWithItsPitchAndLevels) {
    const FrameRecord r = Analyze(MakeFrames({FrameSpec{.levelByte = 100}}))[0];
    EXPECT_EQ(r.Phase(), EnvelopePhase::Attack);
    EXPECT_EQ(r.voiced, 1);
    EXPECT_EQ(r.rejectReason, 0);
    EXPECT_DOUBLE_EQ(r.pitchHz, kSeries50Hz);
    EXPECT_EQ(r.levelByte, 100);
    EXPECT_EQ(r.minLevelByte, 100);
    EXPECT_EQ(r.maxLevelByte, 100);
    EXPECT_NEAR(r.level, LevelOfByte(100), 1e-9);
    EXPECT_EQ(r.noiseFloor8192, kBase);
    EXPECT_EQ(r.noiseFloor2048, kBase);
    EXPECT_EQ(r.noiseFloor512, kBase);
    EXPECT_EQ(r.peakBin8192, 50);
    EXPECT_EQ(r.peak8192, kBase + 10.0);
    EXPECT_EQ(r.peakBin512, 5);
    EXPECT_EQ(r.peakBin2048, 20);
    EXPECT_GT(r.bestScore, 0.0);
    EXPECT_EQ(r.bendLsb, 0);
    EXPECT_EQ(r.bendMsb, 64);
    EXPECT_EQ(r.brightness, 64);
}

TEST_F(FrameAnalysisTest, UnvoicedFirstFrameLosesItsAttack) {
    const FrameRecord r = Analyze(MakeFrames({FrameSpec{.voiced = false}}))[0];
    EXPECT_EQ(r.Phase(), EnvelopePhase::None);
    EXPECT_EQ(r.rejectReason, static_cast<int>(RejectReason::Unvoiced));
    EXPECT_EQ(r.voiced, 0);
    EXPECT_EQ(r.pitchHz, 0.0);
    EXPECT_EQ(r.levelByte, 100) << "the levels come before the voicing tests";
}

TEST_F(FrameAnalysisTest, BlockLevelAtTheNoiseFloorIsSilence) {
    FakeFrame frame = MakeFrame(FrameSpec{});
    frame.blockLevel = kFloor;
    const FrameRecord r = Analyze({frame})[0];
    EXPECT_EQ(r.Phase(), EnvelopePhase::None);
    EXPECT_EQ(r.rejectReason, 0);
    EXPECT_EQ(r.voiced, 0);
    EXPECT_EQ(r.pitchHz, 0.0);
    EXPECT_EQ(r.level, 0.0);
    EXPECT_EQ(r.levelByte, 0);
    EXPECT_EQ(r.noiseFloor8192, 0.0);
    // The presets and the peaks come before the gate.
    EXPECT_EQ(r.bendMsb, 64);
    EXPECT_EQ(r.brightness, 64);
    EXPECT_EQ(r.peakBin8192, 50);
    EXPECT_EQ(AnalysisState::Process().History(0).Count(), 0) << "no noise-floor estimate";
}

struct VoicingCase {
    const char* name;
    void (*change)(FakeFrame&);
    bool voiced;
};

void PrintTo(const VoicingCase& c, std::ostream* os) { *os << c.name; }

class VoicingTest : public FrameAnalysisTest, public testing::WithParamInterface<VoicingCase> {};

TEST_P(VoicingTest, FirstFrameVoicing) {
    FakeFrame frame = MakeFrame(FrameSpec{});
    GetParam().change(frame);
    const FrameRecord r = Analyze({frame})[0];
    EXPECT_EQ(r.voiced, GetParam().voiced ? 1 : 0);
    EXPECT_EQ(r.rejectReason, GetParam().voiced ? 0 : static_cast<int>(RejectReason::Unvoiced));
    EXPECT_EQ(r.pitchHz > 0.0, GetParam().voiced);
}

void Lower512(FakeFrame& frame, double base, double peak) {
    std::fill(frame.s512.begin(), frame.s512.end(), base);
    frame.s512[5] = peak;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoicingTest,
    testing::Values(
        VoicingCase{"Plain", [](FakeFrame&) {}, true},
        // Bands 3 ... 52 and 51 ... 100 carrying the same: not more below.
        VoicingCase{"BandsEqual", [](FakeFrame& f) { f.s512[80] = 3.0; }, false},
        VoicingCase{"UpperBandLouder",
                    [](FakeFrame& f) { std::fill(&f.s512[51], &f.s512[101], 0.0); }, false},
        // A peak below 1.0 needs 5.0 above the 512-point floor, and must not be negative.
        VoicingCase{"WeakPeakNearFloor", [](FakeFrame& f) { Lower512(f, -2.0, 0.5); }, false},
        VoicingCase{"WeakPeakFarAboveFloor", [](FakeFrame& f) { Lower512(f, -6.0, 0.5); }, true},
        VoicingCase{"NegativePeak", [](FakeFrame& f) { Lower512(f, -10.0, -0.5); }, false},
        // The strongest 512-point peak lies above bin 63 (outside both bands).
        VoicingCase{"PeakAboveBin63", [](FakeFrame& f) { f.s512[120] = 4.0; }, false},
        VoicingCase{"Weak2048", [](FakeFrame& f) { f.s2048[20] = 1.9; }, false}),
    [](const testing::TestParamInfo<VoicingCase>& info) { return info.param.name; });

TEST_F(FrameAnalysisTest, WeakPeakNeedsAVoicedFrameBefore) {
    auto weakAfter = [this](bool previousVoiced) {
        std::vector<FakeFrame> frames =
            MakeFrames({FrameSpec{.voiced = previousVoiced}, FrameSpec{}});
        Lower512(frames[1], -6.0, 0.5);
        return Analyze(frames)[1].voiced;
    };
    EXPECT_EQ(weakAfter(true), 1);
    EXPECT_EQ(weakAfter(false), 0);
}

struct PhaseCase {
    const char* name;
    std::vector<FrameSpec> frames;
    const char* phases;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class EnvelopePhaseTest : public FrameAnalysisTest,
                          public testing::WithParamInterface<PhaseCase> {};

TEST_P(EnvelopePhaseTest, PhasesOfTheSequence) {
    EXPECT_EQ(Phases(Analyze(MakeFrames(GetParam().frames))), GetParam().phases);
}

constexpr FrameSpec Unvoiced(int levelByte) { return {.levelByte = levelByte, .voiced = false}; }
constexpr FrameSpec At(int levelByte) { return {.levelByte = levelByte}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopePhaseTest,
    testing::Values(
        PhaseCase{"SteadyLevelSustains", Levels({100, 100, 100, 100}), "ASSS"},
        PhaseCase{"DropOf15Sustains", Levels({100, 100, 85, 85}), "ASSS"},
        // A drop of 16 releases; the reference is 100 - 10: at 90 the frame stays released, at
        // 91 and rising it attacks again.
        PhaseCase{"DropOf16Releases", Levels({100, 100, 100, 84, 90, 89, 91}), "ASSRRRA"},
        PhaseCase{"ReleaseHoldsWhileLow", Levels({100, 100, 80, 70, 75, 60}), "ASRRRR"},
        // A rise of 16 marks the rising frames before it as Attack, back to the last that did
        // not rise.
        PhaseCase{"RiseBackFills",
                  std::vector<FrameSpec>{Unvoiced(20), At(30), At(30), At(35), At(40), At(56)},
                  "-ASAAA"},
        PhaseCase{"RiseOf15DoesNot",
                  std::vector<FrameSpec>{Unvoiced(20), At(30), At(40), At(40), At(40), At(55)},
                  "-AASSS"},
        // The back-fill stops after the first frame that follows an unvoiced one.
        PhaseCase{"BackFillStopsAtSilence",
                  std::vector<FrameSpec>{At(10), Unvoiced(20), At(30), At(50)}, "A-AA"},
        PhaseCase{"SilentGap", std::vector<FrameSpec>{At(60), At(60), At(0), At(60)}, "AS-A"}),
    [](const testing::TestParamInfo<PhaseCase>& info) { return info.param.name; });

TEST_F(FrameAnalysisTest, ContinuePitchCarriesASustainedFrame) {
    // Frame 1 holds its level but its peaks stay below 5.5: the search finds nothing and the
    // strongest peak (bin 50, 50.5 bins) is carried at the previous pitch's octave.
    const std::vector<FrameRecord> records =
        Analyze(MakeFrames({At(100), FrameSpec{.levelByte = 100, .height = 5.0}}));
    EXPECT_EQ(records[1].Phase(), EnvelopePhase::Sustain);
    EXPECT_DOUBLE_EQ(records[1].pitchHz, 50.5 * kHzPerBin);
    EXPECT_EQ(records[1].bestScore, 0.0);
}

TEST_F(FrameAnalysisTest, ContinuePitchReplacesAReleaseSearchWithZeroedScores) {
    // Frame 1 drops by 20 into Release with its strongest peak at bin 40, below half the previous
    // pitch (about 100 bins): the search scores its candidates, then the Release divisor rounds to
    // 0. The scores are cleared and the peak's bin + 0.5 is taken as it is.
    const std::vector<FrameRecord> records = Analyze(MakeFrames(
        {FrameSpec{.levelByte = 100, .f0 = 100.0}, FrameSpec{.levelByte = 80, .f0 = 40.0}}));
    const FrameRecord& r = records[1];
    EXPECT_EQ(r.Phase(), EnvelopePhase::Release);
    EXPECT_DOUBLE_EQ(r.pitchHz, 40.5 * kHzPerBin);
    EXPECT_EQ(r.bestScore, 0.0);
    for (double score : r.candidateScores) {
        EXPECT_EQ(score, 0.0);
    }
}

TEST_F(FrameAnalysisTest, NoPitchInARisingFrameIsRejected) {
    // The same weak peaks in a frame rising by 20 (Attack): nothing carries the pitch.
    const FrameRecord r =
        Analyze(MakeFrames({At(80), FrameSpec{.levelByte = 100, .height = 5.0}}))[1];
    EXPECT_EQ(r.Phase(), EnvelopePhase::None);
    EXPECT_EQ(r.rejectReason, static_cast<int>(RejectReason::NoPitch));
    EXPECT_EQ(r.voiced, 1);
    EXPECT_EQ(r.pitchHz, 0.0);
}

TEST_F(FrameAnalysisTest, TopOfARiseTakesItsLoudestSegment) {
    // At bin 200 (1077 Hz) the level analysis cuts four segments of three periods (122 samples)
    // from sample 780 on. Frame 2's last two segments are louder than its first two: its mean
    // scales to 60, its extremes to 56 and 64. It tops the rise 40, 50, 60, 55, so it ends with
    // the level of its loudest segment.
    std::vector<FrameSpec> specs;
    for (int b : {40, 50, 60, 55}) {
        specs.push_back(FrameSpec{.levelByte = b, .f0 = 200.0, .harmonics = 4});
    }
    std::vector<FakeFrame> frames = MakeFrames(specs);
    FillAlternating(frames[2].samples2048, 0, 1024, LevelOfByte(56));
    FillAlternating(frames[2].samples2048, 1024, 2048, LevelOfByte(64));
    const std::vector<FrameRecord> records = Analyze(frames);
    EXPECT_EQ(records[2].minLevelByte, 56);
    EXPECT_EQ(records[2].maxLevelByte, 64);
    EXPECT_EQ(records[2].levelByte, 64);
    EXPECT_NEAR(records[2].level, LevelOfByte(64), 1e-9);
    EXPECT_NEAR(records[2].meanLevel, LevelOfByte(60), 1e-9);
}

// The 512-point noise floor ranks the first 192 bins: a rising ramp 0.00, 0.01, ... over bins
// 0 ... 190 and ever lower values from bin 191 on. Ranks 20 ... 69 of bins 0 ... 191 are the ramp
// values 0.19 ... 0.68 (mean 0.435); one bin fewer gives 0.445, one more 0.425.
TEST_F(FrameAnalysisTest, NoiseFloorOfTheSmallSpectrumRanksItsFirst192Bins) {
    std::vector<FakeFrame> frames = MakeFrames({At(100)});
    std::vector<double>& s512 = frames[0].s512;
    for (int i = 0; i < 256; ++i) s512[i] = i <= 190 ? 0.01 * i : 190.0 - i;
    const FrameRecord r = Analyze(frames)[0];
    EXPECT_NEAR(r.noiseFloor512, 0.435, 1e-12);
}

TEST_F(FrameAnalysisTest, SecondFileStartsWithTheFirstFilesNoiseFloors) {
    std::vector<FrameSpec> first(16, At(100));
    const std::vector<FakeFrame> second = MakeFrames({FrameSpec{.base = -1.0}});

    Analyze(MakeFrames(first));
    const FrameRecord shared = Analyze(second)[0];
    // The ring holds 15 estimates of -2 from the first file and this frame's own -1.
    const double mean = (15 * -2.0 + -1.0) / 16.0;
    EXPECT_DOUBLE_EQ(shared.noiseFloor8192, mean);
    EXPECT_DOUBLE_EQ(shared.noiseFloor2048, mean);
    EXPECT_DOUBLE_EQ(shared.noiseFloor512, mean);

    AnalysisState::Process().Reset();
    const FrameRecord alone = Analyze(second)[0];
    EXPECT_EQ(alone.noiseFloor8192, -1.0);
    EXPECT_EQ(alone.noiseFloor512, -1.0);
}

}  // namespace
}  // namespace pitchloom
