// A temporary store that cannot take the samples (a full disk, injected here through the
// platform's write budget) ends the run with "Cannot create temporary files" and the system's
// reason, wherever the writes fail, instead of converting what happened to be stored; memory that
// runs out inside a pass ends it as an allocation failure.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/conversion_engine.h"
#include "platform/temp_file.h"
#include "support/engine_run.h"
#include "support/scratch_dir.h"
#include "support/wave_writer.h"

// Allocation failures on demand: once armed, every allocation on a thread other than the one that
// armed it fails (nothrow forms return null, the others throw). Off unless a test arms it.
namespace {
std::atomic<bool> g_failAllocations{false};
std::atomic<std::thread::id> g_allocatingThread{};

bool AllocationFails() {
    return g_failAllocations.load() && std::this_thread::get_id() != g_allocatingThread.load();
}
}  // namespace

// The replacements pair malloc with free throughout, which GCC cannot see across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* p = AllocationFails() ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocationFails() ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

// Memory that runs out on the worker at the start of any stage up to Transforming (the stages
// that allocate; the analysis passes work in what was made before them) ends the run, never with
// an exception escaping the worker and never as a success.
TEST_F(TempStoreFailureTest, AllocationFailureInAnyStageEndsTheRun) {
    for (int stage = StageNumber(EngineState::Opening);
         stage <= StageNumber(EngineState::Transforming); ++stage) {
        g_allocatingThread = std::this_thread::get_id();
        m_recorder.onReport = [stage](const test::Report& r) {
            // Reports themselves allocate, so every report first disarms, then the stage's
            // entry arms again for the work that follows it.
            g_failAllocations = false;
            if (r.state == stage && r.count == 0 && r.fraction == 0.0) g_failAllocations = true;
        };
        const std::optional<EngineError> result = Run();
        g_failAllocations = false;
        m_recorder.onReport = nullptr;
        ASSERT_TRUE(result.has_value()) << "stage " << stage;
        EXPECT_NE(*result, EngineError::None) << "stage " << stage;
        EXPECT_EQ(m_engine->GetState(), EngineState::Idle);
    }
    EXPECT_EQ(Run(), EngineError::None);
}

}  // namespace
}  // namespace pitchloom
