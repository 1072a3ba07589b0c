// Settling a finished job, as both front ends do: the saved file's folder and name, the status
// text of every failure, and a save that cannot be done.
#include "conversion/job_settlement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/failing_allocation.h"
#include "support/fake_engine.h"
#include "support/scratch_dir.h"

namespace pitchloom {
namespace {

// One scratch folder of waves, a fake engine holding 12 default frame records, and a job for
// song.wav in that folder. Settle uses default OutputSettings unless a test passes its own.
struct SettlementRig {
    test::ScratchDir waves;
    test::FakeEngine engine{std::vector<FrameRecord>(12)};
    ConversionJob job = MakeConversionJob(waves.Folder() + "song.wav", MidiOptions{});

    JobSettlement Settle(EngineError result, const OutputSettings& output = {}) {
        return SettleFinishedJob(engine, job, result, output);
    }
};

TEST(JobSettlement, CompleteRunSavesBesideTheWaveUnderAFreeName) {
    SettlementRig rig;
    // An existing song.mid makes the plain name taken, so the save falls back to the first
    // numbered name.
    std::ofstream(rig.waves / "song.mid") << "older";
    const JobSettlement settled = rig.Settle(EngineError::None);
    EXPECT_EQ(settled.outcome, JobOutcome::Saved);
    EXPECT_EQ(settled.statusText, kStrNone);
    EXPECT_EQ(settled.folder, rig.waves.Folder());
    EXPECT_EQ(settled.name, "song 001.mid");
    EXPECT_TRUE(std::filesystem::exists(rig.waves / "song 001.mid"));
}

TEST(JobSettlement, ChosenFolderAndOverwrite) {
    SettlementRig rig;
    test::ScratchDir chosen;
    std::ofstream(chosen / "song.mid") << "older";
    // Folder choice 0 selects the given folder, and the last 1 turns overwriting on, so the
    // existing song.mid is the target.
    const JobSettlement settled = rig.Settle(EngineError::None, {0, chosen.Folder(), 1});
    EXPECT_EQ(settled.outcome, JobOutcome::Saved);
    EXPECT_EQ(settled.MidiPath(), chosen.Folder() + "song.mid");
    // More than the five bytes of "older" shows the file was replaced, not kept.
    EXPECT_GT(std::filesystem::file_size(chosen / "song.mid"), 5u);
}

TEST(JobSettlement, FailuresGiveTheEngineErrorsTextAndWriteNothing) {
    // Any value outside the known errors, here 42, still fails the job but carries no text.
    const std::pair<EngineError, int> cases[] = {
        {EngineError::OpenFailed, kStrCannotRead},
        {EngineError::NotWave, kStrNotWaveFile},
        {EngineError::UnsupportedFormat, kStrUnsupportedWaveFormat},
        {EngineError::AllocFailed, kStrMemoryAllocationFailure},
        {EngineError::LockFailed, kStrMemoryLockFailure},
        {EngineError::ReadFailed, kStrCannotRead},
        {EngineError::AnalyzerFailed, kStrCannotCreateFrameBuffer},
        {EngineError::TempFileFailed, kStrCannotCreateTempFiles},
        {static_cast<EngineError>(42), kStrNone},
    };
    // One rig serves every case, so the empty folder checked at the end shows that no failure
    // wrote anything.
    SettlementRig rig;
    for (const auto& [error, text] : cases) {
        const JobSettlement settled = rig.Settle(error);
        EXPECT_EQ(settled.outcome, JobOutcome::Failed) << static_cast<int>(error);
        EXPECT_EQ(settled.statusText, text) << static_cast<int>(error);
    }
    const JobSettlement stopped = rig.Settle(EngineError::Stopped);
    EXPECT_EQ(stopped.outcome, JobOutcome::Stopped);
    EXPECT_EQ(stopped.statusText, kStrNone);
    EXPECT_EQ(rig.waves.Names().size(), 0u);
}

TEST(JobSettlement, UnsavableFileSaysCannotSaveAndWhy) {
    SettlementRig rig;
    const JobSettlement settled =
        rig.Settle(EngineError::None, {0, rig.waves.Folder() + "missing/", 0});
    EXPECT_EQ(settled.outcome, JobOutcome::Failed);
    EXPECT_EQ(settled.statusText, kStrCannotSave);
    EXPECT_EQ(settled.MidiPath(), rig.waves.Folder() + "missing/song.mid");
    EXPECT_TRUE(settled.saveError);
}

TEST(JobSettlement, MemoryRunningOutWhileBuildingFailsTheJobAndWritesNothing) {
    SettlementRig rig;
    // The next allocation on this thread throws; the check below shows that this settlement used
    // it up, so the failure came from building the file.
    test::FailNextAllocationOnThisThread();
    const JobSettlement settled = rig.Settle(EngineError::None);
    EXPECT_FALSE(test::AllocationFailurePending());
    EXPECT_EQ(settled.outcome, JobOutcome::Failed);
    EXPECT_EQ(settled.statusText, kStrMemoryAllocationFailure);
    EXPECT_EQ(rig.waves.Names().size(), 0u);
}

}  // namespace
}  // namespace pitchloom
