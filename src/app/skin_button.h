// SkinButton: what every skinned button of the program shares, the main view's keys and the list
// window's bottom buttons alike. The pointer becomes a hand over it.
//
// Press, drag-off, drag-on and release are decided here: a press holds the button, moving off it
// while held shows it released (and back on shows it held again), and letting go runs `clicked`
// only when the pointer is still on it. How the button looks in each state is its subclass's.
#pragma once

#include <QWidget>

namespace pitchloom {

class SkinButton : public QWidget {
    Q_OBJECT

  public:
    explicit SkinButton(QWidget* parent);

    // Whether the left button went down on this button and has not been released yet.
    bool isPressed() const { return m_pressed; }
    // Whether the pointer is over the button.
    bool pointerInside() const { return m_pointerInside; }
    // Held with the pointer on it: the look of a button being pushed.
    bool isDown() const { return m_pressed && m_pointerInside; }

  signals:
    void pressed();
    // The pointer left the button while it was held, or came back onto it.
    void draggedOff();
    void draggedOn();
    // The button was let go; `inside` tells whether the pointer was on it.
    void released(bool inside);
    // Let go with the pointer on it.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void SetPointerInside(bool inside);

    bool m_pressed = false;
    bool m_pointerInside = false;
};

}  // namespace pitchloom
