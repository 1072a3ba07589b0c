/*
 * Paints a list-strip button from the skin, choosing the pressed look while it is held, the lit
 * look while the pointer is inside and the normal look otherwise.
 */
#include "app/list/list_picture_button.h"

#include <QPainter>

namespace pitchloom {

ListPictureButton::ListPictureButton(list_skin::Glyph glyph, const QString& toolTip,
                                     QWidget* parent)
    : SkinButton(parent), m_glyph(glyph) {
    setToolTip(toolTip);
    setFocusPolicy(Qt::NoFocus);
}

void ListPictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // isDown is tested first, so a held button with the pointer on it shows pressed rather than
    // lit.
    const list_skin::ButtonLook look = isDown()          ? list_skin::ButtonLook::Pressed
                                       : pointerInside() ? list_skin::ButtonLook::Lit
                                                         : list_skin::ButtonLook::Normal;
    list_skin::DrawButton(painter, rect(), m_glyph, look);
}

}  // namespace pitchloom
