// The conversion list's 16 x 16 images, drawn with QPainter: 0 wave file, 1 MIDI file, 2 waiting,
// 3 converting, 4 done, 5 failed, 6 paused (the model's image numbers). Each icon carries a
// pixmap at ratio 1 and one at ratio 2, so it is sharp on both kinds of screen.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pitchloom {

inline constexpr int kListImageSize = 16;
inline constexpr int kListImageCount = 7;

// The image at the device pixel ratio; a null pixmap for a number outside 0-6.
QPixmap ListImagePixmap(int image, qreal ratio);
// The image as an icon (made once per image); a null icon outside 0-6.
QIcon ListImageIcon(int image);

}  // namespace pitchloom
