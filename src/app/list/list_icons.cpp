/*
 * Draws the list's seven 16 x 16 images with QPainter in logical coordinates and hands them out
 * either as pixmaps or as cached icons. ListImagePixmap picks a drawing function by image number
 * from a table whose order a static_assert ties to the model's image constants. It sizes a
 * transparent pixmap to the device pixel ratio and lets that function paint into it. ListImageIcon
 * builds each icon once from the ratio 1 and ratio 2 pixmaps. The two file images share DrawSheet,
 * and the five status images share DrawBadge, which leaves a white pen and brush set for the sign
 * drawn after it.
 */
#include "app/list/list_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "joblist/conversion_list_model.h"

namespace pitchloom {

namespace {

using Model = ConversionListModel;

// A sheet of paper with a folded corner, the shape both file images share.
void DrawSheet(QPainter& p, const QColor& edge, const QColor& fill) {
    // Half-pixel coordinates put the 1-pixel outline on pixel centres, so at ratio 1 it covers
    // single pixel rows and columns instead of blurring across two. The top right corner is cut
    // off from (10.5, 0.5) to (13.5, 3.5).
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPath(sheet);
    // These two lines mark the fold inside the cut corner, drawn with the same pen after the
    // outline.
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
}

void DrawWave(QPainter& p) {
    DrawSheet(p, QColor(0x2d, 0x6a, 0x73), QColor(0xe6, 0xf6, 0xf4));
    QPainterPath wave;
    // The loop makes 19 points from x 3.5 to 12.5 in half-pixel steps, following a sine that
    // shrinks around y 9; at i = 2 the offset is 3.6 * sin(1.4) * exp(-0.1), about 3.21, so y is
    // about 5.79.
    for (int i = 0; i <= 18; ++i) {
        const double x = 3.5 + i * 0.5;
        const double y = 9.0 - 3.6 * std::sin(i * 0.7) * std::exp(-0.05 * i);
        if (i == 0) {
            wave.moveTo(x, y);
        } else {
            wave.lineTo(x, y);
        }
    }
    p.setPen(QPen(QColor(0x12, 0x8a, 0x7c), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The wave is an open path, and drawPath would fill it as if it were closed, so the sheet's
    // brush is cleared first.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void DrawMidi(QPainter& p) {
    DrawSheet(p, QColor(0x4b, 0x3f, 0x86), QColor(0xef, 0xec, 0xfb));
    const QColor ink(0x4b, 0x3f, 0x86);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // An eighth note: head, stem and flag.
    p.save();
    p.translate(6.6, 12.0);
    p.rotate(-20);
    p.drawEllipse(QRectF(-2.1, -1.5, 4.2, 3.0));
    p.restore();
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(8.3, 11.6), QPointF(8.3, 4.2));
    p.drawLine(QPointF(8.3, 4.4), QPointF(11.0, 6.6));
}

// A round badge with a white sign on it, one colour per status.
void DrawBadge(QPainter& p, const QColor& colour) {
    // The gradient is centred up and left of the badge's middle, so the lighter colour sits there,
    // like a highlight.
    QRadialGradient shade(QPointF(6, 5), 9);
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(shade);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    // The white pen and brush are left set for the caller's sign: waiting and done clear the brush
    // to stroke, converting and paused clear the pen to fill, and failed strokes with both as set.
    p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
}

void DrawWaiting(QPainter& p) {
    DrawBadge(p, QColor(0x8a, 0x8f, 0x9c));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.6));
}

void DrawConverting(QPainter& p) {
    DrawBadge(p, QColor(0x2b, 0x6c, 0xd4));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(12, 8), QPointF(6, 12)}));
}

void DrawDone(QPainter& p) {
    DrawBadge(p, QColor(0x2e, 0x9a, 0x48));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4.5, 8.3), QPointF(7, 10.8), QPointF(11.6, 5.2)}));
}

void DrawFailed(QPainter& p) {
    DrawBadge(p, QColor(0xd2, 0x36, 0x2e));
    p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    p.drawLine(QPointF(5.2, 10.8), QPointF(10.8, 5.2));
}

void DrawPaused(QPainter& p) {
    DrawBadge(p, QColor(0xe0, 0x96, 0x1c));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(5, 4.5, 2.2, 7));
    p.drawRect(QRectF(8.8, 4.5, 2.2, 7));
}

}  // namespace

QPixmap ListImagePixmap(int image, qreal ratio) {
    using Draw = void (*)(QPainter&);
    // The table is indexed by image number, so its order must match the model's numbers; the
    // static_assert stops the build if they drift apart.
    static constexpr std::array<Draw, kListImageCount> kDraw = {
        DrawWave, DrawMidi, DrawWaiting, DrawConverting, DrawDone, DrawFailed, DrawPaused};
    static_assert(Model::kWaveImage == 0 && Model::kMidiImage == 1 && Model::kWaitingImage == 2 &&
                  Model::kConvertingImage == 3 && Model::kDoneImage == 4 &&
                  Model::kFailedImage == 5 && Model::kPausedImage == 6);
    if (image < 0 || image >= kListImageCount) {
        return QPixmap();
    }
    // At ratio 1.5 the pixmap is lround(24.0) = 24 device pixels; the device pixel ratio keeps the
    // painter working in 16 logical units, so no drawing function scales anything.
    const int pixels = static_cast<int>(std::lround(kListImageSize * ratio));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    kDraw[image](painter);
    return pixmap;
}

QIcon ListImageIcon(int image) {
    // The array is static, shared by every call, and a null icon marks an image not built yet.
    static std::array<QIcon, kListImageCount> icons;
    if (image < 0 || image >= kListImageCount) {
        return QIcon();
    }
    QIcon& icon = icons[image];
    if (icon.isNull()) {
        // The 16-pixel and 32-pixel pixmaps let QIcon pick the one that matches the screen's
        // ratio.
        icon.addPixmap(ListImagePixmap(image, 1));
        icon.addPixmap(ListImagePixmap(image, 2));
    }
    return icon;
}

}  // namespace pitchloom
