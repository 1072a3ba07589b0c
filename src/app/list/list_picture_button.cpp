#include "app/list/list_picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace pitchloom {

ListPictureButton::ListPictureButton(list_skin::Glyph glyph, const QString& toolTip,
                                     QWidget* parent)
    : QWidget(parent), m_glyph(glyph) {
    setToolTip(toolTip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void ListPictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const list_skin::ButtonLook look = isDown()  ? list_skin::ButtonLook::Pressed
                                       : m_hover ? list_skin::ButtonLook::Lit
                                                 : list_skin::ButtonLook::Normal;
    list_skin::DrawButton(painter, rect(), m_glyph, look);
}

void ListPictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_down = true;
    m_inside = true;
    update();
    emit pressed();
}

void ListPictureButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_down) {
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (inside == m_inside) {
        return;
    }
    m_inside = inside;
    update();
    if (inside) {
        emit draggedOn();
    } else {
        emit draggedOff();
    }
}

void ListPictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_down) {
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    m_down = false;
    m_inside = false;
    update();
    emit released(inside);
}

void ListPictureButton::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void ListPictureButton::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}

}  // namespace pitchloom
