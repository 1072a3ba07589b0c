#include "app/icons/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The drawing is among the program's resources, so the icon needs no file beside the program.
static void InitIconResources() { Q_INIT_RESOURCE(program_icon); }

namespace pitchloom {

namespace {

constexpr char kIconDrawing[] = ":/icons/program_icon.svg";
constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

QImage ProgramIconImage(int size) {
    InitIconResources();
    QSvgRenderer drawing{QString::fromLatin1(kIconDrawing)};
    if (!drawing.isValid()) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : kWindowIconSizes) icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}

}  // namespace pitchloom
