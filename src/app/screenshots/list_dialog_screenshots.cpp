/*
 * Writes PNG pictures of the list window and the dialogs. FillScreenshotList drives a
 * ConversionListModel into a spread of row states, and RenderListAndDialogScreenshots builds each
 * window over that model and the given settings, then passes it to SaveScreenshot. Each picture is
 * attempted even after an earlier one fails, because the save call comes before "&& saved"; the
 * result is false if any save failed.
 */
#include "app/screenshots/list_dialog_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/midi_option_dialog.h"
#include "app/dialogs/preference_dialog.h"
#include "app/dialogs/select_instrument_dialog.h"
#include "app/dialogs/tip_dialog.h"
#include "app/list/converting_list_dlg.h"
#include "conversion/settings_store.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"

namespace pitchloom {

namespace {

// Lets the window lay itself out and paint before it is grabbed.
void Settle(QWidget& window) {
    window.show();
    QEventLoop loop;
    // A 50 ms local event loop lets pending layout and paint events run; the timer is parented to
    // the loop.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

bool SaveScreenshot(QWidget& window, const QString& folder, const QString& name) {
    Settle(window);
    const QPixmap picture = window.grab();
    const QString suffix = picture.devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    const QString path = folder + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
    // A failed write is reported on stderr and returns false; a written path is printed on stdout.
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void FillScreenshotList(ConversionListModel& list, const QString& scratch,
                        const QStringList& names) {
    // mkpath creates Recordings and any missing parent folders.
    QDir(scratch).mkpath(QStringLiteral("Recordings"));
    for (const QString& name : names) {
        QFile file(scratch + QStringLiteral("/Recordings/") + name + QStringLiteral(".wav"));
        // The four bytes are written only if the file opens, but the path is added to the list
        // either way.
        if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
        list.AddWaveFile(file.fileName());
    }
    const std::string out = scratch.toStdString() + "/MIDI/";
    auto midiName = [&](int row) {
        return (names.value(row) + QStringLiteral(".mid")).toStdString();
    };
    // Each finished row is made current and converting, then given its end state, in that order.
    auto settle = [&](int row, auto&& finish) {
        list.SetCurrentRow(row);
        list.SetConverting();
        finish();
    };
    settle(0, [&] { list.SetDone(out, midiName(0)); });
    settle(1, [&] { list.SetDone(out, midiName(1)); });
    settle(2, [&] { list.SetError(kStrUnsupportedWaveFormat); });
    // Needs at least six names, since row 5 is read. Row 5 gets a copy of its own options with
    // only the instrument changed.
    MidiOptions choir = list.RowOptions(5);
    choir.Instrument = 52;
    list.ChangeOptions({5}, choir);
    // Row 3 is left current and converting, so rows 4 and 5 stay waiting.
    list.SetCurrentRow(3);
    list.SetConverting();
}

bool RenderListAndDialogScreenshots(SettingsStore& settings, const QString& scratch,
                                    const QString& folder) {
    ConversionListModel list(settings);
    FillScreenshotList(list, scratch,
                       {QStringLiteral("Morning warm-up"), QStringLiteral("Lullaby (take 2)"),
                        QStringLiteral("Phone memo"), QStringLiteral("Scales in G"),
                        QStringLiteral("Evening song"), QStringLiteral("Whistled tune")});
    bool saved = true;
    {
        // The list window lives in its own scope, so it is destroyed before the dialogs are shown.
        CConvertingListDlg window(list, settings);
        window.resize(820, 260);
        window.view()->selectionModel()->select(
            list.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        saved = SaveScreenshot(window, folder, QStringLiteral("list")) && saved;
        // The second picture is taken after SetPaused, on the same model and window.
        list.SetPaused();
        saved = SaveScreenshot(window, folder, QStringLiteral("list-paused")) && saved;
    }
    // These settings must be written before the Preference dialog is built so that it shows them;
    // the save folder points into the scratch folder.
    settings.WriteInt("Option", "WhichFolder", 0);
    settings.WriteText("Option", "SaveFolder", scratch.toStdString() + "/MIDI/");
    PreferenceDialog preference(settings, false);
    saved = SaveScreenshot(preference, folder, QStringLiteral("preference")) && saved;
    MidiOptionDialog midiOption(settings);
    saved = SaveScreenshot(midiOption, folder, QStringLiteral("midi-option")) && saved;
    SelectInstrumentDialog instrument(72);
    saved = SaveScreenshot(instrument, folder, QStringLiteral("select-instrument")) && saved;
    // Written before TipDialog is constructed, so the dialog reads it.
    settings.WriteInt("Tips", "Number", 9);
    TipDialog tip(settings);
    saved = SaveScreenshot(tip, folder, QStringLiteral("tip-of-the-day")) && saved;
    AboutDialog about;
    saved = SaveScreenshot(about, folder, QStringLiteral("about")) && saved;
    return saved;
}

}  // namespace pitchloom
