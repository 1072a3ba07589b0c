// A harmonic tone of known pitch through the whole engine: the per-frame analysis finds its
// fundamental on every frame well inside the tone, and the finished records carry its note. The
// tone has eight partials of falling amplitude (1, 1/2, ... 1/8), voice-like: the candidate scoring
// judges eight harmonics, and a tone with only three or four is often read an octave low.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis_state.h"
#include "engine/conversion_engine.h"
#include "engine/frame_analysis.h"
#include "support/engine_run.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

constexpr double kToneSeconds = 1.0;
constexpr int kPartials = 8;
constexpr int kEdgeFrames = 8;  // frames at either end whose windows reach past the tone
constexpr double kToleranceCents = 10.0;
// The refinement centres its first bounds half a bin above the peak bin, (k + 0.5) / d, which
// leaves the refined pitch of a low harmonic count up to about a fifth of a semitone sharp.
constexpr double kRefinedToleranceCents = 25.0;

double Cents(double hz, double f0) { return 1200.0 * std::log2(hz / f0); }

class HarmonicToneTest : public testing::TestWithParam<double> {};

TEST_P(HarmonicToneTest, SustainedFramesCarryThePitch) {
    const double f0 = GetParam();
    test::ScratchDir dir;
    const std::string path = (dir / "tone.wav").string();
    test::WriteWave(path, test::HarmonicTone(f0, kToneSeconds, 0.5, kPartials));

    AnalysisState::Process().Reset();
    ConversionEnginePtr engine{CreateConversionEngine()};
    test::RecordingCallback recorder;
    ASSERT_EQ(test::RunEngine(*engine, test::DefaultRun(path), recorder), EngineError::None);
    const int frames = engine->GetFrameCount();
    ASSERT_GT(frames, 2 * kEdgeFrames);

    // The per-frame analysis once more on the run's spectra, before the correction pass revises
    // its pitches.
    AnalysisState::Process().Reset();
    std::vector<FrameRecord> analysed(frames);
    AnalysisContext context;
    context.analyzer = engine->GetAnalyzer();
    context.records = analysed.data();
    context.frameCount = frames;
    context.minPitchBin = engine->MinPitchBin();
    context.maxPitchBin = engine->MaxPitchBin();
    for (int f = 0; f < frames; ++f) AnalyzeFrame(context, f);

    const int note = static_cast<int>(std::lround(12.0 * std::log2(f0 / 440.0) + 69.0));
    for (int f = kEdgeFrames; f < frames - kEdgeFrames; ++f) {
        ASSERT_GT(analysed[f].pitchHz, 0.0) << "frame " << f;
        EXPECT_NEAR(Cents(analysed[f].pitchHz, f0), 0.0, kToleranceCents)
            << "frame " << f << ": " << analysed[f].pitchHz << " Hz";
        const FrameRecord* finished = engine->GetFrameRecord(f);
        EXPECT_NEAR(Cents(finished->pitchHz, f0), 0.0, kRefinedToleranceCents)
            << "frame " << f << ": " << finished->pitchHz << " Hz";
        EXPECT_EQ(finished->midiNote, note) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, HarmonicToneTest, testing::Values(110.0, 220.0, 440.0, 880.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "Hz";
                         });

}  // namespace
}  // namespace pitchloom
