// The engine's worker: stage sequence, progress rule, pause and stop, and every exit's results.
#include "engine/conversion_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <memory>
#include <optional>
#include <thread>

#include "support/engine_run.h"
#include "support/failing_allocation.h"
#include "support/file_size_limit.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

using namespace std::chrono_literals;
using test::RecordingCallback;
using test::Report;

constexpr int kStopped = static_cast<int>(EngineError::Stopped);

std::vector<std::int16_t> Blocks(int blocks) {
    return test::HarmonicTone(220.0, blocks * 512 / 44100.0 + 1e-9, 0.3);
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Anonymous temporary files go here, so a test can see that nothing is left behind.
        if (const char* tmp = std::getenv("TMPDIR")) m_oldTmp = tmp;
        ::setenv("TMPDIR", m_tmp.path().c_str(), 1);
    }
    void TearDown() override {
        m_engine.reset();
        EXPECT_TRUE(std::filesystem::is_empty(m_tmp.path())) << "temporary files left behind";
        if (m_oldTmp) {
            ::setenv("TMPDIR", m_oldTmp->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    std::string Wave(const std::string& name, const std::vector<std::int16_t>& samples) {
        const auto path = m_files / name;
        test::WriteWave(path, samples);
        return path.string();
    }

    std::optional<EngineError> Run(const std::string& path) {
        return test::RunEngine(*m_engine, test::DefaultRun(path), m_recorder);
    }

    test::ScratchDir m_tmp;
    test::ScratchDir m_files;
    std::optional<std::string> m_oldTmp;
    ConversionEnginePtr m_engine{CreateConversionEngine()};
    RecordingCallback m_recorder;
};

TEST_F(EngineTest, NewEngineIsEmptyAndIdle) {
    EXPECT_EQ(m_engine->GetState(), EngineState::Idle);
    EXPECT_EQ(m_engine->IsPaused(), 0);
    EXPECT_EQ(m_engine->GetFrameCount(), 0);
    EXPECT_EQ(m_engine->GetFrameRecord(0), nullptr);
    EXPECT_EQ(m_engine->GetAnalyzer(), nullptr);
    EXPECT_NEAR(m_engine->MinPitchBin(), 4.96296, 1e-5);
    EXPECT_NEAR(m_engine->MaxPitchBin(), 847.970, 1e-3);
}

TEST_F(EngineTest, DataShorterThanABlockGivesNoFramesButEveryStage) {
    const auto path = m_files / "short.wav";
    const std::string data = test::SampleBytes(std::vector<std::int16_t>(512, 1000)).substr(1);
    test::WriteFile(path, test::Riff("WAVE", test::FormatChunk() + test::Chunk("data", data)));
    ASSERT_EQ(Run(path.string()), EngineError::None);
    std::vector<Report> expected;
    for (int stage = 1; stage <= 6; ++stage) {
        expected.push_back({stage, 0.0, 0, 0});
        if (stage > 1) expected.push_back({stage, 1.0, 0, 0});
    }
    expected.push_back({0, 1.0, 0, 0});
    EXPECT_EQ(m_recorder.Reports(), expected);
    EXPECT_EQ(m_engine->GetDataBytes(), 1023);
    EXPECT_EQ(m_engine->GetFrameCount(), 0);
    EXPECT_EQ(m_engine->GetFrameRecord(0), nullptr);
}

TEST_F(EngineTest, TrailingBytesAfterTheLastWholeBlockAreIgnored) {
    ASSERT_EQ(Run(Wave("tail.wav", std::vector<std::int16_t>(5000, 1000))), EngineError::None);
    EXPECT_EQ(m_engine->GetDataBytes(), 10000);
    EXPECT_EQ(m_engine->GetFrameCount(), 9);
    EXPECT_EQ(m_engine->GetSampleRate(), 44100);
    EXPECT_EQ(m_engine->GetBitsPerSample(), 16);
    EXPECT_EQ(m_engine->GetChannels(), 1);
    ASSERT_NE(m_engine->GetFrameRecord(8), nullptr);
    EXPECT_EQ(m_engine->GetFrameRecord(9), nullptr);
    EXPECT_EQ(m_engine->GetFrameRecord(-1), nullptr);
    EXPECT_EQ(m_engine->GetFrameRecord(1), m_engine->GetFrameRecord(0) + 1);
    ASSERT_NE(m_engine->GetAnalyzer(), nullptr);
    EXPECT_EQ(m_engine->GetAnalyzer()->GetBlockCount(), 9);
}

TEST_F(EngineTest, ProgressPointsFollowEachStagesInterval) {
    ASSERT_EQ(Run(Wave("long.wav", Blocks(1200))), EngineError::None);
    struct StageCase {
        int stage;
        std::vector<int> counts;  // counts of the progress reports, then the stage's last report
    };
    const StageCase cases[] = {
        {2, {500, 1000, 1200}},
        {3, {300, 600, 900, 1200, 1200}},
        {5, {50,  100, 150, 200, 250, 300, 350,  400,  450,  500,  550,  600, 650,
             700, 750, 800, 850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1200}},
        {6, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1200}},
    };
    for (const StageCase& c : cases) {
        const auto reports = m_recorder.StageReports(c.stage);
        ASSERT_EQ(reports.size(), c.counts.size() + 1) << "stage " << c.stage;
        EXPECT_EQ(reports.front(), (Report{c.stage, 0.0, 0, 0}));
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(reports[i + 1].count, c.counts[i]) << "stage " << c.stage;
            EXPECT_DOUBLE_EQ(reports[i + 1].fraction, c.counts[i] / 1200.0);
        }
    }
    EXPECT_EQ(m_recorder.StageReports(4).size(), 1200u / 20 + 2);
    EXPECT_EQ(m_recorder.Last(), (Report{0, 1.0, 1200, 0}));
}

TEST_F(EngineTest, BadFilesEndWithTheirError) {
    struct BadCase {
        const char* name;
        std::string bytes;
        EngineError expected;
    };
    using test::Chunk;
    using test::FormatChunk;
    using test::Riff;
    const std::string samples = test::SampleBytes(Blocks(3));
    const BadCase cases[] = {
        {"empty.wav", "", EngineError::NotWave},
        {"text.wav", "hello", EngineError::NotWave},
        {"avi.wav", Riff("AVI ", FormatChunk() + Chunk("data", samples)), EngineError::NotWave},
        {"stereo.wav", Riff("WAVE", FormatChunk(44100, 16, 2) + Chunk("data", samples)),
         EngineError::UnsupportedFormat},
        // The data chunk claims more than the file holds: the last, partial block is completed
        // with silence and the next block's read finds nothing.
        {"truncated.wav",
         Riff("WAVE", FormatChunk() + Chunk("data", samples.substr(0, 2500), 8 * 1024)),
         EngineError::ReadFailed},
        {"near4gib.wav", Riff("WAVE", FormatChunk() + Chunk("data", samples, 0xFFFFFFF0)),
         EngineError::ReadFailed},
    };
    for (const BadCase& c : cases) {
        const auto path = m_files / c.name;
        test::WriteFile(path, c.bytes);
        EXPECT_EQ(Run(path.string()), c.expected) << c.name;
        EXPECT_EQ(m_recorder.Last(), (Report{0, 0.0, 0, static_cast<int>(c.expected)}));
        EXPECT_EQ(m_engine->GetState(), EngineState::Idle);
        if (c.expected == EngineError::UnsupportedFormat) {
            EXPECT_EQ(m_engine->GetChannels(), 2);  // the file's format, stored before the test
        }
    }
    EXPECT_EQ(Run((m_files / "missing.wav").string()), EngineError::OpenFailed);
    EXPECT_EQ(Run(m_files.path().string()), EngineError::OpenFailed);
}

// The analyser's sample store lives in $TMPDIR; when it cannot be written (a full file system, a
// small RAM-backed /tmp) the run ends with TempFileFailed instead of converting what was lost,
// whether the failure shows while the blocks are stored or when the first frame reads them back,
// and nothing is left behind.
TEST_F(EngineTest, AStoreThatCannotBeWrittenEndsTheRun) {
    for (int blocks : {40, 300}) {
        const std::string path = Wave("long-" + std::to_string(blocks) + ".wav", Blocks(blocks));
        test::FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(Run(path), EngineError::TempFileFailed) << blocks << " blocks";
        EXPECT_EQ(m_recorder.Last(),
                  (Report{0, 0.0, 0, static_cast<int>(EngineError::TempFileFailed)}));
        EXPECT_EQ(m_engine->GetAnalyzer(), nullptr);
    }
}

TEST_F(EngineTest, PartialLastBlockIsCompletedWithSilence) {
    using test::Chunk;
    const std::string samples = test::SampleBytes(std::vector<std::int16_t>(700, 1200));
    const auto path = m_files / "partial.wav";
    test::WriteFile(path, test::Riff("WAVE", test::FormatChunk() + Chunk("data", samples, 2048)));
    ASSERT_EQ(Run(path.string()), EngineError::None);
    EXPECT_EQ(m_engine->GetFrameCount(), 2);
}

TEST_F(EngineTest, PathWithSpacesAndKoreanLetters) {
    EXPECT_EQ(Run(Wave("노래 연습 1.wav", Blocks(30))), EngineError::None);
    EXPECT_EQ(m_engine->WavePath(), (m_files / "노래 연습 1.wav").string());
}

// Without a callback nothing reports the end; the engine's destruction waits for its worker, and
// the worker leaves nothing behind (the fixture checks the temporary folder).
TEST_F(EngineTest, NullCallbackRunsToItsEnd) {
    const std::string path = Wave("quiet.wav", Blocks(40));
    m_engine->Start(test::DefaultRun(path), nullptr);
    m_engine.reset();
}

// A second Start is refused even when it comes before the worker has announced its first stage.
TEST_F(EngineTest, StartWhileRunningAndStopWhileIdle) {
    EXPECT_EQ(m_engine->Stop(), EngineState::Idle);
    EXPECT_EQ(m_engine->GetState(), EngineState::Idle);
    m_engine->Pause();  // hold the run at its first pause point
    const std::string path = Wave("a.wav", Blocks(40));
    const std::string other = Wave("b.wav", Blocks(10));
    m_engine->Start(test::DefaultRun(path), m_recorder.Callback());
    EXPECT_EQ(m_engine->GetState(), EngineState::Opening);
    EXPECT_EQ(m_engine->Start(test::DefaultRun(other), m_recorder.Callback()),
              EngineState::Opening);
    m_engine->Resume();
    ASSERT_TRUE(m_recorder.WaitForEnd());
    EXPECT_EQ(m_recorder.Last().error, 0);
    EXPECT_EQ(m_engine->WavePath(), path);
    EXPECT_EQ(m_engine->GetFrameCount(), 40);
    // A worker of the refused Start would have reported by the end of the next accepted run:
    // that run's reports follow the first run's directly.
    const std::size_t firstRun = m_recorder.Reports().size();
    ASSERT_EQ(Run(other), EngineError::None);
    EXPECT_EQ(m_recorder.Ends(), 2);
    const std::vector<Report> reports = m_recorder.Reports();
    ASSERT_GT(reports.size(), firstRun);
    EXPECT_EQ(reports[firstRun], (Report{1, 0.0, 0, 0}));
    EXPECT_EQ(m_engine->GetFrameCount(), 10);
}

TEST_F(EngineTest, PauseWhileIdleHoldsTheNextRunInOpening) {
    EXPECT_EQ(m_engine->Pause(), 1);
    m_engine->Start(test::DefaultRun(Wave("held.wav", Blocks(40))), m_recorder.Callback());
    ASSERT_TRUE(m_recorder.WaitForReports(1, 30s));
    // Held: no second report comes while the pause lasts (three of the worker's looks).
    EXPECT_FALSE(m_recorder.WaitForReports(2, 300ms));
    EXPECT_EQ(m_engine->GetState(), EngineState::Opening);
    EXPECT_EQ(m_recorder.Reports(), (std::vector<Report>{{1, 0.0, 0, 0}}));
    EXPECT_EQ(m_engine->Resume(), 0);
    ASSERT_TRUE(m_recorder.WaitForEnd());
    EXPECT_EQ(m_recorder.Last(), (Report{0, 1.0, 40, 0}));
}

TEST_F(EngineTest, StopDuringAPauseWakesTheWorker) {
    m_engine->Pause();
    m_engine->Start(test::DefaultRun(Wave("held.wav", Blocks(40))), m_recorder.Callback());
    ASSERT_TRUE(m_recorder.WaitForReports(1, 30s));  // Opening announced; the worker waits
    EXPECT_EQ(m_engine->Stop(), EngineState::Opening);
    EXPECT_EQ(m_engine->IsPaused(), 0);
    ASSERT_TRUE(m_recorder.WaitForEnd(1, 5s));
    EXPECT_EQ(m_recorder.Last(), (Report{0, 0.0, 0, kStopped}));
    // The stop flag was cleared: the next run completes.
    EXPECT_EQ(Run(Wave("next.wav", Blocks(10))), EngineError::None);
}

// A stop requested on a stage's entry ends the run at that stage's first progress point, and
// releases what that stage's exit releases.
TEST_F(EngineTest, StopInEveryStage) {
    const std::string previous = Wave("previous.wav", Blocks(30));
    const std::string path = Wave("stopped.wav", Blocks(650));
    for (int stage = 2; stage <= 6; ++stage) {
        ASSERT_EQ(Run(previous), EngineError::None);
        std::atomic<int> stopAt{stage};
        m_recorder.onReport = [&](const Report& r) {
            if (r.state == stopAt.load() && r.fraction == 0.0) {
                stopAt = -1;
                m_engine->Stop();
            }
        };
        EXPECT_EQ(Run(path), EngineError::Stopped) << "stage " << stage;
        m_recorder.onReport = nullptr;
        const auto reports = m_recorder.StageReports(stage);
        ASSERT_FALSE(reports.empty());
        EXPECT_LT(reports.back().count, 650) << "stage " << stage << " ran to its end";
        const bool analysisStarted = stage >= 5;
        EXPECT_EQ(m_engine->GetAnalyzer() != nullptr, analysisStarted) << "stage " << stage;
        // Records of the stopped run stay once allocated; before that the last run's stay.
        EXPECT_EQ(m_engine->GetFrameRecord(0) != nullptr, true) << "stage " << stage;
        EXPECT_EQ(m_engine->GetFrameRecord(100) != nullptr, analysisStarted) << "stage " << stage;
    }
}

TEST_F(EngineTest, StopAfterTheLastProgressPointIsCarriedToTheNextRun) {
    const std::string path = Wave("carry.wav", Blocks(50));
    m_recorder.onReport = [&](const Report& r) {
        if (r.state == 6 && r.fraction == 1.0) m_engine->Stop();
    };
    EXPECT_EQ(Run(path), EngineError::None);
    m_recorder.onReport = nullptr;
    EXPECT_EQ(Run(path), EngineError::Stopped);
    const auto reports = m_recorder.Reports();
    EXPECT_EQ(reports[reports.size() - 2], (Report{1, 0.0, 0, 0}));
    // A stop in Opening comes before the last run's analyser and records are replaced.
    EXPECT_NE(m_engine->GetAnalyzer(), nullptr);
    EXPECT_NE(m_engine->GetFrameRecord(49), nullptr);
    EXPECT_EQ(Run(path), EngineError::None);
}

// Each worker is joined, none let go: once the engine is destroyed no worker of any run still
// holds its callback, even when each run was started from the final report of the one before and
// that report went on after the start.
TEST_F(EngineTest, DestructionJoinsEveryWorker) {
    const std::string path = Wave("chain.wav", Blocks(10));
    const auto held = std::make_shared<int>(0);  // one more owner in every copy of the callback
    std::latch secondEnded(1);
    std::atomic<int> ends{0};
    EngineCallback callback;
    callback = [&, held](EngineState state, double, int, EngineError) {
        if (state != EngineState::Idle) return;
        if (ends.fetch_add(1) == 0) {
            m_engine->Start(test::DefaultRun(path), callback);
            secondEnded.wait();  // the first worker is still in its final report
        } else {
            secondEnded.count_down();
        }
    };
    m_engine->Start(test::DefaultRun(path), callback);
    secondEnded.wait();
    m_engine.reset();
    EXPECT_EQ(ends.load(), 2);
    EXPECT_EQ(held.use_count(), 2) << "a worker still holds its run's callback";
}

TEST_F(EngineTest, NextRunMayStartFromTheFinalReport) {
    const std::string path = Wave("chain.wav", Blocks(20));
    std::atomic<int> started{0};
    m_recorder.onReport = [&](const Report& r) {
        if (r.state == 0 && started.fetch_add(1) < 2) {
            m_engine->Start(test::DefaultRun(path), m_recorder.Callback());
        }
    };
    m_engine->Start(test::DefaultRun(path), m_recorder.Callback());
    ASSERT_TRUE(m_recorder.WaitForEnd(3));
    m_recorder.onReport = nullptr;
    EXPECT_EQ(m_recorder.Last(), (Report{0, 1.0, 20, 0}));
}

// Memory that runs out on the worker thread (a std::vector of any stage throwing) ends the run with
// AllocFailed through the final report, releases what that stage's exit releases and leaves the
// engine ready for the next run.
TEST_F(EngineTest, FailedAllocationInEveryStageEndsTheRunWithAllocFailed) {
    const std::string previous = Wave("previous.wav", Blocks(30));
    const std::string path = Wave("starved.wav", Blocks(700));
    m_recorder.Reserve(100000);
    for (int stage = 1; stage <= 6; ++stage) {
        ASSERT_EQ(Run(previous), EngineError::None);
        bool pendingAtEnd = false;
        m_recorder.onReport = [&](const Report& r) {
            if (r.state == stage && r.fraction == 0.0) test::FailNextAllocationOnThisThread();
            if (r.state == 0) pendingAtEnd = test::AllocationFailurePending();
        };
        EXPECT_EQ(Run(path), EngineError::AllocFailed) << "stage " << stage;
        m_recorder.onReport = nullptr;
        EXPECT_FALSE(pendingAtEnd) << "stage " << stage << " allocated nothing";
        EXPECT_EQ(m_recorder.Last(),
                  (Report{0, 0.0, 0, static_cast<int>(EngineError::AllocFailed)}));
        EXPECT_EQ(m_engine->GetState(), EngineState::Idle);
        // The read buffer fails in Opening before the last run's analyser is replaced; later,
        // this run's analyser goes with the failure until the analysis has begun.
        const bool analysisStarted = stage >= 5;
        EXPECT_EQ(m_engine->GetAnalyzer() != nullptr, stage == 1 || analysisStarted)
            << "stage " << stage;
        EXPECT_EQ(m_engine->GetFrameRecord(100) != nullptr, analysisStarted) << "stage " << stage;
    }
    EXPECT_EQ(Run(path), EngineError::None);
    EXPECT_EQ(m_engine->GetFrameCount(), 700);
}

TEST_F(EngineTest, FailedRunKeepsThePreviousResultsWithinBounds) {
    ASSERT_EQ(Run(Wave("small.wav", Blocks(10))), EngineError::None);
    using test::Chunk;
    const auto path = m_files / "big-truncated.wav";
    test::WriteFile(
        path, test::Riff("WAVE", test::FormatChunk() +
                                     Chunk("data", test::SampleBytes(Blocks(3)), 2000 * 1024)));
    EXPECT_EQ(Run(path.string()), EngineError::ReadFailed);
    EXPECT_EQ(m_engine->GetFrameCount(), 2000);
    EXPECT_NE(m_engine->GetFrameRecord(9), nullptr);
    EXPECT_EQ(m_engine->GetFrameRecord(10), nullptr);
}

}  // namespace
}  // namespace pitchloom
