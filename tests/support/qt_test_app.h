// Qt test fixture: the one application object of a test program, and the user's settings pointed
// at a scratch folder while a test runs.
//
// Construct a QtTestApp before anything that reads settings (make it the first member or base).
// It creates the QCoreApplication on first use (it lives until the program ends, as Qt expects),
// points QSettings' user-scope INI path at a fresh scratch folder, and on destruction points it
// back where it was, so that no test reads or writes the user's real settings and no test sees
// another's.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include "support/scratch_dir.h"

namespace pitchloom::test {

class QtTestApp {
  public:
    QtTestApp() : m_previousPath(UserIniPath()) {
        Application();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SettingsFolder());
    }
    ~QtTestApp() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_previousPath); }
    QtTestApp(const QtTestApp&) = delete;
    QtTestApp& operator=(const QtTestApp&) = delete;

    // The folder that holds the user-scope INI settings during the test.
    QString SettingsFolder() const { return QString::fromStdString(m_settings.path().string()); }

    // The user-scope INI folder in use now. Qt has no getter for it: it is read back from where
    // a store of some organisation would live (<folder>/<organisation>/<application>.ini).
    static QString UserIniPath() {
        const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("probe"),
                              QStringLiteral("probe"));
        QDir folder = QFileInfo(probe.fileName()).dir();
        folder.cdUp();
        return folder.path();
    }

  private:
    static QCoreApplication& Application() {
        static int argc = 1;
        static char name[] = "pitchloom-tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        return application;
    }

    QString m_previousPath;
    ScratchDir m_settings;
};

}  // namespace pitchloom::test
