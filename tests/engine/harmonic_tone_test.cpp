// A harmonic tone of known pitch through the whole engine: the per-frame analysis finds its
// fundamental on every frame well inside the tone, and the finished records carry its note and its
// pitch within a few cents. The tones have six or eight partials of falling amplitude (1, 1/2,
// ...), voice-like: the candidate scoring judges eight harmonics, and a tone with only three or
// four is often read an octave low.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis_state.h"
#include "engine/conversion_engine.h"
#include "engine/frame_analysis.h"
#include "support/engine_run.h"
#include "support/sung_melody.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

constexpr double kToneSeconds = 1.0;
constexpr int kEdgeFrames = 8;  // frames at either end whose windows reach past the tone
constexpr double kToleranceCents = 10.0;
// A steady tone's refined pitch lies within the refinement's resolution, a few cents, of the
// truth; over tones and over a vibrato those errors fall on both sides and average out.
constexpr double kRefinedFrameToleranceCents = 6.0;
constexpr double kRefinedToleranceCents = 3.0;

double Cents(double hz, double f0) { return 1200.0 * std::log2(hz / f0); }

struct Tone {
    double f0;
    int partials;
};

class HarmonicToneTest : public testing::TestWithParam<Tone> {};

const Tone kTones[] = {{110.0, 6}, {220.0, 6}, {440.0, 6}, {880.0, 6},
                       {110.0, 8}, {220.0, 8}, {440.0, 8}, {880.0, 8}};

// Converts the tone and returns the engine, done, with its finished records.
ConversionEnginePtr ConvertTone(const Tone& tone, const test::ScratchDir& dir) {
    const std::string path = (dir / "tone.wav").string();
    test::WriteWave(path, test::HarmonicTone(tone.f0, kToneSeconds, 0.5, tone.partials));
    AnalysisState::Process().Reset();
    ConversionEnginePtr engine{CreateConversionEngine()};
    test::RecordingCallback recorder;
    EXPECT_EQ(test::RunEngine(*engine, test::DefaultRun(path), recorder), EngineError::None);
    return engine;
}

TEST_P(HarmonicToneTest, SustainedFramesCarryThePitch) {
    const double f0 = GetParam().f0;
    test::ScratchDir dir;
    ConversionEnginePtr engine = ConvertTone(GetParam(), dir);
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
        EXPECT_NEAR(Cents(finished->pitchHz, f0), 0.0, kRefinedFrameToleranceCents)
            << "frame " << f << ": " << finished->pitchHz << " Hz";
        EXPECT_EQ(finished->midiNote, note) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, HarmonicToneTest, testing::ValuesIn(kTones),
                         [](const testing::TestParamInfo<Tone>& info) {
                             return std::to_string(static_cast<int>(info.param.f0)) + "Hz" +
                                    std::to_string(info.param.partials) + "Partials";
                         });

// Each tone's refined pitch errs by its own few cents; over the tones the errors balance around
// the true pitch instead of all reading sharp.
TEST(HarmonicToneBias, RefinedPitchesReadNeitherSharpNorFlat) {
    test::ScratchDir dir;
    double sum = 0.0;
    int count = 0;
    for (const Tone& tone : kTones) {
        ConversionEnginePtr engine = ConvertTone(tone, dir);
        for (int f = kEdgeFrames; f < engine->GetFrameCount() - kEdgeFrames; ++f) {
            sum += Cents(engine->GetFrameRecord(f)->pitchHz, tone.f0);
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(sum / count, 0.0, kRefinedToleranceCents);
}

// A sung note whose pitch swings a quarter semitone either side of its centre at 5.5 Hz: over
// whole swings the refined pitches average to the centre.
TEST(SungVibrato, RefinedPitchAveragesToTheCentre) {
    constexpr double kCentre = 64.3;      // fractional MIDI pitch, between E4 and F4
    constexpr double kVibratoFrom = 0.3;  // seconds: the swing has begun
    constexpr int kSwings = 11;           // whole swings of 1 / 5.5 s measured
    test::ScratchDir dir;
    const std::string path = (dir / "vibrato.wav").string();
    test::WriteWave(path, test::SingMelody({{0.1, 2.8, kCentre}}, 3.0));

    AnalysisState::Process().Reset();
    ConversionEnginePtr engine{CreateConversionEngine()};
    test::RecordingCallback recorder;
    ASSERT_EQ(test::RunEngine(*engine, test::DefaultRun(path), recorder), EngineError::None);

    const double hop = 512.0 / test::kMelodyRate;
    const int first = static_cast<int>(std::ceil(kVibratoFrom / hop));
    const int last = static_cast<int>((kVibratoFrom + kSwings / 5.5) / hop);
    double sum = 0.0;
    for (int f = first; f < last; ++f) {
        const double hz = engine->GetFrameRecord(f)->pitchHz;
        ASSERT_GT(hz, 0.0) << "frame " << f;
        sum += 12.0 * std::log2(hz / 440.0) + 69.0;
    }
    EXPECT_NEAR(100.0 * (sum / (last - first) - kCentre), 0.0, kRefinedToleranceCents);
}

}  // namespace
}  // namespace pitchloom
