// One engine through a thousand runs that are paused, resumed and stopped at random points, every
// step driven by the engine's own reports (no sleeps): each run ends with one final report and the
// engine is free for the next; a stop the run no longer saw ends the next run at once, as the
// engine's contract says; no run leaves a temporary file or a descriptor behind.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>

#include "engine/conversion_engine.h"
#include "support/engine_run.h"
#include "support/scratch_dir.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

constexpr int kCycles = 1000;
constexpr int kReportsPerRun = 14;  // stage entries and ends of a 25-frame file, and one more
constexpr auto kHangLimit = std::chrono::seconds(60);

// Where one run is interrupted: the report index that pauses it, and the one that stops it.
struct Plan {
    int pauseAt = -1;
    bool callbackWaitsForResume = true;  // else the worker sleeps paused until the test resumes
    bool stopInsteadOfResume = false;
    int stopAt = -1;
    bool stopFromCallback = true;  // else the test thread stops it, racing the worker
};

// What the worker tells the test thread.
enum class Event { Paused, StopWanted, Ended };

class StressDriver {
  public:
    explicit StressDriver(ConversionEngine& engine) : m_engine(engine) {}

    // Starts a run by `plan` and drives it to its end; the run's result, or none after a hang.
    std::optional<EngineError> RunOnce(const std::string& path, const Plan& plan,
                                       bool& stopFlagSet) {
        {
            std::lock_guard lock(m_mutex);
            m_plan = plan;
            m_reports = 0;
            m_resumed = false;
            m_events.clear();
        }
        EngineStartOptions options;
        options.wavePath = path;
        m_engine.Start(options, [this](EngineState state, double, int, EngineError error) {
            OnReport(state, error);
        });
        while (true) {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, kHangLimit, [&] { return !m_events.empty(); })) {
                return std::nullopt;
            }
            const Event event = m_events.front();
            m_events.pop_front();
            if (event == Event::Ended) return m_result;
            lock.unlock();
            if (event == Event::StopWanted ||
                (event == Event::Paused && m_plan.stopInsteadOfResume)) {
                const bool seen = m_engine.Stop() != EngineState::Idle;
                stopFlagSet = seen || stopFlagSet;
                // A stop that finds the run already ended changes nothing, not even a pause
                // flag; the pause is lifted as a user would lift it.
                if (!seen && event == Event::Paused) m_engine.Resume();
            } else {
                m_engine.Resume();
            }
            lock.lock();
            m_resumed = true;
            m_changed.notify_all();
        }
    }

  private:
    void Post(Event event) {
        m_events.push_back(event);
        m_changed.notify_all();
    }

    void OnReport(EngineState state, EngineError error) {
        std::unique_lock lock(m_mutex);
        if (state == EngineState::Idle) {
            m_result = error;
            Post(Event::Ended);
            return;
        }
        const int n = m_reports++;
        if (n == m_plan.pauseAt) {
            m_engine.Pause();
            Post(Event::Paused);
            if (m_plan.callbackWaitsForResume) {
                m_changed.wait(lock, [&] { return m_resumed; });
            }
        }
        if (n == m_plan.stopAt) {
            if (m_plan.stopFromCallback) {
                m_stopFromCallback = m_engine.Stop() != EngineState::Idle;
            } else {
                Post(Event::StopWanted);
            }
        }
    }

  public:
    // Whether a Stop issued from the callback of the last run found the run still going.
    bool TakeStopFromCallback() { return std::exchange(m_stopFromCallback, false); }

  private:
    ConversionEngine& m_engine;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Plan m_plan;
    int m_reports = 0;
    bool m_resumed = false;
    bool m_stopFromCallback = false;
    std::deque<Event> m_events;
    EngineError m_result = EngineError::None;
};

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

Plan RandomPlan(std::mt19937& random) {
    std::uniform_int_distribution<int> report(-1, kReportsPerRun);
    std::uniform_int_distribution<int> oneIn(0, 19);
    Plan plan;
    plan.pauseAt = report(random);
    // A worker left to sleep in its pause loop costs up to 100 ms, so only a few runs do.
    plan.callbackWaitsForResume = oneIn(random) != 0;
    plan.stopInsteadOfResume = oneIn(random) < 3;
    plan.stopAt = report(random);
    plan.stopFromCallback = oneIn(random) < 10;
    return plan;
}

TEST(EngineStress, ThousandRunsPausedResumedAndStoppedAtRandomPoints) {
    test::ScratchDir tmp;
    test::ScratchDir files;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    const std::string wave = (files / "stress.wav").string();
    test::WriteWave(wave, test::HarmonicTone(220.0, 25 * 512 / 44100.0, 0.3));

    const int descriptorsBefore = OpenDescriptors();
    {
        ConversionEnginePtr engine(CreateConversionEngine());
        ASSERT_NE(engine, nullptr);
        StressDriver driver(*engine);
        std::mt19937 random(20261212);
        bool stopCarried = false;  // a stop that the last run no longer saw
        // A stop from the test thread that the last run counted while it was already ending
        // stopped may have landed after the run cleared its flag: the next run may then stop too.
        bool stopMaybeCarried = false;
        int stopped = 0;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            const Plan plan = RandomPlan(random);
            bool stopFlagSet = false;
            const std::optional<EngineError> result = driver.RunOnce(wave, plan, stopFlagSet);
            ASSERT_TRUE(result.has_value()) << "cycle " << cycle << " hung";
            const bool racingStop = stopFlagSet;
            stopFlagSet = driver.TakeStopFromCallback() || stopFlagSet;
            if (stopCarried || !(stopFlagSet || stopMaybeCarried)) {
                ASSERT_EQ(*result, stopCarried ? EngineError::Stopped : EngineError::None)
                    << "cycle " << cycle;
            } else {
                ASSERT_TRUE(*result == EngineError::Stopped || *result == EngineError::None)
                    << "cycle " << cycle;
            }
            // A stop that came after the last progress point stays set for the next run.
            stopCarried = !stopCarried && stopFlagSet && *result == EngineError::None;
            stopMaybeCarried = racingStop && *result == EngineError::Stopped;
            stopped += *result == EngineError::Stopped;
            ASSERT_EQ(engine->GetState(), EngineState::Idle) << "cycle " << cycle;
            ASSERT_EQ(engine->IsPaused(), 0) << "cycle " << cycle;
        }
        EXPECT_GT(stopped, kCycles / 10);
        EXPECT_LT(stopped, kCycles);
    }
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "temporary files left behind";
    if (oldTmp != nullptr) {
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace pitchloom
