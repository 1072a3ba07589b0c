// The shared fixture of the desktop program's Qt tests.
//
// PITCHLOOM_APP_TEST_MAIN(TestClass) gives a test program its main: it owns the application
// object, points the per-user settings (QSettings' INI files), the temporary folder ($TMPDIR)
// and the runtime folder ($XDG_RUNTIME_DIR) at a scratch folder for the run, runs the test class
// and restores them afterwards. Between tests, ResetSettings() empties the settings and writes the
// quiet start-up values the tests rely on (no first-start dialogs, no playback, no beep, no MIDI
// Option dialog when adding files).
#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pitchloom::test {

class AppTestEnvironment {
  public:
    AppTestEnvironment(int& argc, char** argv);
    ~AppTestEnvironment();
    AppTestEnvironment(const AppTestEnvironment&) = delete;
    AppTestEnvironment& operator=(const AppTestEnvironment&) = delete;

    static AppTestEnvironment& Instance();

    // The folder the settings file lives in, and the folder handed to the engine as $TMPDIR.
    QString settingsFolder() const { return m_scratch.filePath(QStringLiteral("config")); }
    QString tempFolder() const { return m_scratch.filePath(QStringLiteral("tmp")); }
    // A new empty folder for one test's files.
    QString NewFolder(const QString& name);

  private:
    // Points $TMPDIR and $XDG_RUNTIME_DIR at the scratch folder, before the application starts.
    bool RedirectFolders();

    QTemporaryDir m_scratch;
    QByteArray m_savedTmpDir;
    QByteArray m_savedRuntimeDir;
    bool m_hadTmpDir = false;
    bool m_redirected;
    QApplication m_app;
    QString m_savedSettingsPath;
    int m_folders = 0;
};

// Empties the settings file and writes the quiet values (see above).
void ResetSettings();
// Writes settings as "Section/Key" = value into the settings file.
void WriteSettings(const std::vector<std::pair<QString, QVariant>>& values);
// The files of a folder (names only), sorted.
QStringList FolderNames(const QString& folder);

// A 16-bit mono 44100 Hz wave file of a harmonic tone at f0 Hz.
void WriteToneWave(const QString& path, double f0, double seconds);
// A file that is not a wave file at all.
void WriteTextFile(const QString& path, const QByteArray& content);

// Calls `answer` with the next modal dialog (or message box) once it is open.
void AnswerNextDialog(std::function<void(QWidget* dialog)> answer);

}  // namespace pitchloom::test

#define PITCHLOOM_APP_TEST_MAIN(TestClass)                           \
    int main(int argc, char** argv) {                                \
        pitchloom::test::AppTestEnvironment environment(argc, argv); \
        TestClass tests;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return QTest::qExec(&tests, argc, argv);                     \
    }
