// Writes the program's icon as PNG files for the desktop's icon theme:
//   pitchloom-render-icons OUTPUT_DIR NAME SIZE...  ->  OUTPUT_DIR/SIZExSIZE/NAME.png
// Run by the build, so the installed pictures always come from the drawing the window uses.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "app/icons/program_icon.h"

namespace {

constexpr int kLargestSize = 1024;

bool WriteIcon(const QDir& root, const QString& name, int size) {
    const QString folder = QStringLiteral("%1x%1").arg(size);
    const QString path = root.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    const QImage image = pitchloom::ProgramIconImage(size);
    if (!root.mkpath(folder) || image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "%s: cannot write the %d pixel icon\n", qPrintable(path), size);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size < 1 || size > kLargestSize) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
            return 2;
        }
        if (!WriteIcon(root, name, size)) return 1;
    }
    return 0;
}
