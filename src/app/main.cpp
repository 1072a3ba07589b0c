// The desktop program's entry point.
#include <QApplication>

#include "app/application.h"
#include "app/skin.h"
#include "joblist/qt_settings_store.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(pitchloom::kSettingsOrganization));
    QApplication::setApplicationName(QString::fromLatin1(pitchloom::kSettingsApplication));
    QApplication::setApplicationVersion(QStringLiteral(PITCHLOOM_VERSION));
    QApplication::setWindowIcon(pitchloom::Skin::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("pitchloom"));
    pitchloom::PitchloomApplication program;
    if (!program.InitInstance(QApplication::arguments().mid(1))) return 0;
    return app.exec();
}
