// ConversionSession: the engine and the conversion driver of the main view, and the way out.
//
// It owns the one engine and the driver that feeds the list's jobs through it, bridges the
// engine's reports to the driver on the user-interface thread, and offers the conversion commands
// (start or pause, cancel) with the states that enable them. Shutdown while a job runs stops the
// engine and keeps handling its reports until its worker has made its last one, so the worker is
// never left waiting on a thread that no longer listens; only then is the engine destroyed.
#pragma once

#include <QObject>
#include <memory>
#include <tuple>

#include "conversion/conversion_driver.h"
#include "engine/conversion_engine.h"

namespace pitchloom {

class ConversionListModel;
class MainView;

class ConversionSession final : public QObject {
    Q_OBJECT

  public:
    ConversionSession(ConversionListModel& list, SettingsStore& settings, MainView& view,
                      QObject* parent = nullptr, MultimediaClock clock = MultimediaTime);
    ~ConversionSession() override;

    // The Start/Pause command.
    void StartOrPause();
    // The Cancel command: stops the running job, which then goes back to waiting.
    void Cancel();
    // Stops a running job and waits for its worker to end (handling its reports meanwhile), then
    // destroys the engine. The session does nothing more afterwards.
    void Shutdown();

    bool IsConverting() const;
    // Whether the engine runs a job (what enables Cancel).
    bool IsRunning() const;
    bool IsPaused() const;
    ConversionDriver* driver() const { return m_driver.get(); }
    // Shows the next waiting job's names (unless one converts) and the counts.
    void ShowNextJobAndCounts();

    // One engine report on the user-interface thread.
    template <typename... Report>
    void operator()(Report... report);

  signals:
    // A report was handled; `runEnded` after the final report of a run.
    void reportHandled();
    void runEnded();
    // Converting, paused or idle changed: the commands' states may have changed.
    void stateChanged();

  private:
    ConversionListModel& m_list;
    MainView& m_view;
    ConversionEnginePtr m_engine;
    std::unique_ptr<ConversionDriver> m_driver;
};

template <typename... Report>
void ConversionSession::operator()(Report... report) {
    if (!m_driver) return;
    m_driver->HandleReport(report...);
    emit reportHandled();
    const auto state = std::get<0>(std::make_tuple(report...));
    if (static_cast<int>(state) == static_cast<int>(EngineState::Idle)) {
        emit runEnded();
        emit stateChanged();
    }
}

}  // namespace pitchloom
