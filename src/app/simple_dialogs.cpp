/*
 * Builds the program's small modal dialogs and windows from stock Qt widgets. Each dialog function
 * creates a QDialog on the stack, presets its controls from SettingsStore, and runs exec(). The
 * handler wired to OK writes the controls back and accepts, so Cancel leaves every setting
 * untouched. The lambdas capture the function's locals by reference, which works only because
 * exec() runs the event loop inside the same call. The help page and the list window instead
 * become separate top-level windows that outlive the call and are owned by the parent widget.
 */
#include "app/simple_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "conversion/output_naming.h"
#include "conversion/settings_store.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"

namespace pitchloom {

namespace {

// Looks the text up in the "Dialogs" translation context; the literal is both the lookup key and
// the text shown when no translation exists.
QString Tr(const char* text) { return QCoreApplication::translate("Dialogs", text); }

// Maps a string-table id to its source text with StringText, then translates it under
// kStringTableContext rather than "Dialogs".
QString StringTr(int id) {
    return QCoreApplication::translate(kStringTableContext, StringText(id));
}

// The check box is created without a parent; adding it to the layout reparents it to the dialog,
// which then owns and deletes it.
QCheckBox* AddCheck(QVBoxLayout* layout, const char* text, bool checked) {
    auto* box = new QCheckBox(Tr(text));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

// Only Cancel is wired here; each caller connects accepted itself so it can validate and store the
// controls before calling accept().
QDialogButtonBox* AddOkCancel(QDialog& dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// Tip texts in display order. The stored tip number is one-based into this array: 1 selects the
// first entry and kTipCount the last.
constexpr const char* kTips[] = {
    "Tonquill Pitchloom converts wave files of 44100 Hz, 16-bit, mono into MIDI files, several "
    "at once.",
    "Drop wave files onto the main window to queue them. \"Always on Top\" keeps the window in "
    "reach.",
    "Press Space to start converting, and again to pause or resume.",
    "Double-click a converted file in the list to play it; the LIST key shows the list.",
    "Double-click an instrument in the list to change it.",
    "Right-click a row of the list to set its MIDI options.",
    "Ctrl+L shows or hides the conversion list.",
    "Alt+Del clears the failed jobs; double-click an error icon to read what went wrong.",
    "Jobs run in list order; the Up and Down keys of the list reorder them.",
    "DONE counts the converted jobs, JOBS all jobs of the list.",
    "Shift+Del or Ctrl+E empty the list.",
    "Ctrl+Del clears the converted jobs from the list.",
    "How the brightness effect sounds depends on your MIDI device.",
    "A brightness gain of 8 suits the human voice; use less for high voices, more for low ones.",
    "Onset detection decides where new notes start; continuous notes bend within an octave.",
    "Online Check Update tells you whether a newer version is out.",
    "Share your recordings and questions in the online user's forum.",
};
// Seventeen tips; this is where the tip number wraps back to 1.
constexpr int kTipCount = static_cast<int>(std::size(kTips));

// The folders the help pages may be found in, first match wins.
QStringList HelpFolders() {
    // Tried in this order: a share/pitchloom/help tree beside the binary's folder, a help folder
    // next to the binary, and a path fixed at build time.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pitchloom/help"),
            QCoreApplication::applicationDirPath() + QStringLiteral("/help"),
            QStringLiteral(PITCHLOOM_HELP_SOURCE_DIR)};
}

}  // namespace

bool ShowPreferenceDialog(QWidget* parent, SettingsStore& settings) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Tr("Preference"));
    auto* layout = new QVBoxLayout(&dialog);
    QCheckBox* autoStart = AddCheck(layout, "&Automatic converting start when open wave files",
                                    settings.IsSet(settings::kAutoStart));
    QCheckBox* normalize = AddCheck(layout, "&Normalize", settings.IsSet(settings::kNormalize));
    QCheckBox* playWave = AddCheck(layout, "&Play current wave file during its conversion",
                                   settings.IsSet(settings::kPlayWave));
    QCheckBox* soundDone = AddCheck(layout, "&Sound notify when each conversion is done",
                                    settings.IsSet(settings::kSoundDone));
    QCheckBox* overwrite =
        AddCheck(layout, "Over&write existing MIDI file", settings.IsSet(settings::kOverwrite));
    auto* sameFolder = new QRadioButton(Tr("Sa&me folder with wave file"));
    auto* specificFolder = new QRadioButton(Tr("Sp&ecific folder"));
    (settings.IsSet(settings::kWhichFolder) ? sameFolder : specificFolder)->setChecked(true);
    // Starts from the stored folder, with DefaultSaveFolder() passed as Read's default value.
    auto* folder = new QLineEdit(
        QString::fromStdString(settings.Read(settings::kSaveFolder, DefaultSaveFolder())));
    auto* browse = new QPushButton(Tr("&Browse..."));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(browse);
    layout->addWidget(sameFolder);
    layout->addWidget(specificFolder);
    layout->addLayout(folderRow);
    // The folder text and Browse are usable only while Specific folder is checked. This runs once
    // now for the initial state and again on each toggle.
    const auto enableFolder = [&] {
        folder->setEnabled(specificFolder->isChecked());
        browse->setEnabled(specificFolder->isChecked());
    };
    enableFolder();
    QObject::connect(specificFolder, &QRadioButton::toggled, &dialog, enableFolder);
    // A cancelled chooser returns an empty string and leaves the box alone. A picked folder gets a
    // trailing slash, so /home/u/midi becomes /home/u/midi/.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        QString chosen =
            QFileDialog::getExistingDirectory(&dialog, Tr("Select Folder"), folder->text());
        if (chosen.isEmpty()) return;
        if (!chosen.endsWith(QLatin1Char('/'))) chosen += QLatin1Char('/');
        folder->setText(chosen);
    });
    QDialogButtonBox* buttons = AddOkCancel(dialog, layout);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // With Specific folder chosen, text that is not an existing directory keeps the dialog
        // open after the message. With Same folder, the text is stored without any check.
        if (specificFolder->isChecked() && !QFileInfo(folder->text()).isDir()) {
            QMessageBox::information(&dialog, Tr("Information"),
                                     Tr("Invalid folder. Please select another folder."));
            return;
        }
        QString saveFolder = folder->text();
        // Adds the trailing slash to hand-typed text as well. An empty text stays empty rather
        // than becoming "/".
        if (!saveFolder.isEmpty() && !saveFolder.endsWith(QLatin1Char('/'))) {
            saveFolder += QLatin1Char('/');
        }
        // Every write is attempted even after one fails. The &= collects the results so a single
        // message covers all failures, and the dialog still closes with OK afterwards.
        bool stored = settings.Write(settings::kAutoStart, autoStart->isChecked());
        stored &= settings.Write(settings::kNormalize, normalize->isChecked());
        stored &= settings.Write(settings::kPlayWave, playWave->isChecked());
        stored &= settings.Write(settings::kSoundDone, soundDone->isChecked());
        stored &= settings.Write(settings::kOverwrite, overwrite->isChecked());
        stored &= settings.Write(settings::kWhichFolder, sameFolder->isChecked() ? 1 : 0);
        stored &= settings.Write(settings::kSaveFolder, saveFolder.toStdString());
        if (!stored) {
            QMessageBox::information(&dialog, Tr("Information"),
                                     Tr("Cannot save options to windows registry."));
        }
        dialog.accept();
    });
    // exec() blocks until accept or reject; the result tells the caller whether the settings were
    // written.
    return dialog.exec() == QDialog::Accepted;
}

bool ShowMidiOptionDialog(QWidget* parent, SettingsStore& settings) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Tr("MIDI Option"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* instrument = new QComboBox;
    // One entry per MIDI program, with text ids running consecutively from kStrFirstInstrument.
    // The combo index is the stored program number, so index 0 is program 0.
    for (int program = 0; program < kInstrumentCount; ++program) {
        instrument->addItem(StringTr(kStrFirstInstrument + program));
    }
    instrument->setCurrentIndex(settings.Read(settings::kInstrument));
    form->addRow(Tr("Instrument"), instrument);
    auto* channel = new QComboBox;
    // Channels are shown counting from 1, but the stored index counts from 0: index 9 reads "MIDI
    // Channel 10".
    for (int c = 1; c <= 16; ++c) channel->addItem(Tr(" MIDI Channel %1").arg(c));
    channel->setCurrentIndex(settings.Read(settings::kChannel));
    form->addRow(Tr("Channel"), channel);
    auto* volume = new QComboBox;
    volume->addItem(Tr(" MIDI Control 0x0B - Volume Expression"));
    volume->addItem(Tr(" MIDI Control 0x07 - Channel Volume"));
    // The stored index picks the controller: 0 for 0x0B (expression), 1 for 0x07 (channel volume).
    volume->setCurrentIndex(settings.Read(settings::kVolumeChange));
    form->addRow(Tr("Volume"), volume);
    auto* onsets = new QComboBox;
    onsets->addItem(Tr(" New onset only at time of strong volume attack"));
    onsets->addItem(Tr(" Plus at time of volume and note transition together"));
    onsets->addItem(Tr(" Plus at time of every note transition"));
    // Three stored levels, 0 to 2; each adds onset triggers to the level before.
    onsets->setCurrentIndex(settings.Read(settings::kOnsetDetection));
    form->addRow(Tr("Onset detection"), onsets);
    auto* brightness = new QCheckBox(Tr("Brightness Effect"));
    brightness->setChecked(settings.Read(settings::kBrightness) != 0);
    form->addRow(QString(), brightness);
    auto* gain = new QSlider(Qt::Horizontal);
    // Stored gain range is 0 to 15. The number label beside the slider follows every value change.
    gain->setRange(0, 15);
    gain->setValue(settings.Read(settings::kBrightnessGain));
    auto* gainNumber = new QLabel(QString::number(gain->value()));
    QObject::connect(gain, &QSlider::valueChanged, gainNumber,
                     [gainNumber](int value) { gainNumber->setNum(value); });
    auto* gainRow = new QHBoxLayout;
    gainRow->addWidget(gain, 1);
    gainRow->addWidget(gainNumber);
    form->addRow(Tr("Brightness gain"), gainRow);
    QCheckBox* showAtOpen =
        AddCheck(layout, "&Show this dialog automatically when select wave files",
                 settings.IsSet(settings::kShowAtFileOpen));
    QDialogButtonBox* buttons = AddOkCancel(dialog, layout);
    // Writes every control back under its key, with check boxes stored as 1 or 0, then accepts.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        settings.Write(settings::kInstrument, instrument->currentIndex());
        settings.Write(settings::kChannel, channel->currentIndex());
        settings.Write(settings::kVolumeChange, volume->currentIndex());
        settings.Write(settings::kOnsetDetection, onsets->currentIndex());
        settings.Write(settings::kBrightness, brightness->isChecked() ? 1 : 0);
        settings.Write(settings::kBrightnessGain, gain->value());
        settings.Write(settings::kShowAtFileOpen, showAtOpen->isChecked() ? 1 : 0);
        dialog.accept();
    });
    return dialog.exec() == QDialog::Accepted;
}

// Shows one tip on opening and another on each Next Tip press. The next tip number and the Show
// Tips choice are stored however the dialog closes.
void ShowTipOfTheDay(QWidget* parent, SettingsStore& settings) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Tr("Tip of the Day"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel;
    text->setWordWrap(true);
    text->setMinimumSize(320, 90);
    text->setMargin(12);
    text->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b0aa9c;"));
    layout->addWidget(text);
    int number = settings.Read(settings::kTipNumber);
    // number always holds the tip to show next. With 17 tips: a stored 17 shows the last tip and
    // wraps to 1. A stored 0 or 40 shows empty text, resets to 0 and becomes 1, so the next press
    // shows the first tip.
    const auto showTip = [&] {
        text->setText(number >= 1 && number <= kTipCount ? Tr(kTips[number - 1]) : QString());
        if (number < 1 || number > kTipCount) number = 0;
        number = number % kTipCount + 1;
    };
    showTip();
    auto* show = new QCheckBox(Tr("Show Tips on StartUp"));
    show->setChecked(settings.IsSet(settings::kShowTips));
    auto* next = new QPushButton(Tr("Next Tip"));
    auto* close = new QPushButton(Tr("Close"));
    auto* row = new QHBoxLayout;
    row->addWidget(show, 1);
    row->addWidget(next);
    row->addWidget(close);
    layout->addLayout(row);
    QObject::connect(next, &QPushButton::clicked, &dialog, showTip);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Close, Escape and the title bar all end exec(); the two writes below run in every case.
    dialog.exec();
    settings.Write(settings::kShowTips, show->isChecked() ? 1 : 0);
    settings.Write(settings::kTipNumber, number);
}

void ShowAboutDialog(QWidget* parent) {
    // The version is whatever QCoreApplication::applicationVersion() was given. QMessageBox
    // renders the rich text as HTML.
    QMessageBox::about(parent, Tr("About Tonquill Pitchloom"),
                       Tr("<h3>Tonquill Pitchloom %1</h3><p>Turns a recording of one melodic line "
                          "into a Standard MIDI File.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}

void ShowHelpPage(QWidget* parent, const QString& page) {
    // Splits "midioption.html#volume" into the file "midioption.html" and the anchor "volume".
    // Without a '#', the anchor is empty.
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    for (const QString& folder : HelpFolders()) {
        QDir dir(folder);
        // In each folder the requested page wins, then index.html; a folder holding neither is
        // skipped. A folder that has only index.html ends the search there, even if a later folder
        // has the requested page.
        const QString name = dir.exists(file) ? file : QStringLiteral("index.html");
        if (!dir.exists(name)) continue;
        // A top-level window parented to parent and deleted when closed, so each call opens a
        // fresh window the caller need not track.
        auto* browser = new QTextBrowser(parent);
        browser->setWindowFlag(Qt::Window);
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(Tr("Tonquill Pitchloom Help"));
        browser->setOpenExternalLinks(true);
        browser->resize(640, 520);
        QUrl url = QUrl::fromLocalFile(dir.absoluteFilePath(name));
        // The anchor is applied only when the requested page itself opened, never to the
        // index.html fallback.
        if (!anchor.isEmpty() && name == file) url.setFragment(anchor);
        browser->setSource(url);
        browser->show();
        return;
    }
    // Reached only when no folder holds either the page or index.html.
    QMessageBox::information(parent, Tr("Information"), Tr("The help pages are not installed."));
}

QWidget* CreateListWindow(ConversionListModel& list, SettingsStore&, QWidget* parent) {
    // The window flag makes the view a separate window; like any child window it stays hidden
    // until shown, and the parent deletes it.
    auto* view = new QTableView(parent);
    view->setWindowFlag(Qt::Window);
    view->setWindowTitle(StringTr(kStrListWindowTitle));
    view->setModel(&list);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    // Each column's width comes from the model class, for columns 0 up to kColumnCount.
    for (int column = 0; column < ConversionListModel::kColumnCount; ++column) {
        view->setColumnWidth(column, ConversionListModel::ColumnWidth(column));
    }
    view->resize(570, 400);
    return view;
}

}  // namespace pitchloom
