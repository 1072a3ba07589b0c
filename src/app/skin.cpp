/*
 * Paints the main window's face entirely in code and caches the results as pixmaps. Skin::Image
 * draws a full face for one SkinImage and device pixel ratio into a pixmap on first request and
 * keeps it. Skin::Draw then copies just the requested rectangle, so callers can repaint single
 * parts from different images, such as lit lamps, hovered keys or an animation frame. DrawFace
 * fixes the painting order from the panel up to the keys, since later shapes cover earlier ones.
 * Lamps, bar, icon and keys take their places from ElementRect; the brand, grille and read-out
 * window use fixed coordinates on the kViewSize face.
 */
#include "app/skin.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace pitchloom {

namespace {

// The face's palette: a warm light panel, a cream read-out window, amber lamps and bar.
const QColor kPanelTop(0xF5, 0xF2, 0xEB);
const QColor kPanelBottom(0xD9, 0xD3, 0xC6);
const QColor kPanelEdge(0xA8, 0xA0, 0x90);
const QColor kInk(0x3A, 0x37, 0x42);
const QColor kSoftInk(0x8E, 0x88, 0x7B);
const QColor kWindowFill(0xFA, 0xF8, 0xEF);
const QColor kWindowEdge(0x9C, 0x96, 0x88);
const QColor kLampOff(0xC4, 0xBE, 0xB1);
const QColor kLampOn(0xF0, 0x8A, 0x24);
const QColor kLampGlow(0xFF, 0xC0, 0x66);
const QColor kLitLabel(0x60, 0x30, 0x30);
const QColor kAccentLight(0xF7, 0xC0, 0x6A);
const QColor kAccentDark(0xDC, 0x6E, 0x1E);
const QColor kGroove(0xE3, 0xDE, 0xD1);

// The read-out window that holds the lamps, the texts and the bar.
const QRectF kReadOutWindow(32.5, 72.5, 251, 75);

// Labels of stage lamps 1 to 4: the wave is read, scanned for its spectra, its notes are found,
// and the MIDI file is written.
constexpr const char* kStageLabels[kStageCount] = {"", "READ", "SCAN", "NOTES", "MIDI"};

// How a key is drawn; DrawFace picks one look for all keys of an image.
enum class ButtonLook { Normal, Hover, Pressed };

// The pixel size is truncated to int, so 7.5 would become 7. Letter spacing of 104% widens the
// small capitals slightly.
QFont LabelFont(qreal pixels, int weight = QFont::Bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(pixels));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    return font;
}

// Uses width and height rather than QRect::right() and bottom(), which lie one pixel inside the
// edge, so the float rect covers the same area.
QRectF Inner(const QRect& r) { return QRectF(r.left(), r.top(), r.width(), r.height()); }

void DrawPanel(QPainter& p) {
    // The lines below use fixed x 0 to 309 and y 207.5. Half-pixel offsets put each 1-pixel line
    // on pixel centres, so antialiasing keeps it sharp.
    const QRectF face(0, 0, kViewSize.width(), kViewSize.height());
    QLinearGradient body(0, 0, 0, face.height());
    body.setColorAt(0.0, kPanelTop);
    body.setColorAt(1.0, kPanelBottom);
    p.fillRect(face, body);
    // Fine horizontal brushing.
    p.setPen(QPen(QColor(255, 255, 255, 40), 0.5));
    for (qreal y = 2.5; y < face.height(); y += 3.0) p.drawLine(QPointF(0, y), QPointF(309, y));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(309, 0.5));
    p.setPen(QPen(kPanelEdge, 1));
    p.drawLine(QPointF(0, 207.5), QPointF(309, 207.5));
}

// A recessed rounded shape: a soft shadow above, a highlight below.
void DrawWell(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill, const QColor& edge) {
    // First a white copy shifted 1 pixel down, which shows only below the shape as its highlight.
    // Then the shape itself, then a faint dark outline 1 pixel inside it as the shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(r.translated(0, 1), radius, radius);
    p.setBrush(fill);
    p.setPen(QPen(edge, 1));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(0, 0, 0, 28), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

// The maker's mark: the product name over a wave that turns into note blocks.
void DrawBrand(QPainter& p) {
    p.setPen(kSoftInk);
    p.setFont(LabelFont(8));
    p.drawText(QRectF(24, 14, 150, 11), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("T O N Q U I L L"));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(19);
    title.setWeight(QFont::Bold);
    title.setLetterSpacing(QFont::PercentageSpacing, 96);
    p.setFont(title);
    p.setPen(kInk);
    p.drawText(QRectF(23, 24, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pitchloom"));

    // The wave (a voice) on the left flattens into held notes on the right.
    QPainterPath wave;
    const qreal baseY = 58.5;
    wave.moveTo(24, baseY);
    for (qreal x = 24; x <= 118; x += 0.5) {
        // Amplitude is 6 pixels times fade, which falls from 1 at x 24 to 0.06 at x 118. The
        // slower second sine swells and shrinks the wave along the way.
        const qreal fade = 1.0 - (x - 24) / 100.0;
        wave.lineTo(
            x, baseY - 6.0 * fade * std::sin((x - 24) * 0.42) * std::sin((x - 24) * 0.05 + 0.4));
    }
    // The stroke also fades, from opaque to alpha 60, across the same span.
    QLinearGradient ink(24, 0, 120, 0);
    ink.setColorAt(0.0, kAccentDark);
    ink.setColorAt(1.0, QColor(kAccentDark.red(), kAccentDark.green(), kAccentDark.blue(), 60));
    p.setPen(QPen(QBrush(ink), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    struct Note {
        qreal x, w, dy;
    };
    // Each note is a 3.2-pixel bar at x with width w, raised or lowered by dy from the wave's base
    // line.
    constexpr Note kNotes[] = {{124, 14, 2}, {141, 10, -1}, {154, 18, -4}, {175, 9, -2},
                               {187, 20, 1}, {210, 12, -3}, {225, 14, 0}};
    p.setPen(Qt::NoPen);
    for (const Note& n : kNotes) {
        p.setBrush(QColor(kInk.red(), kInk.green(), kInk.blue(), 200));
        p.drawRoundedRect(QRectF(n.x, baseY - 1.6 + n.dy, n.w, 3.2), 1.6, 1.6);
    }
}

void DrawReadOutWindow(QPainter& p) {
    QLinearGradient fill(0, kReadOutWindow.top(), 0, kReadOutWindow.bottom());
    // A slightly darker band over the top 12% of the window adds depth.
    fill.setColorAt(0.0, QColor(0xEF, 0xEC, 0xE0));
    fill.setColorAt(0.12, kWindowFill);
    fill.setColorAt(1.0, QColor(0xF4, 0xF1, 0xE5));
    DrawWell(p, kReadOutWindow, 6, fill, kWindowEdge);
    // Captions over the two counters.
    p.setFont(LabelFont(7));
    p.setPen(kSoftInk);
    p.drawText(QRectF(210, 82, 39, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("DONE"));
    p.drawText(QRectF(250, 82, 25, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("JOBS"));
    // A dark line with a white line one pixel below it reads as an engraved divider across the
    // window.
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    p.drawLine(QPointF(40, 110.5), QPointF(276, 110.5));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(40, 111.5), QPointF(276, 111.5));
}

void DrawLamp(QPainter& p, int stage, bool lit) {
    // Stage 0's rectangle holds the activity icon, so lamps are drawn only for stages 1 and up.
    // The LED sits 6.5 pixels in from the left, and the label starts 11 pixels in.
    const QRectF r = Inner(ElementRect(StageElement(stage)));
    const QPointF led(r.left() + 6.5, r.center().y());
    if (lit) {
        // A lit lamp first gets a glow of 6-pixel radius behind the dot, fading to transparent.
        QRadialGradient glow(led, 6);
        glow.setColorAt(0.0, QColor(kLampGlow.red(), kLampGlow.green(), kLampGlow.blue(), 200));
        glow.setColorAt(1.0, QColor(kLampGlow.red(), kLampGlow.green(), kLampGlow.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(led, 6, 6);
    }
    // The gradient's centre is nudged up and left so the dot looks lit from that side.
    QRadialGradient dot(led - QPointF(0.8, 0.8), 3.2);
    dot.setColorAt(0.0, lit ? QColor(0xFF, 0xE2, 0xA8) : QColor(0xE4, 0xDF, 0xD4));
    dot.setColorAt(1.0, lit ? kLampOn : kLampOff);
    p.setBrush(dot);
    p.setPen(QPen(lit ? kAccentDark : QColor(0xA9, 0xA3, 0x96), 0.8));
    p.drawEllipse(led, 2.8, 2.8);
    p.setFont(LabelFont(7));
    p.setPen(lit ? kLitLabel : QColor(0xA6, 0xA0, 0x93));
    p.drawText(QRectF(r.left() + 11, r.top(), r.width() - 11, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kStageLabels[stage]));
}

// The activity icon: a small reel whose three spokes turn a third of their spacing per frame.
void DrawActivityIcon(QPainter& p, bool lit, int frame) {
    const QRectF r = Inner(ElementRect(ViewElement::Stage0));
    const QPointF c = r.center();
    const QColor rim = lit ? kAccentDark : QColor(0xA9, 0xA3, 0x96);
    p.setPen(QPen(rim, 1.2));
    p.setBrush(lit ? QColor(0xFF, 0xE9, 0xC4) : QColor(0xEC, 0xE8, 0xDE));
    p.drawEllipse(c, 5.6, 5.6);
    p.setPen(QPen(rim, 1.3, Qt::SolidLine, Qt::RoundCap));
    // Each frame turns the spokes 40 degrees, a third of their 120-degree spacing. Frames 0, 1 and
    // 2 make one cycle; a fourth step would look the same as frame 0.
    const qreal start = frame * 40.0;
    for (int spoke = 0; spoke < 3; ++spoke) {
        const qreal a = (start + spoke * 120.0) * M_PI / 180.0;
        p.drawLine(c + QPointF(1.4 * std::cos(a), 1.4 * std::sin(a)),
                   c + QPointF(4.6 * std::cos(a), 4.6 * std::sin(a)));
    }
    p.setBrush(rim);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 1.2, 1.2);
}

void DrawBar(QPainter& p, bool lit) {
    const QRectF r = Inner(ElementRect(ViewElement::ProgressBar));
    // Unlit, the bar is an empty groove. Lit, it is filled across the whole rectangle, with no
    // partial fill.
    if (!lit) {
        DrawWell(p, r, 3, kGroove, QColor(0xB5, 0xAF, 0xA2));
        return;
    }
    QLinearGradient fill(r.left(), 0, r.right(), 0);
    fill.setColorAt(0.0, kAccentLight);
    fill.setColorAt(1.0, kAccentDark);
    p.setPen(QPen(QColor(0xB8, 0x5A, 0x16), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 2.5), QPointF(r.right() - 3, r.top() + 2.5));
    // Step marks every 10 steps, so that the fill reads like a meter.
    p.setPen(QPen(QColor(120, 50, 0, 40), 1));
    // Tick marks every 20 pixels, starting 20.5 pixels in and stopping 2 pixels short of the right
    // end.
    for (qreal x = r.left() + 20.5; x < r.right() - 2; x += 20) {
        p.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
    }
}

// A key's gradient from top (or its lit corner) to bottom, and its rim, for each look: pressed,
// it glows amber.
void ColourKey(QGradient& fill, ButtonLook look) {
    // Takes any QGradient, so the linear fill of the small keys and the radial fill of the start
    // key share these colours.
    switch (look) {
        case ButtonLook::Pressed:
            fill.setColorAt(0.0, QColor(0xFB, 0xC9, 0x7E));
            fill.setColorAt(1.0, QColor(0xE8, 0x86, 0x32));
            break;
        case ButtonLook::Hover:
            fill.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
            fill.setColorAt(1.0, QColor(0xEB, 0xE2, 0xD0));
            break;
        case ButtonLook::Normal:
            fill.setColorAt(0.0, QColor(0xFD, 0xFC, 0xF9));
            fill.setColorAt(1.0, QColor(0xDE, 0xD8, 0xCB));
            break;
    }
}

// Rim colour follows the look: dark amber when pressed, accent when hovered, grey otherwise.
QPen KeyRim(ButtonLook look) {
    return QPen(look == ButtonLook::Pressed ? QColor(0xB8, 0x5A, 0x16)
                : look == ButtonLook::Hover ? kAccentDark
                                            : QColor(0x9C, 0x95, 0x86),
                1);
}

// A raised key; pressed, it sinks.
void DrawKey(QPainter& p, const QRectF& r, qreal radius, ButtonLook look) {
    const bool pressed = look == ButtonLook::Pressed;
    p.setPen(Qt::NoPen);
    // The drop shadow sits 1.5 pixels below normally and 0.5 when pressed, so a pressed key looks
    // lower.
    p.setBrush(QColor(0, 0, 0, pressed ? 25 : 45));
    p.drawRoundedRect(r.translated(0, pressed ? 0.5 : 1.5), radius, radius);
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    ColourKey(fill, look);
    p.setBrush(fill);
    p.setPen(KeyRim(look));
    p.drawRoundedRect(r, radius, radius);
}

QColor SymbolColor(ButtonLook look) {
    return look == ButtonLook::Pressed ? QColor(0x5A, 0x22, 0x08) : kInk;
}

void DrawCaption(QPainter& p, const QRectF& r, const QString& text, ButtonLook look) {
    p.setFont(LabelFont(7));
    p.setPen(look == ButtonLook::Pressed ? QColor(0x5A, 0x22, 0x08) : kSoftInk);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, text);
}

// A small captioned key of the bottom row, drawn inside `element` less `inset`; returns the centre
// of its symbol, with the symbol's brush set.
QPointF DrawCaptionedKey(QPainter& p, ViewElement element, const QMarginsF& inset,
                         const QString& caption, ButtonLook look) {
    // The key is the element less the inset, while the caption uses the whole element aligned to
    // its bottom, so a bottom inset of 10 leaves room for the caption under the key. A pressed key
    // and its symbol both move down half a pixel.
    const QRectF r = Inner(ElementRect(element)).marginsRemoved(inset);
    const qreal sink = look == ButtonLook::Pressed ? 0.5 : 0.0;
    DrawKey(p, r.translated(0, sink), 5, look);
    DrawCaption(p, Inner(ElementRect(element)), caption, look);
    p.setPen(Qt::NoPen);
    p.setBrush(SymbolColor(look));
    return r.center() + QPointF(0, sink);
}

void DrawOpenButton(QPainter& p, ButtonLook look) {
    const QPointF c = DrawCaptionedKey(p, ViewElement::OpenButton, QMarginsF(1, 1, 1, 10),
                                       QStringLiteral("OPEN"), look);
    // An eject-style arrow: files go in.
    QPolygonF arrow;
    // An upward triangle over a thin bar, both centred on the key.
    arrow << c + QPointF(-6, 1.5) << c + QPointF(6, 1.5) << c + QPointF(0, -5);
    p.drawPolygon(arrow);
    p.drawRoundedRect(QRectF(c.x() - 6, c.y() + 3.5, 12, 2.4), 0.8, 0.8);
}

void DrawStopButton(QPainter& p, ButtonLook look) {
    const QPointF c = DrawCaptionedKey(p, ViewElement::StopButton, QMarginsF(0.5, 1, 0.5, 10),
                                       QStringLiteral("STOP"), look);
    // A 9-pixel square centred on the key.
    p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9), 1.2, 1.2);
}

// The large round Start/Pause key with a play and a pause sign side by side.
void DrawStartButton(QPainter& p, ButtonLook look) {
    const QRectF area = Inner(ElementRect(ViewElement::StartButton));
    const QPointF c = area.center();
    const qreal radius = 20.5;
    const bool pressed = look == ButtonLook::Pressed;
    // The bezel the key sits in.
    QLinearGradient bezel(0, c.y() - radius - 2, 0, c.y() + radius + 2);
    bezel.setColorAt(0.0, QColor(0xBD, 0xB6, 0xA8));
    bezel.setColorAt(1.0, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    // The bezel ring extends 1.8 pixels beyond the key all round.
    p.drawEllipse(c, radius + 1.8, radius + 1.8);
    // A radial fill centred up and left of the middle makes the key look domed.
    QRadialGradient fill(c + QPointF(-6, -8), radius * 1.6);
    ColourKey(fill, look);
    p.setBrush(fill);
    p.setPen(KeyRim(look));
    p.drawEllipse(c + QPointF(0, pressed ? 0.5 : 0), radius, radius);
    const QPointF s = c + QPointF(0, pressed ? 0.5 : 0);
    p.setPen(Qt::NoPen);
    p.setBrush(SymbolColor(look));
    QPolygonF play;
    // The play triangle sits left of centre, with two pause bars to its right.
    play << s + QPointF(-10, -7) << s + QPointF(-10, 7) << s + QPointF(0, 0);
    p.drawPolygon(play);
    p.drawRoundedRect(QRectF(s.x() + 3, s.y() - 7, 3, 14), 0.8, 0.8);
    p.drawRoundedRect(QRectF(s.x() + 8, s.y() - 7, 3, 14), 0.8, 0.8);
}

void DrawListButton(QPainter& p, ButtonLook look) {
    const QRectF r = Inner(ElementRect(ViewElement::ListButton)).adjusted(0.5, 1.5, -0.5, -1.5);
    // A radius of half the height makes both ends fully round.
    DrawKey(p, r.translated(0, look == ButtonLook::Pressed ? 0.5 : 0), r.height() / 2, look);
    p.setFont(LabelFont(8));
    p.setPen(SymbolColor(look));
    p.drawText(r.translated(0, look == ButtonLook::Pressed ? 0.5 : 0), Qt::AlignCenter,
               QStringLiteral("LIST"));
}

// The speaker grille between the keys: playback comes out of here.
void DrawGrille(QPainter& p) {
    DrawWell(p, QRectF(72.5, 163.5, 116, 30), 6, QColor(0xE2, 0xDC, 0xCF),
             QColor(0xB5, 0xAF, 0xA2));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 18; ++col) {
            // Odd rows shift 3 pixels right to stagger the holes. Any hole past x 182 is skipped,
            // so every row ends at column 16, inside the well's right edge at 188.5.
            const QPointF c(80.5 + col * 6 + (row % 2) * 3, 169.5 + row * 6);
            if (c.x() > 182) continue;
            p.setBrush(QColor(255, 255, 255, 190));
            // Each hole is a white dot 0.6 pixels lower, then a dark dot over it, leaving a
            // highlight on the lower rim.
            p.drawEllipse(c + QPointF(0, 0.6), 1.3, 1.3);
            p.setBrush(QColor(0x6E, 0x67, 0x5A));
            p.drawEllipse(c, 1.2, 1.2);
        }
    }
}

void DrawButtons(QPainter& p, ButtonLook look) {
    // All four keys share one look, so an image holds them all pressed, all hovered or all normal.
    DrawOpenButton(p, look);
    DrawStartButton(p, look);
    DrawStopButton(p, look);
    DrawListButton(p, look);
}

void DrawFace(QPainter& p, SkinImage image) {
    DrawPanel(p);
    DrawBrand(p);
    DrawReadOutWindow(p);
    DrawGrille(p);
    // Lit turns on all stage lamps and the bar and shows the keys pressed; every other image shows
    // them unlit.
    const bool lit = image == SkinImage::Lit;
    for (int stage = 1; stage < kStageCount; ++stage) DrawLamp(p, stage, lit);
    DrawBar(p, lit);
    switch (image) {
        case SkinImage::Normal:
        case SkinImage::Lit:
        case SkinImage::Hover:
            DrawActivityIcon(p, lit, 0);
            break;
        case SkinImage::Frame1:
        case SkinImage::Frame2:
        case SkinImage::Frame3:
            // Frame images show the icon lit, turned by their offset from Frame1: Frame1 gives 0,
            // Frame3 gives 2. Their lamps, bar and keys stay unlit.
            DrawActivityIcon(p, true,
                             static_cast<int>(image) - static_cast<int>(SkinImage::Frame1));
            break;
    }
    DrawButtons(p, image == SkinImage::Lit     ? ButtonLook::Pressed
                   : image == SkinImage::Hover ? ButtonLook::Hover
                                               : ButtonLook::Normal);
}

}  // namespace

SkinImage Skin::AnimationFrame(int counter) {
    // Cycles through the frame images from Frame1 as counter rises; a counter of kAnimationFrames
    // maps back to Frame1. The frames must be consecutive enum values, and counter must not be
    // negative.
    return static_cast<SkinImage>(static_cast<int>(SkinImage::Frame1) + counter % kAnimationFrames);
}

const QPixmap& Skin::Image(SkinImage image, qreal ratio) {
    // The cache key is the image and the ratio in hundredths, so ratio 1.25 gives 125 and ratios
    // equal to two decimals share one pixmap.
    const auto key = std::make_pair(static_cast<int>(image), qRound(ratio * 100));
    auto found = m_images.find(key);
    if (found != m_images.end()) return found->second;
    // Sized in device pixels with the ratio set, so painting below still uses face coordinates;
    // ratio 2 gives a pixmap twice kViewSize.
    QPixmap pixmap(kViewSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        // The painter lives in its own block so painting ends before the pixmap is moved into the
        // cache.
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        DrawFace(painter, image);
    }
    return m_images.emplace(key, std::move(pixmap)).first->second;
}

void Skin::Draw(QPainter& painter, const QRect& part, SkinImage image) {
    // Without a paint device, the ratio falls back to 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap& source = Image(image, ratio);
    // The source rectangle is in the cached pixmap's device pixels: a part at 10,20 sized 30x40 at
    // ratio 2 reads 20,40 sized 60x80, drawn back into the logical part.
    const QRectF from(part.x() * ratio, part.y() * ratio, part.width() * ratio,
                      part.height() * ratio);
    painter.drawPixmap(QRectF(part), source, from);
}

}  // namespace pitchloom
