/*
 * Tests a ConversionDriver by feeding it scripted engine reports instead of running a real
 * conversion. DriverRig wires the driver to fakes for the engine, job list, settings and display,
 * plus a clock the test advances by hand, so each stage's duration is exact. A test queues jobs
 * and calls StartNextJob, then sends reports through Report, RunStages and Finish. It then checks
 * Timing(), the settings write log, the job list log, the display calls and the files left in the
 * scratch folder. Reports only make sense after a job has started, and a final report settles that
 * job and may start the next one.
 */
#include "conversion/conversion_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/driver_fakes.h"
#include "job/string_table.h"
#include "support/midi_test_support.h"

namespace pitchloom {
namespace {

using test::FakeJobList;
using test::MemorySettings;
using test::RecordingDisplay;
using test::ScriptedEngine;

// Net durations of stages 2 to 6 in ms.
using StageDurations = std::array<std::uint32_t, 5>;
// These are ten times the default shares 1, 3, 85, 20 and 1, 1100 ms in all, so a complete run
// writes the default bar shares back.
constexpr StageDurations kProfileLikeTimes = {10, 30, 850, 200, 10};

// Settings holding the given integers before the driver reads them; no writes logged yet.
using SeededInts = std::vector<std::pair<std::string, int>>;  // "Section/Key", value
MemorySettings Seeded(const SeededInts& values) {
    MemorySettings settings;
    for (const auto& [name, value] : values) {
        const std::size_t slash = name.find('/');
        settings.WriteInt(name.substr(0, slash).c_str(), name.substr(slash + 1).c_str(), value);
    }
    // Clearing the log drops the seeding writes, so checks such as writes.empty() or writes[5] see
    // only what the driver wrote.
    settings.writes.clear();
    return settings;
}

// A driver over fakes and a clock the test sets, with a job queue in a scratch folder.
struct DriverRig {
    // By default the file has 800 frames and the clock starts at 1000 ms; stored values are seeded
    // before the driver exists, so the driver sees them from its first read.
    explicit DriverRig(int frameCount = 800, std::uint32_t startTime = 1000,
                       const SeededInts& stored = {})
        : now(startTime), settings(Seeded(stored)), engine(frameCount) {}

    // Queues `count` jobs "song1.wav" ... and starts the first.
    void QueueAndStart(int count, const MidiOptions& options = {}) {
        // Each job is named song1.wav, song2.wav and so on in the scratch folder, and all share
        // the same options.
        for (int i = 1; i <= count; ++i) {
            list.AddWaiting(scratch.Folder(), "song" + std::to_string(i) + ".wav", options);
        }
        ASSERT_TRUE(driver.StartNextJob());
    }

    // A report by stage and error number, as the tables below write them.
    void Report(int stage, double fraction, int count, int error = 0) {
        // Stage and error arrive as plain numbers so the tables can use 0 for the final report and
        // 1 to 6 for the stages.
        driver.HandleReport(static_cast<EngineState>(stage), fraction, count,
                            static_cast<EngineError>(error));
    }

    // Stage 1, then stages 2 to `lastStage`, each taking its duration on the clock.
    void RunStages(const StageDurations& durations, int lastStage = 6) {
        // Stage 1 starts and ends without the clock moving, so it takes no time. Each later stage
        // reports 0.0, moves the clock by its duration, and then reports 1.0 with every frame. For
        // example, RunStages({100, 300, 0, 0, 0}, 3) leaves 400 ms of net time.
        const int frames = engine.GetFrameCount();
        Report(1, 0.0, 0);
        Report(1, 1.0, 0);
        for (int stage = 2; stage <= lastStage; ++stage) {
            Report(stage, 0.0, 0);
            now += durations[stage - 2];
            Report(stage, 1.0, frames);
        }
    }

    // The final report of a run that ended with `code`.
    void Finish(int code) {
        // Success reports a full fraction and every frame. Any other code reports 0.0 and 0
        // frames, so the test's code alone decides how the job ends.
        Report(0, code == 0 ? 1.0 : 0.0, code == 0 ? engine.GetFrameCount() : 0, code);
    }

    const ConversionTiming& timing() const { return driver.Timing(); }

    std::uint32_t now;
    test::ScratchDir scratch;
    MemorySettings settings;
    FakeJobList list;
    RecordingDisplay display;
    ScriptedEngine engine;
    // The driver is declared last, so the engine, list, settings and display it refers to are
    // already built when it is constructed. Its clock reads `now` at each call.
    ConversionDriver driver{engine, list, settings, display, [this] { return now; }};
};

TEST(ConversionDriver, FirstEstimateScalesTheDefaultProfileByTheFrameCount) {
    DriverRig rig(800);
    rig.QueueAndStart(1);
    rig.Report(1, 0.0, 0);
    rig.Report(2, 0.0, 0);
    // Default profile: 1 + 3 + 85 + 20 + 1 = 110 ms for 8 frames.
    EXPECT_EQ(rig.timing().frameRatio, 100.0);
    // 800 frames over the profile's 8 give a ratio of 100, so 110 ms becomes 11000 ms, shown as
    // 0:11.
    EXPECT_EQ(rig.timing().estimate, 11000u);
    EXPECT_EQ(rig.timing().remaining, 11000u);
    EXPECT_EQ(rig.display.time, "0:11");
}

TEST(ConversionDriver, ReportInsideAStageOnlyMovesTheRemainingTime) {
    DriverRig rig(800);
    rig.QueueAndStart(1);
    rig.RunStages({100, 300, 0, 0, 0}, 3);
    rig.Report(4, 0.0, 0);
    // The copy is taken at the start of stage 4, so the comparison proves that only netElapsed and
    // remaining move: to 2400 and 8600.
    ConversionTiming expected = rig.timing();
    rig.now += 2000;
    rig.Report(4, 0.5, 400);
    expected.netElapsed = 100 + 300 + 2000;
    expected.remaining = 11000 - expected.netElapsed;
    EXPECT_EQ(rig.timing(), expected);
}

TEST(ConversionDriver, EstimateIsRebasedAfterStagesFourAndFive) {
    DriverRig rig(800);
    rig.QueueAndStart(1);
    rig.RunStages({100, 300, 0, 0, 0}, 3);
    rig.Report(4, 0.0, 0);
    // Stage 4 runs twice as long as the profile says: past the first estimate the time shows
    // 0:00 until the stage ends.
    rig.now += 12000;
    // Net time is now 100 + 300 + 12000 = 12400 ms, past the 11000 ms estimate, so remaining stops
    // at 0 rather than wrapping.
    rig.Report(4, 0.7, 560);
    EXPECT_EQ(rig.timing().remaining, 0u);
    EXPECT_EQ(rig.display.time, "0:00");
    rig.now += 5000;
    rig.Report(4, 1.0, 800);
    EXPECT_EQ(rig.timing().measured[4], 17000u);
    EXPECT_EQ(rig.timing().estimate, 22000u);  // 110 x 17000 / 85
    rig.Report(5, 0.0, 0);
    rig.now += 2000;
    rig.Report(5, 1.0, 800);
    EXPECT_EQ(rig.timing().estimate, 19904u);  // 110 x 19000 / 105, truncated
    // Net time is 100 + 300 + 17000 + 2000 = 19400 ms, leaving 504 ms.
    EXPECT_EQ(rig.timing().remaining, 19904u - 19400u);
}

TEST(ConversionDriver, CompleteJobWritesItsProfileInOrder) {
    DriverRig rig(800);
    rig.QueueAndStart(1);
    rig.RunStages(kProfileLikeTimes);
    const std::vector<std::string> expected = {
        "Settings/TIME2=10", "Settings/TIME3=30", "Settings/TIME4=850",  "Settings/TIME5=200",
        "Settings/TIME6=10", "Settings/BAR2=1",   "Settings/BAR3=3",     "Settings/BAR4=85",
        "Settings/BAR5=20",  "Settings/BAR6=1",   "Settings/FRAMES=800",
    };
    // All five times come first, then the five bar shares, then the frame count. Here each share
    // is its time over ten, matching the default profile.
    EXPECT_EQ(rig.settings.writes, expected);
    EXPECT_EQ(rig.timing().measuredTotal, 1100u);
    // Index 0 carries no weight and stage 1 keeps a weight of 1.
    EXPECT_EQ(rig.timing().barWeight, (BarWeights{0, 1, 1, 3, 85, 20, 1}));

    // The next job scales the learned times by its own frame count.
    rig.Finish(0);
    rig.engine.SetFrameCount(1600);
    rig.list.AddWaiting(rig.scratch.Folder(), "next.wav");
    ASSERT_TRUE(rig.driver.StartNextJob());
    rig.Report(1, 0.0, 0);
    rig.Report(2, 0.0, 0);
    // The saved FRAMES of 800 against 1600 frames gives a scale of 2, so the learned 1100 ms
    // becomes 2200 ms.
    EXPECT_EQ(rig.timing().estimate, 2200u);
}

TEST(ConversionDriver, StageTimesFollowTheClockAcrossItsWrap) {
    // Starting 100 ms below the counter's top, stages 2 and 3 use 40 ms. Stage 4 therefore begins
    // 60 ms before the wrap and ends after it.
    DriverRig rig(800, 0xFFFFFFFFu - 100);
    rig.QueueAndStart(1);
    rig.RunStages(kProfileLikeTimes);
    // Stage 4 runs across the wrap and is measured one millisecond short.
    EXPECT_EQ(rig.timing().measured, (StageTimes{0, 0, 10, 30, 849, 200, 10}));
}

TEST(ConversionDriver, PausesAreSubtractedFromTheStageAndTheJob) {
    DriverRig rig(800);
    rig.QueueAndStart(1);
    rig.RunStages({100, 300, 0, 0, 0}, 3);
    rig.Report(4, 0.0, 0);
    for (const std::uint32_t pause : {500u, 200u}) {
        rig.now += 100;
        rig.driver.Pause();
        rig.now += pause;
        rig.driver.Resume();
    }
    EXPECT_EQ(rig.timing().stagePause, 700u);
    rig.now += 100;
    rig.Report(4, 1.0, 800);
    // Stage 4 spans 1000 ms on the clock (three 100 ms runs plus 700 ms paused), so only 300 ms
    // count.
    EXPECT_EQ(rig.timing().measured[4], 300u);
    EXPECT_EQ(rig.timing().stagePaused[4], 700u);
    EXPECT_EQ(rig.timing().netElapsed, 100u + 300u + 300u);
    // Each Pause was matched by a Resume, so the engine is left running and the job is still
    // marked as converting.
    EXPECT_EQ(rig.engine.paused, 0);
    EXPECT_EQ(rig.list.log.back(), "SetConverting");
}

TEST(ConversionDriver, ZeroDivisorsKeepTheEstimateAndTheWeights) {
    DriverRig rig(800, 1000,
                  {{"Settings/TIME4", 0},
                   {"Settings/TIME5", 0},
                   {"Settings/BAR2", 2},
                   {"Settings/BAR3", 4},
                   {"Settings/BAR4", 80},
                   {"Settings/BAR5", 22},
                   {"Settings/BAR6", 2}});
    rig.QueueAndStart(2);
    // A job so quick that no stage takes a millisecond.
    rig.Report(1, 0.0, 0);
    for (int stage = 2; stage <= 6; ++stage) {
        rig.Report(stage, 0.0, 0);
        rig.Report(stage, 1.0, 800);
        // (1 + 3 + 0 + 0 + 1) x 100, kept when stages 4 and 5 have no saved time.
        EXPECT_EQ(rig.timing().estimate, 500u) << "after stage " << stage;
    }
    // Every stage measured 0 ms, so the stored shares survive unchanged.
    EXPECT_EQ(rig.timing().barWeight, (BarWeights{0, 1, 2, 4, 80, 22, 2}));
    // writes[5] is the first BAR entry, after the five TIME entries, and it writes back the stored
    // 2.
    EXPECT_EQ(rig.settings.writes[5], "Settings/BAR2=2");

    // A reference frame count of 0 gives no scale: the estimate stays where it was.
    rig.settings.WriteInt("Settings", "FRAMES", 0);
    // Two jobs were queued, so the successful final report starts the second one under FRAMES 0.
    rig.Finish(0);  // starts the second job
    rig.Report(1, 0.0, 0);
    rig.Report(2, 0.0, 0);
    EXPECT_EQ(rig.timing().estimate, 500u);
}

TEST(ConversionDriver, RemainingTimeIsRedrawnOnlyWhenItChanges) {
    DriverRig rig(800);
    rig.QueueAndStart(1);
    rig.Report(1, 0.0, 0);  // the time field stays empty while stage 0 is shown
    EXPECT_EQ(rig.display.calls.back(), "stage 1");
    EXPECT_TRUE(rig.display.Saw("time "));
    rig.Report(2, 0.0, 0);
    rig.now += 200;
    rig.Report(2, 0.5, 400);  // 10.8 s: still 0:11
    rig.now += 400;
    rig.Report(2, 0.9, 700);  // 10.4 s: 0:10
    std::vector<std::string> times;
    for (const std::string& call : rig.display.calls) {
        if (call.rfind("time", 0) == 0) times.push_back(call);
    }
    EXPECT_EQ(times, (std::vector<std::string>{"time ", "time 0:11", "time 0:10"}));
}

TEST(ConversionDriver, SuccessSavesTheMidiFileAndStartsTheNextJob) {
    DriverRig rig(40);
    rig.QueueAndStart(2);
    rig.RunStages(kProfileLikeTimes);
    rig.display.calls.clear();
    rig.Finish(0);
    const std::string folder = rig.scratch.Folder();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "song1.mid"));
    // The list log holds SetCurrentRow(0) and SetConverting from the start, so entry 2 is the
    // first job's outcome.
    EXPECT_EQ(rig.list.log[2], "SetDone(" + folder + ", song1.mid)");
    // The final report's full bar and last lamp, then the settlement in its order.
    const std::vector<std::string> expected = {
        "stage 4",
        "bar 112",
        "stop timers",
        "stage 0",
        "stop playback",
        "beep",
        "names song2.wav / 073 Piccolo",
        "counts 1/2",
        "time ",
        "bar 0",
        "start song2.wav",
    };
    EXPECT_EQ(rig.display.calls, expected);
    ASSERT_EQ(rig.engine.starts.size(), 2u);
    EXPECT_EQ(rig.engine.starts[1].wavePath, folder + "song2.wav");
    // The second job has started, so the driver is still busy.
    EXPECT_TRUE(rig.driver.IsConverting());
}

TEST(ConversionDriver, FailureCodesBecomeTheJobsErrorTextAndWriteNoProfile) {
    // A fresh rig is built for each case. Codes 1 and 6 give the same text.
    const std::pair<int, int> cases[] = {
        {1, kStrCannotRead},
        {2, kStrNotWaveFile},
        {3, kStrUnsupportedWaveFormat},
        {4, kStrMemoryAllocationFailure},
        {5, kStrMemoryLockFailure},
        {6, kStrCannotRead},
        {7, kStrCannotCreateFrameBuffer},
        {8, kStrCannotCreateTempFiles},
    };
    for (const auto& [code, text] : cases) {
        DriverRig rig(800);
        rig.QueueAndStart(2);
        rig.RunStages(kProfileLikeTimes, 5);  // fails in stage 6
        rig.Finish(code);
        EXPECT_EQ(rig.list.log[2], "SetError(" + std::to_string(text) + ")") << code;
        EXPECT_TRUE(rig.settings.writes.empty()) << code;
        EXPECT_TRUE(rig.display.Saw("beep")) << code;
        EXPECT_EQ(rig.engine.starts.size(), 2u) << "a failure starts the next job";
        // Nothing is written to the scratch folder when the engine fails.
        EXPECT_TRUE(rig.scratch.Names().empty()) << code;
    }
}

TEST(ConversionDriver, StopReturnsTheJobToWaitingAndHaltsTheQueue) {
    DriverRig rig(800);
    rig.QueueAndStart(2);
    rig.RunStages(kProfileLikeTimes, 4);
    rig.engine.state = EngineState::Transforming;
    // Cancel stops the engine only while it reports a running state, so the state is set before
    // the call and reset to Idle before the final report.
    rig.driver.Cancel();
    EXPECT_EQ(rig.engine.stops, 1);
    rig.engine.state = EngineState::Idle;
    rig.Finish(9);
    EXPECT_EQ(rig.list.log.back(), "SetStopped");
    EXPECT_TRUE(rig.settings.writes.empty());
    // Code 9 after a cancel leaves the second job waiting instead of starting it.
    EXPECT_EQ(rig.engine.starts.size(), 1u);
    EXPECT_FALSE(rig.driver.IsConverting());
    EXPECT_TRUE(rig.display.Saw("beep"));
}

TEST(ConversionDriver, UnsavableFileFailsTheJobWithCannotSave) {
    DriverRig rig(40);
    // WhichFolder 0 sends the file to SaveFolder. Here that folder does not exist, and SoundDone 0
    // silences the beep.
    rig.settings.WriteInt("Option", "WhichFolder", 0);
    rig.settings.WriteText("Option", "SaveFolder", rig.scratch.Folder() + "missing/");
    rig.settings.WriteInt("Option", "SoundDone", 0);
    rig.QueueAndStart(1);
    rig.Finish(0);
    EXPECT_EQ(rig.list.log.back(), "SetError(" + std::to_string(kStrCannotSave) + ")");
    EXPECT_FALSE(rig.display.Saw("beep"));
    EXPECT_TRUE(rig.scratch.Names().empty());
}

TEST(ConversionDriver, ChosenFolderReceivesTheFile) {
    DriverRig rig(40);
    test::ScratchDir chosen;
    rig.settings.WriteInt("Option", "WhichFolder", 0);
    rig.settings.WriteText("Option", "SaveFolder", chosen.Folder());
    rig.QueueAndStart(1);
    rig.Finish(0);
    EXPECT_EQ(chosen.Names(), std::vector<std::string>{"song1.mid"});
    EXPECT_EQ(rig.list.log.back(), "SetDone(" + chosen.Folder() + ", song1.mid)");
}

TEST(ConversionDriver, UnknownCodeLeavesTheJobAlone) {
    DriverRig rig(40);
    rig.QueueAndStart(1);
    // Code 42 matches no known outcome, so the job keeps its converting state, yet the driver
    // counts itself idle.
    rig.Finish(42);
    EXPECT_EQ(rig.list.log.back(), "SetConverting");
    EXPECT_FALSE(rig.driver.IsConverting());
}

TEST(ConversionDriver, StartHandsTheJobsEngineOptions) {
    DriverRig rig(40);
    rig.settings.WriteInt("Option", "Normalize", 0);
    MidiOptions options;
    options.OnsetDetection = 2;
    options.BrightnessGain = 5;
    rig.QueueAndStart(1, options);
    ASSERT_EQ(rig.engine.starts.size(), 1u);
    const EngineStartOptions& call = rig.engine.starts[0];
    EXPECT_EQ(call.wavePath, rig.scratch.Folder() + "song1.wav");
    EXPECT_FALSE(call.normalise);
    // OnsetDetection 2 sets both onset flags on the engine call.
    EXPECT_TRUE(call.everyTransitionOnsets);
    EXPECT_TRUE(call.transitionOnsets);
    EXPECT_EQ(call.brightnessGain, 5);
    EXPECT_EQ(rig.list.log, (std::vector<std::string>{"SetCurrentRow(0)", "SetConverting"}));
    // A job is already running, so no second one starts.
    EXPECT_FALSE(rig.driver.StartNextJob()) << "one job at a time";
}

TEST(ConversionDriver, ShowNextJobFallsBackToTheDefaultOptions) {
    DriverRig rig;
    // With an empty queue the name field is blank and the default instrument is shown.
    rig.driver.ShowNextJob();
    EXPECT_EQ(rig.display.calls.back(), "names  / 073 Piccolo");
    rig.list.AddWaiting("/w/", "a.wav");
    rig.driver.ShowNextJob();
    EXPECT_EQ(rig.display.calls.back(), "names a.wav / 073 Piccolo");
}

}  // namespace
}  // namespace pitchloom
