// CorrectFramePitch: which frequency the repair settles on, which spectrum refines it, and the
// segment bounds it carries from frame to frame.
//
// The fake analyser's spectra are flat, so the refinement turns a candidate frequency into a fixed
// value of its own (the bottom of its search range); a candidate is recognised by comparing the
// frame's result with the refinement of that frequency in a frame trusted as it is.
#include "engine/pitch_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/signal_layout.h"
#include "fake_spectrum_analyzer.h"

namespace pitchloom {
namespace {

constexpr auto kAttack = EnvelopePhase::Attack;
constexpr auto kSustain = EnvelopePhase::Sustain;
constexpr auto kRelease = EnvelopePhase::Release;
constexpr auto kWeak = EnvelopePhase::WeakSustain;

double Semitones(double hz, double semitones) { return hz * std::exp2(semitones / 12.0); }

struct Segment {
    std::vector<double> hz;      // pitchHz of frames 0, 1, ...
    std::vector<double> scores;  // bestScore of each
};

class PitchCorrection : public testing::Test {
  protected:
    void Load(const Segment& segment) {
        records.assign(segment.hz.size(), FrameRecord{});
        for (std::size_t k = 0; k < segment.hz.size(); ++k) {
            records[k].phase = static_cast<std::uint8_t>(kSustain);
            records[k].pitchHz = segment.hz[k];
            records[k].bestScore = segment.scores[k];
            records[k].brightness = 64;
        }
    }
    AnalysisContext Context() {
        AnalysisContext context;
        context.analyzer = &analyzer;
        context.records = records.data();
        context.frameCount = static_cast<int>(records.size());
        return context;
    }
    // What the refinement makes of hz in a frame whose pitch is trusted.
    double RefinedFrom(double hz) {
        std::vector<FrameRecord> saved = records;
        records.assign(1, FrameRecord{});
        records[0].phase = static_cast<std::uint8_t>(kSustain);
        records[0].pitchHz = hz;
        records[0].bestScore = 10.0;
        CorrectFramePitch(Context(), 0);
        const double refined = records[0].pitchHz;
        records = saved;
        return refined;
    }

    FakeSpectrumAnalyzer analyzer;
    std::vector<FrameRecord> records;
};

struct RepairCase {
    std::string name;
    Segment segment;
    int frame;
    EnvelopePhase phase;
    int start;  // segment bounds
    int end;
    double expectedHz;  // the candidate the repair settles on
};

std::vector<double> Filled(int n, double value) { return std::vector<double>(n, value); }

std::vector<RepairCase> RepairCases() {
    std::vector<RepairCase> cases;
    // Frame 5 an octave above its reliable neighbours.
    Segment octave{Filled(10, 100.0), Filled(10, 8.0)};
    octave.hz[5] = 200.0;
    octave.scores[5] = 7.0;
    cases.push_back({"score 7.0 is trusted", octave, 5, kSustain, 0, 9, 200.0});
    octave.scores[5] = 6.99;
    cases.push_back({"score 6.99 borrows from two frames back", octave, 5, kSustain, 0, 9, 100.0});

    // Frames 3, 4 and 6 at 100 Hz, frame 5 five semitones above them.
    Segment near{Filled(10, 100.0), Filled(10, 8.0)};
    near.hz[5] = Semitones(100.0, 5.0);
    near.scores[5] = 3.0;
    cases.push_back({"five semitones agree", near, 5, kSustain, 3, 9, near.hz[5]});
    near.hz[6] = Semitones(100.0, -1.01);
    cases.push_back({"6.01 semitones from one do not", near, 5, kSustain, 3, 9, 100.0});

    // Weak scores everywhere and frame 5 apart from its neighbours: only its phase decides.
    Segment weak{Filled(10, 100.0), Filled(10, 2.0)};
    weak.hz[4] = 112.0;
    weak.hz[5] = 200.0;
    cases.push_back({"release takes the previous frame", weak, 5, kRelease, 0, 9, 112.0});
    cases.push_back({"weak sustain far from the previous frame", weak, 5, kWeak, 0, 9, 112.0});
    cases.push_back({"sustain keeps its own", weak, 5, kSustain, 0, 9, 200.0});
    weak.hz[5] = 150.0;  // 5.05 semitones above frame 4, 7 above frame 3
    cases.push_back({"weak sustain close to the previous frame", weak, 5, kWeak, 0, 9, 150.0});

    // The frames before frame 8 agree with frame 7, but frame 9 breaks the walk from frame 6.
    Segment behind{Filled(12, 100.0), Filled(12, 5.0)};
    behind.hz[7] = 112.0;
    behind.hz[8] = 200.0;
    behind.scores[8] = 2.0;
    behind.hz[9] = 56.0;
    cases.push_back({"reference the previous frame backwards", behind, 8, kSustain, 0, 11, 112.0});

    // Weak frames before frame 5 at 60 Hz, reliable ones after it at 126 Hz.
    Segment after{Filled(12, 126.0), Filled(12, 5.0)};
    for (int k = 0; k <= 4; ++k) {
        after.hz[k] = 60.0;
        after.scores[k] = 2.0;
    }
    after.hz[5] = 100.0;
    after.scores[5] = 2.0;
    cases.push_back({"reference after the frame", after, 5, kSustain, 0, 11, 126.0});
    cases.push_back({"no reference after a release frame", after, 5, kRelease, 0, 11, 60.0});
    return cases;
}

TEST_F(PitchCorrection, RepairSettlesOnTheExpectedNeighbour) {
    for (const RepairCase& c : RepairCases()) {
        SCOPED_TRACE(c.name);
        Load(c.segment);
        records[c.frame].phase = static_cast<std::uint8_t>(c.phase);
        AnalysisContext context = Context();
        context.segmentStart = c.start;
        context.segmentEnd = c.end;
        CorrectFramePitch(context, c.frame);
        const double got = records[c.frame].pitchHz;
        EXPECT_EQ(got, RefinedFrom(c.expectedHz));
        // The candidates differ after refinement, so the check tells them apart.
        EXPECT_NE(got, RefinedFrom(c.segment.hz[c.frame] == c.expectedHz ? c.segment.hz[c.frame - 1]
                                                                         : c.segment.hz[c.frame]));
    }
}

// An attack with no reliable pitch heads for the first reliable frame of its segment (frame 5,
// 80 Hz) and follows the pitch back from there as long as it moves by six semitones or less:
// 90, 100, then past the outlier at frame 2 to 110 Hz. The segment ends before the onset at 6.
TEST_F(PitchCorrection, AttackFollowsThePitchBackFromTheReliableFrame) {
    Load({{50.0, 110.0, 200.0, 100.0, 90.0, 80.0, 40.0, 40.0, 40.0, 40.0},
          {1.0, 3.0, 3.0, 3.0, 3.0, 7.5, 9.0, 9.0, 9.0, 9.0}});
    records[0].phase = static_cast<std::uint8_t>(kAttack);
    records[0].onsetMark = 1;
    records[6].onsetMark = 1;
    const AnalysisContext context = Context();
    CorrectFramePitch(context, 0);
    EXPECT_EQ(context.segmentStart, 0);
    EXPECT_EQ(context.segmentEnd, 5);
    EXPECT_EQ(records[0].pitchHz, RefinedFrom(110.0));
    EXPECT_NE(records[0].pitchHz, RefinedFrom(100.0));
    EXPECT_NE(records[0].pitchHz, RefinedFrom(80.0));
}

TEST_F(PitchCorrection, OnsetOnTheLastFrameMakesASegmentOfThatFrameAlone) {
    Load({{100.0, 200.0}, {8.0, 2.0}});
    records[1].phase = static_cast<std::uint8_t>(kAttack);
    records[1].onsetMark = 1;
    const AnalysisContext context = Context();
    CorrectFramePitch(context, 1);
    EXPECT_EQ(context.segmentStart, 1);
    EXPECT_EQ(context.segmentEnd, 1);
    EXPECT_EQ(records[1].pitchHz, RefinedFrom(200.0));
}

TEST_F(PitchCorrection, SpectrumSizeFollowsTheCandidateFrequency) {
    struct Case {
        double hz;
        int size;
    };
    const Case cases[] = {{660.0, 512}, {659.99, 2048}, {165.0, 2048}, {164.99, 8192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        analyzer.ClearReads();
        RefinedFrom(c.hz);
        ASSERT_FALSE(analyzer.ReadOrder().empty());
        EXPECT_EQ(analyzer.ReadOrder().front(), c.size);
        EXPECT_EQ(analyzer.ReadOrder().back(), 512);  // the brightness
    }
}

// The refinement the analysis kept of a frame's own pitch (marked here by values no spectrum gives)
// stands in for the refinement, the brightness included, only when the repair settles on that
// pitch; any other candidate is refined afresh.
TEST_F(PitchCorrection, KeptRefinementServesOnlyTheFramesOwnPitch) {
    constexpr double kMid = 15.25;  // bins of the 2048-point spectrum, which refines 200 Hz
    constexpr double kHigh = 16.0;
    constexpr std::uint8_t kBrightness = 99;
    constexpr double kHzPerBin = layout::HzPerBin(layout::kMiddleFftSize);
    const double ownBins = 200.0 * layout::kMiddleFftSize / layout::kSampleRate;
    struct Case {
        std::string name;
        double score;  // of frame 5 (200 Hz) among reliable frames at 100 Hz
        RefinementOutcome kept;
        double expectedHz;  // 0: refined afresh from 100 Hz
        double expectedRefinedPitch;
        double expectedSpread;
    };
    const double mid = layout::BinToMidiPitch(kMid, layout::kMiddleFftSize);
    const double high = layout::BinToMidiPitch(kHigh, layout::kMiddleFftSize);
    const Case cases[] = {
        {"own pitch, narrowed", 7.0, RefinementOutcome::Narrowed, kMid * kHzPerBin, mid,
         (high - mid) / 3.0},
        {"own pitch, estimate stays", 7.0, RefinementOutcome::Stays, ownBins * kHzPerBin,
         layout::BinToMidiPitch(ownBins, layout::kMiddleFftSize), 0.0},
        {"borrowed pitch", 6.99, RefinementOutcome::Narrowed, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment octave{Filled(10, 100.0), Filled(10, 8.0)};
        octave.hz[5] = 200.0;
        octave.scores[5] = c.score;
        const double afresh = RefinedFrom(100.0);
        Load(octave);
        FrameRecord& record = records[5];
        record.ownRefinement = static_cast<std::uint8_t>(c.kept);
        record.ownMid = kMid;
        record.ownHigh = kHigh;
        record.ownBrightness = kBrightness;
        analyzer.ClearReads();
        CorrectFramePitch(Context(), 5);
        if (c.expectedHz == 0.0) {
            EXPECT_EQ(record.pitchHz, afresh);
            EXPECT_NE(record.brightness, kBrightness);
            EXPECT_FALSE(analyzer.ReadOrder().empty());
            continue;
        }
        EXPECT_EQ(record.pitchHz, c.expectedHz);
        EXPECT_EQ(record.refinedPitch, c.expectedRefinedPitch);
        EXPECT_EQ(record.pitchSpread, c.expectedSpread);
        EXPECT_EQ(record.brightness, kBrightness);
        EXPECT_TRUE(analyzer.ReadOrder().empty());
    }
}

TEST_F(PitchCorrection, SilentFrameIsLeftUntouched) {
    Load({{100.0, 100.0}, {8.0, 8.0}});
    records[1].phase = static_cast<std::uint8_t>(EnvelopePhase::None);
    records[1].brightness = 64;
    CorrectFramePitch(Context(), 1);
    EXPECT_EQ(records[1].pitchHz, 100.0);
    EXPECT_EQ(records[1].brightness, 64);
    EXPECT_EQ(analyzer.ReadOrder().size(), 0u);
}

}  // namespace
}  // namespace pitchloom
