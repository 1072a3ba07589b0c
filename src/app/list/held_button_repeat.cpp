/*
 * Turns a held button into repeated steps: Press runs the step at once and arms the one-shot
 * timer, and each expiry runs it again and rearms the shorter interval while a step is still
 * stored.
 */
#include "app/list/held_button_repeat.h"

namespace pitchloom {

HeldButtonRepeat::HeldButtonRepeat(std::unique_ptr<OneShotTimer> timer)
    : m_timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>()) {
    m_timer->SetCallback([this] { Expired(); });
}

void HeldButtonRepeat::Press(std::function<void()> step) {
    m_step = std::move(step);
    m_step();
    // The step may have released the button (a modal message, a closed window).
    if (m_step) {
        m_timer->Start(kFirstRepeatMs);
    }
}

void HeldButtonRepeat::DragOff() { m_timer->Stop(); }

void HeldButtonRepeat::DragOn() {
    if (m_step) {
        m_timer->Start(kRepeatMs);
    }
}

void HeldButtonRepeat::Release() {
    m_timer->Stop();
    m_step = nullptr;
}

void HeldButtonRepeat::Expired() {
    if (!m_step) {
        return;
    }
    m_step();
    if (m_step) {
        m_timer->Start(kRepeatMs);
    }
}

}  // namespace pitchloom
