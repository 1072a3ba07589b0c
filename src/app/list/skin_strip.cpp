/*
 * A fixed-height widget that stretches across the window and paints the top or bottom strip from
 * the skin, chosen once by the kind passed to its constructor.
 */
#include "app/list/skin_strip.h"

#include <QPainter>

#include "app/list/list_skin.h"

namespace pitchloom {

SkinStrip::SkinStrip(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    // The fixed heights come from the skin, 18 pixels for the top strip and 52 for the bottom, so
    // the bottom panel's fixed drawing fits.
    setFixedHeight(kind == kTop ? list_skin::kTopStripHeight : list_skin::kBottomStripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SkinStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_kind == kTop) {
        list_skin::DrawTopStrip(painter, rect());
    } else {
        list_skin::DrawBottomStrip(painter, rect());
    }
}

}  // namespace pitchloom
