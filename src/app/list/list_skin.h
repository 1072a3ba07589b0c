// The list window's skin: its top and bottom strips and the images of its four picture buttons,
// drawn with QPainter in logical pixels, so they are as sharp at a device pixel ratio of 2 as at 1.
#pragma once

#include <QRect>

class QPainter;

namespace pitchloom::list_skin {

inline constexpr int kTopStripHeight = 18;
inline constexpr int kBottomStripHeight = 52;

enum class Glyph { Open, Remove, MoveDown, MoveUp };
// Normal, lit (the pointer is over it) and pressed images of a button.
enum class ButtonLook { Normal, Lit, Pressed };

void DrawTopStrip(QPainter& painter, const QRect& rect);
void DrawBottomStrip(QPainter& painter, const QRect& rect);
void DrawButton(QPainter& painter, const QRect& rect, Glyph glyph, ButtonLook look);

}  // namespace pitchloom::list_skin
