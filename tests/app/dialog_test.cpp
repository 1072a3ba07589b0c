// The dialogs: each reads its settings when built and writes them only on OK; refusals keep the
// dialog open; stored values outside their range show as their defaults.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/midi_option_dialog.h"
#include "app/dialogs/preference_dialog.h"
#include "app/dialogs/select_instrument_dialog.h"
#include "app/dialogs/tip_dialog.h"
#include "app/dialogs/tip_texts.h"
#include "app/help/help_window.h"
#include "dialog_test_support.h"

namespace pitchloom {

using test::ModalAnswers;
using test::ScratchSettings;

// Looks a widget up by object name; qFatal stops the whole run when it is missing, so a renamed
// child fails loudly instead of giving a null pointer to the check that follows.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (child == nullptr) {
        qFatal("no child named %s", name);
    }
    return child;
}

class DialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The help window is a single shared instance that a help button creates, so it is deleted
    // once after all tests.
    void cleanupTestCase() { HelpWindow::DeleteInstance(); }

    void preferenceShowsStoredOptionsAndWritesOnlyOnOk() {
        ScratchSettings settings;
        settings.WriteInt("Option", "AutoStart", 1);
        settings.WriteInt("Option", "PlayWave", 0);
        settings.WriteInt("Option", "WhichFolder", 0);
        settings.WriteText("Option", "SaveFolder", settings.Folder().toStdString());
        // Counted after the setup writes, so that only the dialog's own writes are compared.
        const int before = settings.writes();
        {
            PreferenceDialog dialog(settings, false);
            QVERIFY(Child<QCheckBox>(&dialog, "autoStart")->isChecked());
            // Normalize was never stored, so this checks that its default is on.
            QVERIFY(Child<QCheckBox>(&dialog, "normalize")->isChecked());
            QVERIFY(!Child<QCheckBox>(&dialog, "playWave")->isChecked());
            QVERIFY(Child<QRadioButton>(&dialog, "specificFolder")->isChecked());
            QCOMPARE(Child<QLineEdit>(&dialog, "folder")->text(), settings.Folder());
            Child<QCheckBox>(&dialog, "overwrite")->setChecked(true);
            dialog.reject();
        }
        QCOMPARE(settings.writes(), before);  // Cancel writes nothing

        PreferenceDialog dialog(settings, false);
        Child<QCheckBox>(&dialog, "overwrite")->setChecked(true);
        Child<QRadioButton>(&dialog, "sameFolder")->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK writes eight values, unchanged ones such as AutoStart included, not only the two that
        // were edited.
        QCOMPARE(settings.writes(), before + 8);
        QCOMPARE(settings.GetInt("Option", "Overwrite", -1), 1);
        // sameFolder is stored as 1, and specificFolder as 0 (as set up above).
        QCOMPARE(settings.GetInt("Option", "WhichFolder", -1), 1);
        QCOMPARE(settings.GetInt("Option", "AutoStart", -1), 1);
        // The hidden language combo shows the stored (default Korean) choice and keeps it.
        QCOMPARE(settings.GetInt("Option", "LCID", -1), 1042);
    }

    void preferenceFolderFollowsTheRadioButtons() {
        ScratchSettings settings;
        // Nothing is stored, so the dialog starts on the same-folder choice with the folder field
        // and Browse disabled.
        PreferenceDialog dialog(settings, false);
        auto* folder = Child<QLineEdit>(&dialog, "folder");
        auto* browse = Child<QPushButton>(&dialog, "browse");
        QVERIFY(Child<QRadioButton>(&dialog, "sameFolder")->isChecked());
        QVERIFY(!folder->isEnabled() && !browse->isEnabled());
        Child<QRadioButton>(&dialog, "specificFolder")->setChecked(true);
        QVERIFY(folder->isEnabled() && browse->isEnabled());
        // The default folder is the home folder, with its trailing slash.
        QVERIFY(folder->text().endsWith(QLatin1Char('/')));

        // A chosen folder gets its trailing slash.
        dialog.SetFolderBrowser([](QWidget*, const QString&) { return QStringLiteral("/tmp"); });
        // SetFolderBrowser has replaced the folder picker with a lambda, so no native dialog
        // opens; the returned "/tmp" is shown as "/tmp/".
        browse->click();
        QCOMPARE(folder->text(), QStringLiteral("/tmp/"));
        // An empty string from the browser counts as Cancel.
        dialog.SetFolderBrowser([](QWidget*, const QString&) { return QString(); });
        browse->click();
        QCOMPARE(folder->text(), QStringLiteral("/tmp/"));  // Cancel in the browser keeps it
    }

    void preferenceLanguageComboOnlyWithKoreanResources() {
        ScratchSettings settings;
        settings.WriteInt("Option", "LCID", 1033);
        // The second argument decides whether the language combo is shown; with false it stays
        // hidden whatever is stored.
        PreferenceDialog hidden(settings, false);
        QVERIFY(Child<QComboBox>(&hidden, "language")->isHidden());

        PreferenceDialog shown(settings, true);
        auto* language = Child<QComboBox>(&shown, "language");
        QVERIFY(!language->isHidden());
        // The stored 1033 appears as the first entry; choosing the second stores 1042.
        QCOMPARE(language->currentIndex(), 0);
        language->setCurrentIndex(1);
        shown.accept();
        QCOMPARE(settings.GetInt("Option", "LCID", -1), 1042);
    }

    void preferenceRefusesAnInvalidFolderAndStaysOpen_data() {
        QTest::addColumn<QString>("folder");
        // Each row must be refused with the same message: an empty text, a path that does not
        // exist, and an existing path that is a file.
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QStringLiteral("/no/such/folder/");
        QTest::newRow("a file") << QStringLiteral("plain.txt");
    }
    void preferenceRefusesAnInvalidFolderAndStaysOpen() {
        QFETCH(QString, folder);
        ScratchSettings settings;
        // The file row creates a real file in the scratch folder first and uses its full path, so
        // the path exists but is not a folder.
        if (folder == QLatin1String("plain.txt")) {
            QVERIFY(test::WriteFile(settings.Folder() + folder, "x"));
            folder = settings.Folder() + folder;
        }
        PreferenceDialog dialog(settings, false);
        Child<QRadioButton>(&dialog, "specificFolder")->setChecked(true);
        Child<QLineEdit>(&dialog, "folder")->setText(folder);
        // Shown so that isVisible can tell whether the refusal kept the dialog open.
        dialog.show();
        const int before = settings.writes();

        QString message;
        // ModalAnswers answers the message box that accept opens modally; AcknowledgeMessage
        // records its text, and allAnswered proves the box appeared.
        ModalAnswers answers;
        answers.Then(test::AcknowledgeMessage(&message));
        dialog.accept();
        QVERIFY(answers.allAnswered());
        QCOMPARE(message, QStringLiteral("Invalid folder. Please select another folder."));
        QVERIFY(dialog.isVisible());
        // A result of 0 means the dialog was never accepted.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(settings.writes(), before);

        // An existing folder is taken.
        Child<QLineEdit>(&dialog, "folder")->setText(settings.Folder());
        // The same dialog is accepted once the folder exists, storing specificFolder as 0 and the
        // folder text.
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(settings.GetInt("Option", "WhichFolder", -1), 0);
        QCOMPARE(QString::fromStdString(settings.GetText("Option", "SaveFolder", "")),
                 settings.Folder());
    }

    void midiOptionShowsOutOfRangeValuesAsDefaults_data() {
        QTest::addColumn<int>("instrument");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("gain");
        QTest::addColumn<QString>("shownInstrument");
        QTest::addColumn<int>("shownChannel");
        QTest::addColumn<int>("shownGain");
        // Instrument 128 and channel 16 lie outside the lists, so the default program 72 ("073
        // Piccolo") and channel index 0 are shown; gain 16 shows the default 8.
        QTest::newRow("instrument 128, channel 16") << 128 << 16 << 8 << "073 Piccolo" << 0 << 8;
        QTest::newRow("channel -1, gain 16")
            << 0 << -1 << 16 << "001 Acoustic Grand Piano" << 0 << 8;
        // The upper bounds 127, 15 and 0 are kept: programs display one higher, as "128".
        QTest::newRow("in range") << 127 << 15 << 0 << "128 Gun Shot" << 15 << 0;
    }
    void midiOptionShowsOutOfRangeValuesAsDefaults() {
        QFETCH(int, instrument);
        QFETCH(int, channel);
        QFETCH(int, gain);
        QFETCH(QString, shownInstrument);
        QFETCH(int, shownChannel);
        QFETCH(int, shownGain);
        ScratchSettings settings;
        settings.WriteInt("MidiOption", "Instrument", instrument);
        settings.WriteInt("MidiOption", "Channel", channel);
        settings.WriteInt("MidiOption", "BrightnessGain", gain);
        MidiOptionDialog dialog(settings);
        QCOMPARE(Child<QLineEdit>(&dialog, "instrument")->text(), shownInstrument);
        auto* channels = Child<QComboBox>(&dialog, "channel");
        QCOMPARE(channels->currentIndex(), shownChannel);
        // Channel text is one-based with a leading space: index 15 shows " MIDI Channel 16".
        QCOMPARE(channels->currentText(), QStringLiteral(" MIDI Channel %1").arg(shownChannel + 1));
        QCOMPARE(Child<QSlider>(&dialog, "gain")->value(), shownGain);
        QCOMPARE(Child<QLabel>(&dialog, "gainNumber")->text(), QString::number(shownGain));
    }

    // A fresh scratch store has no writes, so the counts below are the dialog's alone.
    void midiOptionForDefaultsWritesSevenValuesOnOk() {
        ScratchSettings settings;
        {
            MidiOptionDialog dialog(settings);
            // Built from settings, the dialog edits the defaults rather than a job.
            QVERIFY(!dialog.forSelectedFiles());
            Child<QComboBox>(&dialog, "channel")->setCurrentIndex(3);
            dialog.reject();
        }
        QCOMPARE(settings.writes(), 0);

        MidiOptionDialog dialog(settings);
        auto* showAtOpen = Child<QCheckBox>(&dialog, "showAtFileOpen");
        QVERIFY(showAtOpen->isEnabled() && showAtOpen->isChecked());
        Child<QComboBox>(&dialog, "channel")->setCurrentIndex(3);
        Child<QComboBox>(&dialog, "volumeChange")->setCurrentIndex(1);
        Child<QComboBox>(&dialog, "onsetDetection")->setCurrentIndex(2);
        Child<QCheckBox>(&dialog, "brightness")->setChecked(true);
        Child<QSlider>(&dialog, "gain")->setValue(3);
        // The number label follows the slider as soon as its value changes.
        QCOMPARE(Child<QLabel>(&dialog, "gainNumber")->text(), QStringLiteral("3"));
        showAtOpen->setChecked(false);

        // Browse chooses the instrument through Select Instrument.
        ModalAnswers answers;
        // This handler runs when Browse opens Select Instrument modally; nothing is stored, so the
        // dialog opens at the default program 72.
        answers.Then([](QWidget* modal) {
            auto* select = qobject_cast<SelectInstrumentDialog*>(modal);
            QVERIFY(select != nullptr);
            QCOMPARE(select->program(), 72);
            // Families hold 8 instruments each, so family 6 row 4 is program 6 * 8 + 4 = 52, shown
            // as "053 Choir Aahs".
            Child<QListWidget>(select, "families")->setCurrentRow(6);  // Ensemble
            Child<QListWidget>(select, "instruments")->setCurrentRow(4);
            select->accept();
        });
        Child<QPushButton>(&dialog, "browse")->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(Child<QLineEdit>(&dialog, "instrument")->text(), QStringLiteral("053 Choir Aahs"));

        dialog.accept();
        // Exactly seven values are written on OK, one per setting checked below.
        QCOMPARE(settings.writes(), 7);
        QCOMPARE(settings.GetInt("MidiOption", "Instrument", -1), 52);
        QCOMPARE(settings.GetInt("MidiOption", "Channel", -1), 3);
        QCOMPARE(settings.GetInt("MidiOption", "VolumeChange", -1), 1);
        QCOMPARE(settings.GetInt("MidiOption", "OnsetDetection", -1), 2);
        QCOMPARE(settings.GetInt("MidiOption", "Brightness", -1), 1);
        QCOMPARE(settings.GetInt("MidiOption", "BrightnessGain", -1), 3);
        QCOMPARE(settings.GetInt("MidiOption", "ShowAtFileOpen", -1), 0);
    }

    void midiOptionForSelectedJobsStartsFromTheJob() {
        MidiOptions job;
        job.Instrument = 40;
        job.Channel = 9;
        job.BrightnessGain = 12;
        // Built from a job, the dialog takes its values from the job and writes no settings.
        MidiOptionDialog dialog(job);
        QVERIFY(dialog.forSelectedFiles());
        auto* showAtOpen = Child<QCheckBox>(&dialog, "showAtFileOpen");
        // The open-time checkbox concerns the defaults only, so it is disabled and unchecked for a
        // job.
        QVERIFY(!showAtOpen->isEnabled());
        QVERIFY(!showAtOpen->isChecked());
        QCOMPARE(Child<QLineEdit>(&dialog, "instrument")->text(), QStringLiteral("041 Violin"));
        QCOMPARE(Child<QComboBox>(&dialog, "channel")->currentIndex(), 9);
        Child<QComboBox>(&dialog, "onsetDetection")->setCurrentIndex(1);
        dialog.accept();
        MidiOptions expected = job;
        expected.OnsetDetection = 1;
        // options() must return the job with just the onset detection changed; every other field
        // stays as given.
        QCOMPARE(dialog.options(), expected);
    }

    void midiOptionHelpOpensItsPage() {
        ScratchSettings settings;
        MidiOptionDialog dialog(settings);
        // Help shows the shared help window on this dialog's page and writes no settings.
        Child<QPushButton>(&dialog, "help")->click();
        QCOMPARE(HelpWindow::Instance()->currentUrl(), QUrl("qrc:/help/midioption.html"));
        QVERIFY(HelpWindow::Instance()->isVisible());
        QCOMPARE(settings.writes(), 0);
    }

    void selectInstrumentOpensAtTheProgram_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("instrument");
        QTest::newRow("piccolo") << 72 << 9 << "073 Piccolo";
        QTest::newRow("first") << 0 << 0 << "001 Acoustic Grand Piano";
        QTest::newRow("last") << 127 << 15 << "128 Gun Shot";
        // Program 128 is outside 0 to 127 and falls back to 72, Piccolo in family 9.
        QTest::newRow("out of range") << 128 << 9 << "073 Piccolo";
    }
    void selectInstrumentOpensAtTheProgram() {
        QFETCH(int, program);
        QFETCH(int, family);
        QFETCH(QString, instrument);
        SelectInstrumentDialog dialog(program);
        auto* families = Child<QListWidget>(&dialog, "families");
        auto* instruments = Child<QListWidget>(&dialog, "instruments");
        // Whatever the program, there are 16 families and each lists 8 instruments.
        QCOMPARE(families->count(), 16);
        QCOMPARE(families->item(5)->text(), QStringLiteral("Orchestra"));
        QCOMPARE(families->currentRow(), family);
        QCOMPARE(instruments->count(), 8);
        QCOMPARE(instruments->currentItem()->text(), instrument);
    }

    void selectInstrumentFamilyChangeAndDoubleClick() {
        SelectInstrumentDialog dialog(72);
        dialog.show();
        auto* families = Child<QListWidget>(&dialog, "families");
        auto* instruments = Child<QListWidget>(&dialog, "instruments");
        // Changing the family fills the list with its instruments and selects the first.
        families->setCurrentRow(3);
        QCOMPARE(instruments->item(0)->text(), QStringLiteral("025 Acoustic Guitar (nylon)"));
        QCOMPARE(instruments->currentRow(), 0);
        // A double click on an instrument is OK.
        QListWidgetItem* item = instruments->item(6);
        const QPoint at = instruments->visualItemRect(item).center();
        // The single click selects row 6 first; the double click then accepts with program 3 * 8 +
        // 6 = 30.
        QTest::mouseClick(instruments->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(instruments->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.program(), 30);
        QVERIFY(!dialog.isVisible());
    }

    void selectInstrumentWithoutSelectionStaysOpen() {
        SelectInstrumentDialog dialog(10);
        dialog.show();
        Child<QListWidget>(&dialog, "instruments")->clearSelection();
        QString message;
        ModalAnswers answers;
        answers.Then(test::AcknowledgeMessage(&message));
        // With no instrument selected, OK shows a message and the program keeps its starting value
        // 10.
        dialog.accept();
        QVERIFY(answers.allAnswered());
        QCOMPARE(message, QStringLiteral("Please select an instrument."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.program(), 10);
    }

    void tipContinuesWhereItStopped_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("afterNext");
        // A stored -1 means nothing is written, so the first start shows tip 1.
        QTest::newRow("first start") << -1 << 1 << 2;
        QTest::newRow("tip 17 then 1") << 17 << 17 << 1;
        // Stored numbers 0 and 18 are outside 1 to 17 and show an empty tip; the next tip is then
        // 1.
        QTest::newRow("tip 18 shows nothing, then tip 1") << 18 << 0 << 1;
        QTest::newRow("tip 0 shows nothing, then tip 1") << 0 << 0 << 1;
    }
    void tipContinuesWhereItStopped() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, afterNext);
        ScratchSettings settings;
        if (stored >= 0) {
            settings.WriteInt("Tips", "Number", stored);
        }
        TipDialog dialog(settings);
        QCOMPARE(dialog.tipText(), TipText(shown));
        QCOMPARE(dialog.tipText().isEmpty(), shown == 0);
        dialog.NextTip();
        QCOMPARE(dialog.tipText(), TipText(afterNext));
        QVERIFY(!dialog.tipText().isEmpty());
        Child<QCheckBox>(&dialog, "showTips")->setChecked(false);
        Child<QPushButton>(&dialog, "close")->click();
        // The stored number is the tip after the one on display, wrapping after 17: showing 2
        // stores 3, showing 1 stores 2.
        QCOMPARE(settings.GetInt("Tips", "Number", -1), afterNext % 17 + 1);
        QCOMPARE(settings.GetInt("Tips", "ShowTips", -1), 0);

        // The next opening continues there.
        TipDialog again(settings);
        // The unchecked box is stored as 0 and read back unchecked on the next opening.
        QCOMPARE(again.tipText(), TipText(afterNext % 17 + 1));
        QVERIFY(!Child<QCheckBox>(&again, "showTips")->isChecked());
    }

    void seventeenDistinctTips() {
        QSet<QString> tips;
        // Every number from 1 to kTipCount gives text, and the set must hold 17 distinct ones, so
        // no two tips share a text.
        for (int n = 1; n <= kTipCount; ++n) {
            QVERIFY(!TipText(n).isEmpty());
            tips.insert(TipText(n));
        }
        QCOMPARE(tips.size(), 17);
        QVERIFY(TipText(18).isEmpty());
    }

    void aboutClosesOnAClick() {
        AboutDialog about;
        // The pointing cursor is set while the dialog is open and is back to an arrow once a click
        // has closed it.
        QCOMPARE(about.cursor().shape(), Qt::PointingHandCursor);
        about.show();
        // A click anywhere in the dialog accepts it.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QCOMPARE(about.cursor().shape(), Qt::ArrowCursor);

        // The picture is drawn, sharp at ratio 2.
        const QImage picture = AboutDialog::Picture(2).toImage();
        // Drawn at ratio 2, the picture is 840 by 520 pixels, and the pixel at (10, 10) must be
        // fully opaque.
        QCOMPARE(picture.size(), QSize(840, 520));
        QVERIFY(picture.pixelColor(10, 10).alpha() == 255);
    }
};

}  // namespace pitchloom

// QTEST_MAIN creates the application and runs each private slot as a test; the moc include is
// needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(pitchloom::DialogTest)
#include "dialog_test.moc"
