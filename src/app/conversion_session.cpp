#include "app/conversion_session.h"

#include <QEventLoop>

#include "app/engine_bridge.h"
#include "app/main_view.h"
#include "joblist/conversion_list_model.h"

namespace pitchloom {

ConversionSession::ConversionSession(ConversionListModel& list, SettingsStore& settings,
                                     MainView& view, QObject* parent, MultimediaClock clock)
    : QObject(parent), m_list(list), m_view(view), m_engine(CreateConversionEngine()) {
    m_driver =
        std::make_unique<ConversionDriver>(*m_engine, m_list, settings, m_view, std::move(clock));
    m_driver->SetEngineBridge(MakeBlockingBridge(this, this));
    connect(&m_list, &ConversionListModel::jobsChanged, this,
            &ConversionSession::ShowNextJobAndCounts);
    ShowNextJobAndCounts();
}

ConversionSession::~ConversionSession() { Shutdown(); }

void ConversionSession::ShowNextJobAndCounts() {
    if (!m_driver) return;
    m_driver->ShowNextJob();
    m_driver->ShowCounts();
}

void ConversionSession::StartOrPause() {
    if (!m_driver) return;
    m_driver->StartOrPause();
    emit stateChanged();
}

void ConversionSession::Cancel() {
    if (!m_driver) return;
    m_driver->Cancel();
}

bool ConversionSession::IsConverting() const { return m_driver && m_driver->IsConverting(); }

bool ConversionSession::IsRunning() const {
    return m_engine && m_engine->GetState() != EngineState::Idle;
}

bool ConversionSession::IsPaused() const { return m_engine && m_engine->IsPaused() != 0; }

void ConversionSession::Shutdown() {
    if (!m_driver) return;
    // A job that finishes as the stop arrives may start the next one from its final report, so
    // every run is stopped until none is converting. The worker's reports wait for this thread,
    // hence the loop handles them instead of blocking.
    while (m_driver->IsConverting()) {
        m_engine->Stop();
        QEventLoop loop;
        connect(this, &ConversionSession::reportHandled, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_view.StopTimers();
    m_view.StopPlayback();
    m_driver.reset();
    m_engine.reset();  // joins the worker, which has made its final report
}

}  // namespace pitchloom
