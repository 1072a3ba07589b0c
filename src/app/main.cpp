// The desktop program's entry point.
#include <QApplication>

#include "app/application.h"
#include "app/icons/program_icon.h"
#include "joblist/qt_settings_store.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(pitchloom::kSettingsOrganization));
    QApplication::setApplicationName(QString::fromLatin1(pitchloom::kSettingsApplication));
    QApplication::setApplicationVersion(QStringLiteral(PITCHLOOM_VERSION));
    QApplication::setWindowIcon(pitchloom::ProgramIcon());
    // The installed .desktop file's name: the desktop takes the window's icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral(PITCHLOOM_DESKTOP_ID));
    pitchloom::PitchloomApplication program;
    if (!program.InitInstance(QApplication::arguments().mid(1))) return 0;
    return app.exec();
}
