#include "app/skin_button.h"

#include <QMouseEvent>

namespace pitchloom {

SkinButton::SkinButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void SkinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();  // a right click belongs to the window's menu
        return;
    }
    m_pressed = true;
    m_pointerInside = true;
    update();
    emit pressed();
}

void SkinButton::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (inside == m_pointerInside) return;
    SetPointerInside(inside);
    if (!m_pressed) return;
    if (inside) {
        emit draggedOn();
    } else {
        emit draggedOff();
    }
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    m_pointerInside = inside;
    update();
    emit released(inside);
    if (inside) emit clicked();
}

// While the button is held, only moves decide whether the pointer is on it, so that a drag off and
// back on is reported once each way.
void SkinButton::enterEvent(QEnterEvent*) {
    if (!m_pressed) SetPointerInside(true);
}

void SkinButton::leaveEvent(QEvent*) {
    if (!m_pressed) SetPointerInside(false);
}

void SkinButton::SetPointerInside(bool inside) {
    if (inside == m_pointerInside) return;
    m_pointerInside = inside;
    update();
}

}  // namespace pitchloom
