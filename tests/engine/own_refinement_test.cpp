// The per-frame analysis refines each frame's own pitch while the frame's spectra are at hand, and
// the pitch correction takes that refinement instead of transforming the frame again. Over a sung
// melody through the real analyser, from low voices to high ones with glides, dips and rests, the
// correction with the kept refinements gives every frame the same bits as refining afresh, for
// several brightness gains, and reads a small fraction of the spectra.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/analysis_state.h"
#include "engine/conversion_engine.h"
#include "engine/frame_analysis.h"
#include "engine/pitch_correction.h"
#include "engine/segment_marking.h"
#include "pitch_test_support.h"
#include "support/engine_run.h"
#include "support/scratch_dir.h"
#include "support/sung_melody.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

// Forwards the reads of the pitch correction to a real analyser and counts them.
class CountingAnalyzer : public SpectrumAnalyzer {
  public:
    explicit CountingAnalyzer(SpectrumAnalyzer& inner) : m_inner(inner) {}

    const double* ReadSpectrum(int frame, int size) override {
        ++m_reads;
        return m_inner.ReadSpectrum(frame, size);
    }
    LogSpectrum* ReadLogSpectrum(int frame, int size) override {
        ++m_reads;
        return m_inner.ReadLogSpectrum(frame, size);
    }
    const double* ReadSamples(int frame, int length) override {
        return m_inner.ReadSamples(frame, length);
    }
    int Reads() const { return m_reads; }

  private:
    SpectrumAnalyzer& m_inner;
    int m_reads = 0;
};

// Low (below 165 Hz), middle and high (from 660 Hz) voices, a glide with a deep dip, a soft dip
// and rests between the notes.
std::vector<test::MelodyNote> Melody() {
    using test::Dip;
    return {{0.05, 0.60, 43.0},
            {0.70, 1.40, 50.0, 57.0, 1.05, Dip::Deep},
            {1.50, 2.10, 64.3, 66.0, 1.80, Dip::Soft},
            {2.20, 2.80, 77.0, 81.0, 2.50, Dip::None},
            {2.90, 3.40, 88.0}};
}

struct CorrectionResult {
    std::vector<FrameRecord> records;
    int reads;
};

// Corrects every frame of the analysed records, in order, as the Deciding stage does.
CorrectionResult Correct(std::vector<FrameRecord> records, SpectrumAnalyzer& analyzer,
                         int brightnessIndex) {
    CountingAnalyzer counting(analyzer);
    AnalysisContext context;
    context.analyzer = &counting;
    context.records = records.data();
    context.frameCount = static_cast<int>(records.size());
    context.brightnessIndex = brightnessIndex;
    for (int f = 0; f < context.frameCount; ++f) CorrectFramePitch(context, f);
    return {std::move(records), counting.Reads()};
}

void ForgetOwnRefinements(std::vector<FrameRecord>& records) {
    for (FrameRecord& r : records) {
        r.ownRefinement = 0;
        r.ownBrightness = 0;
        r.ownMid = 0.0;
        r.ownHigh = 0.0;
    }
}

TEST(OwnRefinement, KeptRefinementsGiveTheBitsOfRefiningAfresh) {
    test::ScratchDir dir;
    const std::string path = (dir / "melody.wav").string();
    test::WriteWave(path, test::SingMelody(Melody(), 3.5));
    ConversionEnginePtr engine{CreateConversionEngine()};
    test::RecordingCallback recorder;
    ASSERT_EQ(test::RunEngine(*engine, test::DefaultRun(path), recorder), EngineError::None);
    SpectrumAnalyzer& analyzer = *engine->GetAnalyzer();

    for (const int brightnessIndex : {1, 9, 16}) {
        SCOPED_TRACE("brightness index " + std::to_string(brightnessIndex));
        AnalysisState::Process().Reset();
        std::vector<FrameRecord> analysed(engine->GetFrameCount(), FrameRecord{});
        AnalysisContext context;
        context.analyzer = &analyzer;
        context.records = analysed.data();
        context.frameCount = engine->GetFrameCount();
        context.brightnessIndex = brightnessIndex;
        context.minPitchBin = test::kMinPitchBin;
        context.maxPitchBin = test::kMaxPitchBin;
        for (int f = 0; f < context.frameCount; ++f) AnalyzeFrame(context, f);
        MarkSegments(context);

        std::vector<FrameRecord> forgotten = analysed;
        ForgetOwnRefinements(forgotten);
        const CorrectionResult kept = Correct(analysed, analyzer, brightnessIndex);
        const CorrectionResult afresh = Correct(forgotten, analyzer, brightnessIndex);

        int sounding = 0;
        for (int f = 0; f < context.frameCount; ++f) {
            const FrameRecord& a = kept.records[f];
            const FrameRecord& b = afresh.records[f];
            SCOPED_TRACE("frame " + std::to_string(f));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.pitchHz),
                      std::bit_cast<std::uint64_t>(b.pitchHz));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.refinedPitch),
                      std::bit_cast<std::uint64_t>(b.refinedPitch));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.pitchSpread),
                      std::bit_cast<std::uint64_t>(b.pitchSpread));
            EXPECT_EQ(a.brightness, b.brightness);
            if (a.IsSounding()) ++sounding;
        }
        EXPECT_GT(sounding, context.frameCount / 2);
        // Refining afresh reads two or three spectra of every sounding frame.
        EXPECT_GE(afresh.reads, 2 * sounding);
        EXPECT_LT(kept.reads * 10, afresh.reads);
    }
}

}  // namespace
}  // namespace pitchloom
