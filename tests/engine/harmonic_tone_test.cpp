// A harmonic tone of known pitch through the whole engine: the per-frame analysis finds its
// fundamental on every frame well inside the tone. The tone has eight partials of falling
// amplitude (1, 1/2, ... 1/8), voice-like: the candidate scoring judges eight harmonics, and a tone
// with only three or four is often read an octave low.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/conversion_engine.h"
#include "support/engine_run.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

constexpr double kToneSeconds = 1.0;
constexpr int kPartials = 8;
constexpr int kEdgeFrames = 8;  // frames at either end whose windows reach past the tone
constexpr double kToleranceCents = 10.0;

class HarmonicToneTest : public testing::TestWithParam<double> {};

TEST_P(HarmonicToneTest, SustainedFramesCarryThePitch) {
    const double f0 = GetParam();
    test::ScratchDir dir;
    const std::string path = (dir / "tone.wav").string();
    test::WriteWave(path, test::HarmonicTone(f0, kToneSeconds, 0.5, kPartials));

    ConversionEnginePtr engine{CreateConversionEngine()};
    test::RecordingCallback recorder;
    ASSERT_EQ(test::RunEngine(*engine, path, recorder), 0);

    const int frames = engine->GetFrameCount();
    ASSERT_GT(frames, 2 * kEdgeFrames);
    for (int f = kEdgeFrames; f < frames - kEdgeFrames; ++f) {
        const FrameRecord* record = engine->GetFrameRecord(f);
        ASSERT_GT(record->pitchHz, 0.0) << "frame " << f;
        EXPECT_NEAR(1200.0 * std::log2(record->pitchHz / f0), 0.0, kToleranceCents)
            << "frame " << f << ": " << record->pitchHz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, HarmonicToneTest, testing::Values(110.0, 220.0, 440.0, 880.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "Hz";
                         });

}  // namespace
}  // namespace pitchloom
