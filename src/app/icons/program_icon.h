// The program's icon: a sung wave turning into note blocks, on the main view's panel colours.
// One drawing (resources/icons, SVG) gives the window icon and the icon set that is installed
// for the desktop, so the two cannot drift apart.
#pragma once

#include <QIcon>
#include <QImage>

namespace pitchloom {

// The icon drawn at size x size pixels on a transparent ground; a null image if the drawing
// cannot be read.
QImage ProgramIconImage(int size);

// The window icon, at the sizes a desktop asks for.
QIcon ProgramIcon();

}  // namespace pitchloom
