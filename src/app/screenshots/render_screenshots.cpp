// Renders the README's pictures of the main window: idle with jobs queued, converting (a stage
// lamp lit, the bar part-way, the remaining time shown) and paused; then the list window and
// the dialogs, and last the main window and the list window in Korean. The window is drawn
// offscreen at the device pixel ratio the platform gives (QT_SCALE_FACTOR=2 for the 2x pictures),
// into OUTPUT_DIR/main-<state>[@2x].png. The settings live in a scratch folder for the run.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

#include "app/language.h"
#include "app/list/converting_list_dlg.h"
#include "app/main_view.h"
#include "app/main_window.h"
#include "app/screenshots/list_dialog_screenshots.h"
#include "job/settings_keys.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"

namespace {

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget& window, const QString& folder, const QString& state) {
    return pitchloom::SaveScreenshot(window, folder, QStringLiteral("main-") + state);
}

// Empty stand-ins for the queued recordings; their content does not matter for the pictures.
QStringList MakeWaveFiles(const QString& folder, const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
        paths << file.fileName();
    }
    return paths;
}

// The main view in the middle of converting the first file: a stage lamp lit, the bar
// part-way, the remaining time shown.
void ShowConverting(pitchloom::MainView& view, pitchloom::ConversionListModel& list,
                    const QString& folder, const QString& waveName) {
    pitchloom::ConversionJob job = list.LoadDefaultOptions();
    job.waveName = waveName.toStdString();
    job.waveFolder = folder.toStdString() + "/";
    view.SetJobNames(job.waveName, job.instrumentName);
    view.SetCounts(1, list.CountAll());
    view.JobStarting(job);
    view.ShowStage(2);
    view.SetProgress(61);
    view.SetRemainingTime("0:12");
    Wait(pitchloom::MainView::kTimerPeriodMs + 60);
}

// The main window and the list window as a Korean desktop shows them: main-korean and
// list-korean.
bool RenderKoreanScreenshots(pitchloom::SettingsStore& settings, const QString& scratch,
                             const QString& output) {
    settings.WriteInt("Option", "LCID", pitchloom::settings::kLcidKorean);
    pitchloom::LanguageChoice language;
    language.Choose(settings, QLocale(QLocale::Korean, QLocale::SouthKorea));
    const QString folder = scratch + QStringLiteral("/Korean");
    QDir().mkpath(folder);
    const QStringList names = {QStringLiteral("아침 발성 연습.wav"),
                               QStringLiteral("자장가 (두 번째).wav"),
                               QStringLiteral("G장조 음계.wav")};
    pitchloom::ConversionListModel list(settings);
    pitchloom::MainWindow window(settings, list, &language);
    window.show();
    list.AddWaveFiles(MakeWaveFiles(folder, names));
    ShowConverting(*window.view(), list, folder, names[0]);
    bool saved = Save(window, output, QStringLiteral("korean"));
    window.view()->StopTimers();

    pitchloom::ConversionListModel rows(settings);
    pitchloom::FillScreenshotList(
        rows, folder,
        {QStringLiteral("아침 발성 연습"), QStringLiteral("자장가 (두 번째)"),
         QStringLiteral("전화 메모"), QStringLiteral("G장조 음계"), QStringLiteral("저녁 노래"),
         QStringLiteral("휘파람 가락")});
    pitchloom::CConvertingListDlg listWindow(rows, settings);
    listWindow.resize(820, 260);
    listWindow.view()->selectionModel()->select(
        rows.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    saved = pitchloom::SaveScreenshot(listWindow, output, QStringLiteral("list-korean")) && saved;
    return saved;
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

    const QStringList names = {QStringLiteral("Morning warm-up.wav"),
                               QStringLiteral("Lullaby (take 2).wav"),
                               QStringLiteral("Scales in G.wav")};
    const QStringList paths = MakeWaveFiles(scratch.path(), names);
    pitchloom::ConversionListModel list(settings);
    pitchloom::MainWindow window(settings, list, nullptr);
    window.show();
    list.AddWaveFiles(paths);
    Wait(50);
    bool saved = Save(window, output, QStringLiteral("idle"));

    pitchloom::MainView& view = *window.view();
    ShowConverting(view, list, scratch.path(), names[0]);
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
    saved = RenderKoreanScreenshots(settings, scratch.path(), output) && saved;
    return saved ? 0 : 1;
}
