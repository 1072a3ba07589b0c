// A whole queue converted without a window: wave files added to the list model, driven job after
// job through the real engine, each report handed to the driver on this thread while the engine's
// worker waits, as the desktop program's blocking hand-over does.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

#include "conversion/conversion_driver.h"
#include "conversion/driver_fakes.h"
#include "engine/conversion_engine.h"
#include "job/settings_keys.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"
#include "support/qt_test_app.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

struct EngineReport {
    EngineState state;
    double fraction;
    int count;
    EngineError error;
};

// Hands each report from the worker to the test's thread and holds the worker until it has been
// handled. The shared state outlives every worker that still holds the callback.
class BlockingHandOver {
  public:
    EngineCallback Callback() {
        return [state = m_state](EngineState s, double fraction, int count, EngineError error) {
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return !state->pending; });
            state->report = {s, fraction, count, error};
            state->pending = true;
            const long long mine = ++state->posted;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->handled >= mine; });
        };
    }

    // The next report, or none after the timeout.
    std::optional<EngineReport> Next(std::chrono::seconds timeout) {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->changed.wait_for(lock, timeout, [&] { return m_state->pending; })) {
            return std::nullopt;
        }
        return m_state->report;
    }

    // Lets the worker of the last report go on.
    void Release() {
        std::lock_guard lock(m_state->mutex);
        m_state->pending = false;
        ++m_state->handled;
        m_state->changed.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        EngineReport report{};
        bool pending = false;
        long long posted = 0;
        long long handled = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

bool StartsWithMidiHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in && std::string(magic, 4) == "MThd";
}

TEST(ConversionQueue, ThreeFilesOneBrokenRunHeadlessToTheirEnds) {
    test::QtTestApp app;
    test::ScratchDir scratch;
    constexpr double kSeconds = 0.5;
    test::WriteWave(scratch / "first.wav", test::HarmonicTone(220.0, kSeconds));
    test::WriteFile(scratch / "broken.wav", "this is text, not RIFF data");
    test::WriteWave(scratch / "third.WAV", test::HarmonicTone(330.0, kSeconds));
    const std::string folder = scratch.path().string() + "/";

    QtSettingsStore settings(QString::fromStdString((scratch / "settings.ini").string()));
    settings.Write(settings::kPlayWave, 0);
    ConversionListModel list(settings);
    test::RecordingDisplay display;
    BlockingHandOver handOver;
    ConversionEnginePtr engine(CreateConversionEngine());
    ASSERT_NE(engine, nullptr);
    ConversionDriver driver(*engine, list, settings, display);
    driver.SetEngineBridge(handOver.Callback());
    QObject::connect(&list, &ConversionListModel::jobsChanged, [&] {
        driver.ShowNextJob();
        driver.ShowCounts();
    });

    const QString qFolder = QString::fromStdString(folder);
    ASSERT_EQ(
        list.AddWaveFiles({qFolder + "first.wav", qFolder + "broken.wav", qFolder + "third.WAV"}),
        3);
    EXPECT_EQ(display.calls.back(), "counts 0/3");
    driver.StartOrPause();
    ASSERT_TRUE(driver.IsConverting());

    int finalReports = 0;
    while (driver.IsConverting()) {
        const std::optional<EngineReport> report = handOver.Next(std::chrono::seconds(60));
        ASSERT_TRUE(report.has_value()) << "the engine stopped reporting";
        driver.HandleReport(report->state, report->fraction, report->count, report->error);
        finalReports += report->state == EngineState::Idle ? 1 : 0;
        handOver.Release();
    }
    engine.reset();  // waits for the last worker

    EXPECT_EQ(finalReports, 3);
    using M = ConversionListModel;
    ASSERT_EQ(list.CountAll(), 3);
    EXPECT_EQ(list.Status(0), M::RowStatus::Done);
    EXPECT_EQ(list.Status(1), M::RowStatus::Failed);
    EXPECT_EQ(list.Status(2), M::RowStatus::Done);
    EXPECT_EQ(list.Text(1, M::kStatusColumn), "This is not a wave file");
    EXPECT_EQ(list.Image(1, M::kStatusColumn), M::kFailedImage);
    EXPECT_EQ(list.Text(0, M::kMidiFileColumn), "first.mid");
    EXPECT_EQ(list.Text(2, M::kMidiFileColumn), "third.mid");
    EXPECT_EQ(list.Text(2, M::kMidiFilePathColumn), qFolder);
    EXPECT_TRUE(StartsWithMidiHeader(scratch / "first.mid"));
    EXPECT_TRUE(StartsWithMidiHeader(scratch / "third.mid"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "broken.mid"));
    EXPECT_EQ(list.CountDone(), 2);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.runState(), M::kRunIdle);

    // The profile of the last complete job, and the shares learned from it.
    const int frames = static_cast<int>(kSeconds * 44100) / 512;
    EXPECT_EQ(settings.Read(settings::kFrames), frames);
    int learnedShare = 0;
    for (int i = 0; i < settings::kTimedStageCount; ++i) {
        EXPECT_EQ(static_cast<std::uint32_t>(settings.Read(settings::kStageTime[i])),
                  driver.Timing().measured[i + 2]);
        learnedShare += settings.Read(settings::kBarWeight[i]);
    }
    EXPECT_NEAR(learnedShare, 110, 3);  // each of the five shares rounded

    // The view's last word: stage lamps off, counts, the idle job of the default options.
    EXPECT_EQ(display.shownStage, 0);
    EXPECT_EQ(display.bar, 0);
    EXPECT_EQ(display.time, "");
    EXPECT_TRUE(display.Saw("counts 2/3"));
    EXPECT_EQ(display.calls.back(), "bar 0");
    int beeps = 0;
    for (const std::string& call : display.calls) beeps += call == "beep" ? 1 : 0;
    EXPECT_EQ(beeps, 3);
}

}  // namespace
}  // namespace pitchloom
