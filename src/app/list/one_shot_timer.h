// OneShotTimer: a timer that, once started, calls its callback once after the given time.
//
// The held Move Up / Move Down buttons repeat through it. The program uses QtOneShotTimer, a
// single-shot QTimer on the user-interface thread, so the callback runs where the list operations
// belong; tests put in a timer they fire themselves.
#pragma once

#include <QTimer>
#include <functional>

namespace pitchloom {

class OneShotTimer {
  public:
    virtual ~OneShotTimer() = default;

    // Arms the timer, replacing any armed expiry.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    void SetCallback(std::function<void()> callback) { m_callback = std::move(callback); }

  protected:
    void Expire() {
        if (m_callback) {
            m_callback();
        }
    }

  private:
    std::function<void()> m_callback;
};

class QtOneShotTimer final : public OneShotTimer {
  public:
    QtOneShotTimer() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Expire(); });
    }

    void Start(int milliseconds) override { m_timer.start(milliseconds); }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

  private:
    QTimer m_timer;
};

}  // namespace pitchloom
