// Renders the README's pictures of the main window: idle with jobs queued, converting (a stage
// lamp lit, the bar part-way, the remaining time shown) and paused. The window is drawn offscreen
// at the device pixel ratio the platform gives (QT_SCALE_FACTOR=2 for the 2x pictures), into
// OUTPUT_DIR/main-<state>[@2x].png. The settings live in a scratch folder for the run.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/main_view.h"
#include "app/main_window.h"
#include "app/screenshots/list_dialog_screenshots.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"

namespace {

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget& window, const QString& folder, const QString& state) {
    const QPixmap picture = window.grab();
    const QString suffix = picture.devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    const QString path =
        folder + QStringLiteral("/main-") + state + suffix + QStringLiteral(".png");
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pitchloom-screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    QTemporaryDir scratch;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());
    pitchloom::QtSettingsStore settings;
    settings.WriteInt("Option", "PlayWave", 0);
    settings.WriteInt("Option", "SoundDone", 0);

    // Three queued recordings; their content does not matter for the pictures.
    const QStringList names = {QStringLiteral("Morning warm-up.wav"),
                               QStringLiteral("Lullaby (take 2).wav"),
                               QStringLiteral("Scales in G.wav")};
    QStringList paths;
    for (const QString& name : names) {
        QFile file(scratch.filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
        paths << file.fileName();
    }
    pitchloom::ConversionListModel list(settings);
    pitchloom::MainWindow window(settings, list, nullptr);
    window.show();
    list.AddWaveFiles(paths);
    Wait(50);
    bool saved = Save(window, output, QStringLiteral("idle"));

    pitchloom::MainView& view = *window.view();
    pitchloom::ConversionJob job = list.LoadDefaultOptions();
    job.waveName = names[0].toStdString();
    job.waveFolder = scratch.path().toStdString() + "/";
    view.SetJobNames(job.waveName, "074 Recorder");
    view.SetCounts(1, 3);
    view.JobStarting(job);
    view.ShowStage(2);
    view.SetProgress(61);
    view.SetRemainingTime("0:12");
    Wait(pitchloom::MainView::kTimerPeriodMs + 60);
    saved = Save(window, output, QStringLiteral("converting")) && saved;

    view.JobPaused();
    view.ShowStage(3);
    view.SetProgress(84);
    view.SetRemainingTime("0:05");
    // The second blink lights the paused icon.
    Wait(2 * pitchloom::MainView::kTimerPeriodMs + 60);
    saved = Save(window, output, QStringLiteral("paused")) && saved;
    view.StopTimers();
    saved = pitchloom::RenderListAndDialogScreenshots(settings, scratch.path(), output) && saved;
    return saved ? 0 : 1;
}
