#include "app/picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace pitchloom {

PictureButton::PictureButton(Skin& skin, ViewElement element, QWidget* parent)
    : QWidget(parent), m_skin(skin), m_element(element) {
    setGeometry(ElementRect(element));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinImage PictureButton::shownImage() const {
    if (m_pressed) return m_pointerInside ? SkinImage::Lit : SkinImage::Normal;
    return m_pointerInside ? SkinImage::Hover : SkinImage::Normal;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The key's own rectangle of the face, drawn at its place in the key's coordinates.
    painter.translate(-pos());
    m_skin.Draw(painter, ElementRect(m_element), shownImage());
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();  // a right click opens the view's menu
        return;
    }
    m_pressed = true;
    m_pointerInside = true;
    update();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    SetPointerInside(rect().contains(event->position().toPoint()));
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    m_pointerInside = inside;
    update();
    if (inside) emit clicked();
}

void PictureButton::enterEvent(QEnterEvent*) { SetPointerInside(true); }

void PictureButton::leaveEvent(QEvent*) { SetPointerInside(false); }

void PictureButton::SetPointerInside(bool inside) {
    if (inside == m_pointerInside) return;
    m_pointerInside = inside;
    update();
}

}  // namespace pitchloom
