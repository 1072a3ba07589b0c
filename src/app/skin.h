// Skin: the images of the main view's face, drawn by this program at the screen's device pixel
// ratio so that the face is sharp at 1x and 2x alike.
//
// Like a bitmap skin, each image is the whole 309 x 208 face in one state: Normal (everything
// off), Lit (lamps on, bar full, buttons pressed), Hover (buttons under the pointer) and the three
// frames of the activity icon. The view composes its face by copying single elements' rectangles
// (view_layout.h) out of these images, so the skin alone decides how anything looks.
#pragma once

#include <QPixmap>
#include <QRect>
#include <map>
#include <utility>

#include "app/view_layout.h"

class QPainter;

namespace pitchloom {

enum class SkinImage { Normal, Lit, Hover, Frame1, Frame2, Frame3 };
inline constexpr int kAnimationFrames = 3;

class Skin {
  public:
    // The image at a device pixel ratio, drawn on first use.
    const QPixmap& Image(SkinImage image, qreal ratio);

    // Copies `part` (face coordinates) of an image onto painter at the same place, at the
    // painter's device pixel ratio.
    void Draw(QPainter& painter, const QRect& part, SkinImage image);
    void Draw(QPainter& painter, ViewElement element, SkinImage image) {
        Draw(painter, ElementRect(element), image);
    }

    // The frame of the activity icon for animation counter 0, 1 or 2.
    static SkinImage AnimationFrame(int counter);

  private:
    std::map<std::pair<int, int>, QPixmap> m_images;  // (image, ratio x 100) -> image
};

}  // namespace pitchloom
