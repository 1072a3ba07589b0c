// A temporary store that cannot take the samples (a full disk, injected here through the
// platform's write budget) ends the run with "Cannot create temporary files" and the system's
// reason, wherever the writes fail, instead of converting what happened to be stored.
#include <gtest/gtest.h>

#include <optional>

#include "engine/conversion_engine.h"
#include "platform/temp_file.h"
#include "support/engine_run.h"
#include "support/scratch_dir.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

constexpr int kFrames = 300;  // 300 KiB of raw samples in the store
constexpr std::int64_t kStoreBytes = kFrames * 1024;

class TempStoreFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteWave(m_files / "tone.wav",
                        test::HarmonicTone(220.0, kFrames * 512 / 44100.0 + 1e-9, 0.3));
    }
    void TearDown() override { SetTempFileWriteBudgetForTesting(-1); }

    std::optional<EngineError> Run() {
        return test::RunEngine(*m_engine, test::DefaultRun((m_files / "tone.wav").string()),
                               m_recorder);
    }

    test::ScratchDir m_files;
    ConversionEnginePtr m_engine{CreateConversionEngine()};
    test::RecordingCallback m_recorder;
};

// No room at all, room that runs out in the middle of Storing, and room for all but the last
// byte (the last gathered write is short): each ends the run, never a success.
TEST_F(TempStoreFailureTest, FullStoreEndsTheRunWithTheReason) {
    for (const std::int64_t budget : {std::int64_t{0}, kStoreBytes / 3, kStoreBytes - 1}) {
        SetTempFileWriteBudgetForTesting(budget);
        EXPECT_EQ(Run(), EngineError::TempFileFailed) << "budget " << budget;
        EXPECT_EQ(m_engine->FailureCause(), std::errc::no_space_on_device) << "budget " << budget;
        EXPECT_EQ(m_engine->GetState(), EngineState::Idle);
    }
    // With room again the same engine converts the file, and the reason is gone.
    SetTempFileWriteBudgetForTesting(kStoreBytes);
    EXPECT_EQ(Run(), EngineError::None);
    EXPECT_FALSE(m_engine->FailureCause());
    EXPECT_EQ(m_engine->GetFrameCount(), kFrames);
}

}  // namespace
}  // namespace pitchloom
