/*
 * Sets up one isolated run for the Qt tests and supplies their helpers. The environment object
 * creates the application, points the INI settings, $TMPDIR and $XDG_RUNTIME_DIR into subfolders
 * of its own temporary folder, and registers itself so Instance() can reach it. Its destructor
 * puts the settings path and both variables back. The free functions write settings through
 * QSettings in that same INI location, list folders, build wave files byte by byte, and answer
 * modal dialogs by polling for them.
 */
#include "app/support/app_test_environment.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "joblist/qt_settings_store.h"

namespace pitchloom::test {

namespace {

// Set only while an environment object exists; Instance() dereferences it, so it is valid only
// inside the test main.
AppTestEnvironment* g_environment = nullptr;

// Writes the lowest `bytes` bytes of value, least significant first, as RIFF wave headers need:
// 0x12345678 with 2 bytes gives 0x78, then 0x56.
void AppendLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// m_scratch is declared before m_app, so the temporary folder exists before the application is
// built and is removed only after the application is destroyed.
AppTestEnvironment::AppTestEnvironment(int& argc, char** argv) : m_app(argc, argv) {
    QApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    QDir().mkpath(settingsFolder());
    QDir().mkpath(tempFolder());
    m_savedSettingsPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // From here on, every IniFormat, UserScope QSettings in the process reads and writes under the
    // scratch config folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder());
    // Whether TMPDIR was set is kept apart from its value, so an unset variable is unset again in
    // the destructor rather than left empty.
    m_hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
    m_savedTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    // The single-instance socket lives in the runtime folder: one of the run's own.
    const QString runtime = m_scratch.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Owner-only permissions, as QStandardPaths expects of a runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_savedRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    // From here on, RuntimeLocation resolves to this folder for the rest of the run.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    g_environment = this;
    // The first test then starts from the quiet values, like every later one after init().
    ResetSettings();
}

AppTestEnvironment::~AppTestEnvironment() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_savedSettingsPath);
    if (m_hadTmpDir) {
        qputenv("TMPDIR", m_savedTmpDir);
    } else {
        qunsetenv("TMPDIR");
    }
    // Here an empty saved value counts as unset.
    if (m_savedRuntimeDir.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", m_savedRuntimeDir);
    }
    g_environment = nullptr;
}

AppTestEnvironment& AppTestEnvironment::Instance() { return *g_environment; }

// Numbered parent folders keep calls apart even when they use the same name: the first
// NewFolder("hand") gives <scratch>/files-1/hand and the next gives files-2/hand.
QString AppTestEnvironment::NewFolder(const QString& name) {
    const QString folder = m_scratch.filePath(QStringLiteral("files-%1/").arg(++m_folders)) + name;
    QDir().mkpath(folder);
    return folder;
}

// The clearing QSettings is a temporary, so it is destroyed and written out before WriteSettings
// opens the file again.
void ResetSettings() {
    QSettings(QSettings::IniFormat, QSettings::UserScope,
              QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication))
        .clear();
    WriteSettings({{QStringLiteral("Option/ShowPreference"), 0},
                   {QStringLiteral("Option/PlayWave"), 0},
                   {QStringLiteral("Option/SoundDone"), 0},
                   {QStringLiteral("Tips/ShowTips"), 0},
                   {QStringLiteral("MidiOption/ShowAtFileOpen"), 0}});
}

void WriteSettings(const std::vector<std::pair<QString, QVariant>>& values) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication));
    for (const auto& [key, value] : values) settings.setValue(key, value);
    // sync() flushes the values to disk now, so a store opened next reads them.
    settings.sync();
}

// Includes folders and hidden and system entries; sorting makes comparisons independent of
// directory order.
QStringList FolderNames(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                               QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// Builds the whole file in memory: a RIFF chunk wrapping a 16-byte fmt chunk and a data chunk. For
// 0.3 seconds, 13230 samples give 26460 data bytes and a RIFF size of 4 + 8 + 16 + 8 + 26460 =
// 26496.
void WriteToneWave(const QString& path, double f0, double seconds) {
    constexpr int kRate = 44100;
    const int count = static_cast<int>(seconds * kRate);
    QByteArray samples;
    samples.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        // The first four harmonics at amplitudes 1/k can sum to at most 1 + 1/2 + 1/3 + 1/4 ≈
        // 2.08, so dividing by 2.1 and scaling by 12000 keeps every sample inside ±12000.
        for (int k = 1; k <= 4; ++k) s += std::sin(2.0 * M_PI * f0 * k * t) / k;
        // Linear 20 ms fade-in and 40 ms fade-out, capped at 1: at t = 0.01 the envelope is 0.5.
        const double envelope = std::min({1.0, t / 0.02, (seconds - t) / 0.04});
        // Converting a negative value to uint16_t wraps modulo 65536, which yields its
        // two's-complement 16-bit form.
        AppendLe(samples, static_cast<std::uint16_t>(std::lround(12000.0 * envelope * s / 2.1)), 2);
    }
    QByteArray format;
    AppendLe(format, 1, 2);          // PCM
    AppendLe(format, 1, 2);          // mono
    AppendLe(format, kRate, 4);      // samples per second
    AppendLe(format, kRate * 2, 4);  // bytes per second
    AppendLe(format, 2, 2);          // block alignment
    AppendLe(format, 16, 2);         // bits per sample
    QByteArray body("WAVE");
    body += "fmt ";
    AppendLe(body, static_cast<std::uint32_t>(format.size()), 4);
    body += format;
    body += "data";
    AppendLe(body, static_cast<std::uint32_t>(samples.size()), 4);
    body += samples;
    QByteArray file("RIFF");
    AppendLe(file, static_cast<std::uint32_t>(body.size()), 4);
    file += body;
    QFile out(path);
    QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(path));
    out.write(file);
}

void WriteTextFile(const QString& path, const QByteArray& content) {
    QFile out(path);
    QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(path));
    out.write(content);
}

// Must be called before the code that opens the dialog, because the dialog's exec() blocks. The
// timer fires inside that modal loop every 5 ms until a modal widget is active. It answers one
// dialog only: the timer stops on the first hit and is deleted with deleteLater, since its slot is
// still running.
void AnswerNextDialog(std::function<void(QWidget* dialog)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

}  // namespace pitchloom::test
