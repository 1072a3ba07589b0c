// Renders the README's pictures of the conversion list window and the dialogs into OUTPUT_DIR,
// offscreen, with the settings in a scratch folder for the run.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "app/screenshots/list_dialog_screenshots.h"
#include "joblist/qt_settings_store.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pitchloom-list-screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    QTemporaryDir scratch;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());
    pitchloom::QtSettingsStore settings;
    return pitchloom::RenderListAndDialogScreenshots(settings, scratch.path(), output) ? 0 : 1;
}
