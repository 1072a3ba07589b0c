// HeldButtonRepeat: the repeat of a held picture button (Move Up, Move Down).
//
// A press steps once at once; the step repeats 500 ms later and then every 250 ms for as long as
// the button stays held with the pointer on it. Dragging off the button stops the repeat, coming
// back onto it re-arms the 250 ms step, and releasing ends it.
#pragma once

#include <functional>
#include <memory>

#include "app/list/one_shot_timer.h"

namespace pitchloom {

class HeldButtonRepeat {
  public:
    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 250;

    explicit HeldButtonRepeat(std::unique_ptr<OneShotTimer> timer);

    void Press(std::function<void()> step);
    void DragOff();
    void DragOn();
    void Release();

    bool IsHeld() const { return static_cast<bool>(m_step); }

  private:
    void Expired();

    std::unique_ptr<OneShotTimer> m_timer;
    std::function<void()> m_step;  // empty while no button is held
};

}  // namespace pitchloom
