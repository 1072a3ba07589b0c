// The main view's layout: every skinned element's rectangle on the fixed 309 x 208 face, and the
// colour and alignment of each text field. The skin draws from these rectangles and the view
// composes its face from them, so a rectangle is written down here and nowhere else.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <Qt>
#include <array>

namespace pitchloom {

inline constexpr QSize kViewSize{309, 208};

enum class ViewElement {
    OpenButton,
    StartButton,
    ListButton,
    StopButton,
    Stage0,  // the activity icon
    Stage1,
    Stage2,
    Stage3,
    Stage4,
    ProgressBar,
    WaveName,
    InstrumentName,
    DoneCount,
    JobCount,
    RemainingTime,
};
inline constexpr int kViewElementCount = static_cast<int>(ViewElement::RemainingTime) + 1;
inline constexpr int kStageCount = 5;  // stage 0 (the activity icon) and the four lamps

// Left, top, right, bottom as the face's coordinates give them (right and bottom exclusive).
struct ElementBounds {
    int left;
    int top;
    int right;
    int bottom;
};

inline constexpr std::array<ElementBounds, kViewElementCount> kElementBounds{{
    {30, 160, 60, 195},    // Open button
    {200, 155, 250, 200},  // Start/Pause button
    {250, 25, 285, 45},    // List button
    {260, 160, 285, 195},  // Stop button
    {40, 80, 55, 95},      // stage 0: activity icon
    {55, 80, 96, 95},      // stage 1
    {96, 80, 135, 95},     // stage 2
    {135, 80, 173, 95},    // stage 3
    {173, 80, 228, 95},    // stage 4
    {51, 130, 275, 140},   // progress bar
    {55, 95, 210, 109},    // wave file name
    {55, 112, 235, 127},   // instrument name
    {210, 95, 250, 109},   // done count
    {250, 95, 275, 109},   // jobs count (all rows of the list)
    {235, 112, 275, 127},  // remaining time
}};

inline QRect ElementRect(ViewElement element) {
    const ElementBounds& b = kElementBounds[static_cast<std::size_t>(element)];
    return QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
}

inline ViewElement StageElement(int stage) {
    return static_cast<ViewElement>(static_cast<int>(ViewElement::Stage0) + stage);
}

// The progress bar fills in steps of this many pixels, up to kProgressSteps steps.
inline constexpr int kProgressStepPixels = 2;
inline constexpr int kProgressSteps = 112;

// A text field's colour (the stored 0x00BBGGRR value) and alignment, on a transparent ground.
struct TextStyle {
    ViewElement element;
    unsigned bgr;
    Qt::Alignment alignment;

    QColor Color() const { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
};

inline constexpr std::array<TextStyle, 5> kTextStyles{{
    {ViewElement::WaveName, 0x698386, Qt::AlignLeft | Qt::AlignVCenter},
    {ViewElement::InstrumentName, 0x303060, Qt::AlignLeft | Qt::AlignVCenter},
    {ViewElement::DoneCount, 0x303060, Qt::AlignRight | Qt::AlignVCenter},
    {ViewElement::JobCount, 0x606060, Qt::AlignRight | Qt::AlignVCenter},
    {ViewElement::RemainingTime, 0x606060, Qt::AlignRight | Qt::AlignVCenter},
}};

// The text font: "-12,0,0,0,400,0,0,0,0,3,2,1,34,Arial", a 12-pixel normal-weight Arial.
inline constexpr char kTextFontFamily[] = "Arial";
inline constexpr int kTextFontPixels = 12;

}  // namespace pitchloom
