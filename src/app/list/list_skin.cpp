/*
 * Paints the list window's skin in logical pixels. Both strips share one top-to-bottom gradient
 * fill, and DrawButton draws a rounded face in one of three looks, then its glyph on top. The
 * helpers in the anonymous namespace use the pen and brush the caller set, except DrawCross, which
 * sets its own pen. DrawTopStrip, DrawBottomStrip and DrawButton each turn on antialiasing and
 * change the pen and brush, and they leave these settings on the painter afterwards.
 */
#include "app/list/list_skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pitchloom::list_skin {

namespace {

// The skin's colours, shared with the main window's dark blue face.
const QColor kStripTop(0x3c, 0x48, 0x78);
const QColor kStripBottom(0x23, 0x2b, 0x4d);
const QColor kStripEdge(0x12, 0x16, 0x2a);
const QColor kHighlight(0x8e, 0x9c, 0xd0);
const QColor kGlyph(0xe8, 0xec, 0xf8);
const QColor kGlyphLit(0xff, 0xe0, 0x8a);
const QColor kFaceNormal(0x34, 0x3f, 0x6c);
const QColor kFaceLit(0x45, 0x52, 0x88);
const QColor kFacePressed(0x1c, 0x23, 0x40);

void FillStrip(QPainter& painter, const QRect& rect) {
    // The gradient runs from the rect's top edge to its bottom edge, so it stretches with whatever
    // height the strip has.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, kStripTop);
    gradient.setColorAt(1, kStripBottom);
    painter.fillRect(rect, gradient);
}

void DrawArrow(QPainter& painter, const QRectF& box, bool up) {
    const qreal cx = box.center().x();
    // The sizes are fractions of the box. For a 24 x 24 box at the origin: cx = 12, w = 8.64, top
    // = 7.2 and bottom = 16.8, so an up arrow's tip is at (12, 7.2) and its base is at y 15.84.
    const qreal w = box.width() * 0.36;
    const qreal top = box.top() + box.height() * 0.3;
    const qreal bottom = box.bottom() - box.height() * 0.3;
    QPolygonF head;
    if (up) {
        head << QPointF(cx, top) << QPointF(cx + w, top + w) << QPointF(cx - w, top + w);
    } else {
        head << QPointF(cx, bottom) << QPointF(cx + w, bottom - w) << QPointF(cx - w, bottom - w);
    }
    painter.drawPolygon(head);
    const qreal shaft = w * 0.45;
    // The shaft reaches 0.5 into the head, so no seam shows between them. In the 24-pixel example
    // the up shaft starts at 15.34 and is 1.46 tall, ending exactly at bottom, 16.8.
    painter.drawRect(up ? QRectF(cx - shaft / 2, top + w - 0.5, shaft, bottom - top - w + 0.5)
                        : QRectF(cx - shaft / 2, top, shaft, bottom - top - w + 0.5));
}

void DrawFolder(QPainter& painter, const QRectF& box) {
    // The folder body is inset 4 pixels on each side and starts 36% down the box, taking 34% of
    // its height.
    const QRectF body(box.left() + 4, box.top() + box.height() * 0.36, box.width() - 8,
                      box.height() * 0.34);
    QPainterPath path;
    // The tab rises 3 pixels above the body's top-left corner, runs along the first 40% of the
    // width and slopes down to meet the body at 50%.
    path.moveTo(body.left(), body.top());
    path.lineTo(body.left(), body.top() - 3);
    path.lineTo(body.left() + body.width() * 0.4, body.top() - 3);
    path.lineTo(body.left() + body.width() * 0.5, body.top());
    path.closeSubpath();
    painter.drawPath(path);
    painter.drawRoundedRect(body, 1.5, 1.5);
}

void DrawCross(QPainter& painter, const QRectF& box, const QColor& colour) {
    const QPointF c = box.center();
    const qreal r = box.width() * 0.26;
    // DrawCross sets its own 2.6-wide round-capped pen because the caller left the pen off; each
    // arm reaches 26% of the width out from the centre.
    painter.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

}  // namespace

void DrawTopStrip(QPainter& painter, const QRect& rect) {
    FillStrip(painter, rect);
    painter.setPen(kHighlight);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(kStripEdge);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // A row of small rivets, as on the main window's face.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHighlight);
    // Rivets are placed every 24 pixels, starting 8 pixels in and stopping before right() - 4. For
    // a strip from 0 to 99 they fall at x 8, 32, 56 and 80, since 104 is not below 95.
    for (int x = rect.left() + 8; x < rect.right() - 4; x += 24) {
        painter.drawEllipse(QPointF(x + 0.5, rect.center().y() + 0.5), 1.4, 1.4);
    }
}

void DrawBottomStrip(QPainter& painter, const QRect& rect) {
    FillStrip(painter, rect);
    painter.setPen(kHighlight);
    painter.drawLine(rect.topLeft(), rect.topRight());
    // The recessed panel the buttons sit in.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kStripEdge, 1));
    painter.setBrush(kStripBottom.darker(115));
    // The panel has a fixed position and size, whatever the strip's width; at the 52-pixel strip
    // height it spans from 3.5 to 42.5 below the strip's top.
    painter.drawRoundedRect(QRectF(rect.left() + 24.5, rect.top() + 3.5, 128, 39), 5, 5);
}

void DrawButton(QPainter& painter, const QRect& rect, Glyph glyph, ButtonLook look) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = look == ButtonLook::Pressed ? kFacePressed
                        : look == ButtonLook::Lit   ? kFaceLit
                                                    : kFaceNormal;
    // Shrinking the box by half a pixel on each side puts the 1-pixel border on pixel centres
    // inside the widget.
    QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(look == ButtonLook::Pressed ? kStripEdge : kHighlight, 1));
    painter.setBrush(face);
    painter.drawRoundedRect(box, 4, 4);
    if (look == ButtonLook::Pressed) {
        // Only the glyph shifts right and down, not the face, so a pressed button reads as pushed
        // in.
        box.translate(0.75, 1);
    }
    const QColor ink = look == ButtonLook::Lit ? kGlyphLit : kGlyph;
    // The fill-only default serves the arrows, and the cross sets its own pen; the folder is
    // outlined, so it swaps to a pen and no brush.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    switch (glyph) {
        case Glyph::Open:
            painter.setPen(QPen(ink, 1.2));
            painter.setBrush(Qt::NoBrush);
            DrawFolder(painter, box);
            break;
        case Glyph::Remove:
            DrawCross(painter, box, ink);
            break;
        case Glyph::MoveDown:
            DrawArrow(painter, box, false);
            break;
        case Glyph::MoveUp:
            DrawArrow(painter, box, true);
            break;
    }
}

}  // namespace pitchloom::list_skin
