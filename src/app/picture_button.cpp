#include "app/picture_button.h"

#include <QPainter>

namespace pitchloom {

PictureButton::PictureButton(Skin& skin, ViewElement element, QWidget* parent)
    : SkinButton(parent), m_skin(skin), m_element(element) {
    setGeometry(ElementRect(element));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinImage PictureButton::shownImage() const {
    if (isPressed()) return pointerInside() ? SkinImage::Lit : SkinImage::Normal;
    return pointerInside() ? SkinImage::Hover : SkinImage::Normal;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The key's own rectangle of the face, drawn at its place in the key's coordinates.
    painter.translate(-pos());
    m_skin.Draw(painter, ElementRect(m_element), shownImage());
}

}  // namespace pitchloom
