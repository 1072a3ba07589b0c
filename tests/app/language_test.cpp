// The program's two languages. This test program runs under a Korean system locale (LANG, set by
// CMake), so the real start-up chooses Korean unless Option/LCID says English; the Preference
// dialog's choice then switches the running program: titles, menus, the list's status words,
// headers and instrument names, the main view's instrument, dialogs opened afterwards and the
// help pages. A failed job keeps its message and help topic through every switch.
#include "app/language.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeView>

#include "app/application.h"
#include "app/dialogs/dialog_texts.h"
#include "app/dialogs/tip_texts.h"
#include "app/help/help_window.h"
#include "app/list/converting_list_dlg.h"
#include "app/main_view.h"
#include "app/main_window.h"
#include "app/support/app_test_environment.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"

using namespace pitchloom;

namespace {

using Model = ConversionListModel;

// The values stored under Option/LCID and read back by the tests to tell which language the
// Preference dialog chose.
constexpr int kEnglish = 1033;
constexpr int kKorean = 1042;

// What the windows show in one language.
struct Expected {
    QString mainTitle;
    QString fileMenu;
    QString openFile;
    QString listTitle;
    QString editMenu;
    QStringList statuses;  // rows 0-3: waiting, done, failed ("Cannot read"), paused
    QString statusHeader;
    QString instrument;  // program 72
    // The prefix of help URLs in this language; the switch loop also uses it to tell which
    // Preference index to pick.
    QString helpFolder;
};

Expected Korean() {
    return {QStringLiteral("톤퀼 피치룸"),
            QStringLiteral("파일(&F)"),
            QStringLiteral("파일 열기(&O)...\tCtrl+O"),
            QStringLiteral("톤퀼 피치룸 변환 목록"),
            QStringLiteral("편집(&E)"),
            {QStringLiteral("대기 중"), QStringLiteral("완료"), QStringLiteral("읽을 수 없음"),
             QStringLiteral("일시 정지")},
            QStringLiteral("상태"),
            QStringLiteral("073 피콜로"),
            QStringLiteral("qrc:/help/ko/")};
}

Expected English() {
    return {QStringLiteral("Tonquill Pitchloom"),
            QStringLiteral("&File"),
            QStringLiteral("&Open File...\tCtrl+O"),
            QStringLiteral("Tonquill Pitchloom Converting List"),
            QStringLiteral("&Edit"),
            {QStringLiteral("Waiting"), QStringLiteral("Done"), QStringLiteral("Cannot read"),
             QStringLiteral("Paused")},
            QStringLiteral("Status"),
            QStringLiteral("073 Piccolo"),
            QStringLiteral("qrc:/help/")};
}

// The main window gives its list window as a plain widget; the callers dereference the cast at
// once.
CConvertingListDlg* ListWindow(PitchloomApplication& app) {
    return qobject_cast<CConvertingListDlg*>(app.mainWindow()->listWindow());
}

// Four jobs: waiting, done, failed on a read error, and paused (the current row).
void QueueJobsInEveryState(PitchloomApplication& app) {
    // The wave files only need to exist for AddWaveFiles to accept them; their content is just the
    // "RIFF" tag.
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("jobs"));
    QStringList paths;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
        paths << folder + QLatin1Char('/') + QLatin1String(name);
        test::WriteTextFile(paths.back(), "RIFF");
    }
    Model& list = *app.list();
    // AddWaveFiles returns how many rows it added, so each of the four paths must make a row.
    QCOMPARE(list.AddWaveFiles(paths), 4);
    // Each state change acts on the current row and starts from converting, so every job is made
    // current and set converting first. Row 0 is never touched and stays waiting. Row 3 is made
    // last, so it ends as the current row.
    list.SetCurrentRow(1);
    list.SetConverting();
    // The folder passed here ends in "/" and is joined with the file name.
    list.SetDone(folder.toStdString() + "/", "b.mid");
    list.SetCurrentRow(2);
    list.SetConverting();
    list.SetError(kStrCannotRead);
    list.SetCurrentRow(3);
    list.SetConverting();
    list.SetPaused();
}

void CheckWindows(PitchloomApplication& app, const Expected& expected) {
    MainWindow& window = *app.mainWindow();
    QCOMPARE(window.windowTitle(), expected.mainTitle);
    // The first action of the menu bar is the File menu's own action, whose text is the menu
    // title.
    QCOMPARE(window.menuBar()->actions().front()->text(), expected.fileMenu);
    QCOMPARE(window.action(Command::OpenFile)->text(), expected.openFile);
    // The context menu holds the same action object as the main window, so the retranslated text
    // is checked once for both.
    QVERIFY(window.contextMenu()->actions().contains(window.action(Command::OpenFile)));
    QCOMPARE(window.view()->text(ViewElement::InstrumentName), expected.instrument);

    CConvertingListDlg& listWindow = *ListWindow(app);
    QCOMPARE(listWindow.windowTitle(), expected.listTitle);
    QCOMPARE(listWindow.findChild<QMenu*>(QStringLiteral("editMenu"))->title(), expected.editMenu);
    // Reads through the view's own model so the check sees what the view shows, not only what the
    // list stores.
    const QAbstractItemModel& shown = *listWindow.view()->model();
    QCOMPARE(shown.headerData(Model::kStatusColumn, Qt::Horizontal).toString(),
             expected.statusHeader);
    // All four rows carry the same program, so each is expected to show the same instrument text.
    for (int row = 0; row < expected.statuses.size(); ++row) {
        QCOMPARE(shown.index(row, Model::kStatusColumn).data().toString(), expected.statuses[row]);
        QCOMPARE(shown.index(row, Model::kInstrumentColumn).data().toString(), expected.instrument);
    }
}

// Chooses the language in the Preference dialog (index 0 English, 1 Korean) and presses OK.
void ChooseInPreference(MainWindow& window, int index, bool* comboShown) {
    // The answer is registered before the action is triggered. The checks after ChooseInPreference
    // rely on the dialog having been accepted by the time the trigger returns.
    test::AnswerNextDialog([index, comboShown](QWidget* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("language"));
        *comboShown = combo->isVisibleTo(dialog);
        combo->setCurrentIndex(index);
        // Queued, so accept runs from the dialog's event loop after the handler has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    window.action(Command::Preference)->trigger();
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test starts without a stored LCID, so start-up falls back to the system locale unless
    // the test writes one.
    void init() { test::ResetSettings(); }
    // Deleting the help window after each test keeps a page or language left by one test out of
    // the next.
    void cleanup() { HelpWindow::DeleteInstance(); }

    void systemSpeaksKorean();
    void koreanSystemStartsInKorean();
    void storedEnglishStartsInEnglish();
    void preferenceSwitchesTheRunningProgramBothWays();
    void failedJobKeepsItsMessageAndHelpTopicThroughSwitches();
    void dialogsOpenedAfterASwitchSpeakItsLanguage();
    void otherSystemLanguagesStayEnglishWhateverTheSetting();
};

// Guards the premise of the start-up tests: without the Korean locale set by CMake, their Korean
// expectations would not hold.
void LanguageTest::systemSpeaksKorean() { QCOMPARE(QLocale::system().language(), QLocale::Korean); }

void LanguageTest::koreanSystemStartsInKorean() {
    PitchloomApplication app(QStringLiteral("language-korean"));
    QVERIFY(app.InitInstance({}));
    QueueJobsInEveryState(app);
    CheckWindows(app, Korean());
    // The first tip must begin with the Korean program name, whose six characters include the
    // space.
    QCOMPARE(TipText(1).left(6), QStringLiteral("톤퀼 피치룸"));
    QCOMPARE(TableText(kStrFirstFamily), QStringLiteral("피아노"));

    // A status text is mapped back to its string by its text: the Korean texts of the error
    // messages and of the status words must differ from each other.
    QSet<QString> statusTexts;
    // The ids are walked from the first error text through kStrPaused, skipping the ids between
    // the last error text and kStrWaiting. Any Korean text seen twice fails and names the repeated
    // text.
    for (int id = kStrFirstErrorText; id <= kStrPaused; ++id) {
        if (id > kStrLastErrorText && id < kStrWaiting) continue;
        QVERIFY2(!statusTexts.contains(TableText(id)), qPrintable(TableText(id)));
        statusTexts.insert(TableText(id));
    }
}

void LanguageTest::storedEnglishStartsInEnglish() {
    // A stored English choice must win over the Korean system locale at start-up.
    test::WriteSettings({{QStringLiteral("Option/LCID"), kEnglish}});
    PitchloomApplication app(QStringLiteral("language-english"));
    QVERIFY(app.InitInstance({}));
    QueueJobsInEveryState(app);
    CheckWindows(app, English());
}

void LanguageTest::preferenceSwitchesTheRunningProgramBothWays() {
    PitchloomApplication app(QStringLiteral("language-switch"));
    QVERIFY(app.InitInstance({}));
    QueueJobsInEveryState(app);
    MainWindow& window = *app.mainWindow();
    // Reads the same settings the program writes, showing that the choice is stored as well as
    // applied.
    QtSettingsStore settings;

    bool comboShown = false;
    ChooseInPreference(window, 0, &comboShown);
    // The language combo must be visible to the user on a Korean system.
    QVERIFY(comboShown);
    QCOMPARE(settings.GetInt("Option", "LCID", -1), kEnglish);
    CheckWindows(app, English());

    ChooseInPreference(window, 1, &comboShown);
    QCOMPARE(settings.GetInt("Option", "LCID", -1), kKorean);
    CheckWindows(app, Korean());

    // OK without a change of language leaves every text as it is.
    ChooseInPreference(window, 1, &comboShown);
    CheckWindows(app, Korean());
}

void LanguageTest::failedJobKeepsItsMessageAndHelpTopicThroughSwitches() {
    PitchloomApplication app(QStringLiteral("language-failed"));
    QVERIFY(app.InitInstance({}));
    QueueJobsInEveryState(app);
    Model& list = *app.list();
    CConvertingListDlg& listWindow = *ListWindow(app);
    // The list keeps string ids rather than texts, and these ids are compared after every switch.
    const std::vector<int> statusIds{kStrWaiting, kStrDone, kStrCannotRead, kStrPaused};
    QCOMPARE(list.StatusIds(), statusIds);

    // Row 2 is the job that failed on the read error; its topic opens under the Korean help folder
    // while the program runs in Korean.
    listWindow.ShowErrorHelp(2);
    QCOMPARE(HelpWindow::Instance()->currentUrl().toString(),
             QStringLiteral("qrc:/help/ko/messages.html#ERRLNK_READ"));

    bool comboShown = false;
    // Starting from Korean, every pass changes the language: first to English, then back to
    // Korean, then to English again.
    for (const Expected& language : {English(), Korean(), English()}) {
        ChooseInPreference(*app.mainWindow(), language.helpFolder == Korean().helpFolder ? 1 : 0,
                           &comboShown);
        QCOMPARE(list.StatusIds(), statusIds);
        // The failed row keeps its failure image through each switch.
        QCOMPARE(list.Image(2, Model::kStatusColumn), int(Model::kFailedImage));
        // The open help page turns into its other-language twin (the window hears of the switch
        // through a posted event).
        QTRY_COMPARE(HelpWindow::Instance()->currentUrl().toString(),
                     language.helpFolder + QStringLiteral("messages.html#ERRLNK_READ"));
        // A help window made fresh after the switch must also open the page of the current
        // language.
        HelpWindow::DeleteInstance();
        listWindow.ShowErrorHelp(2);
        QCOMPARE(HelpWindow::Instance()->currentUrl().toString(),
                 language.helpFolder + QStringLiteral("messages.html#ERRLNK_READ"));
    }
}

void LanguageTest::dialogsOpenedAfterASwitchSpeakItsLanguage() {
    PitchloomApplication app(QStringLiteral("language-dialogs"));
    QVERIFY(app.InitInstance({}));
    MainWindow& window = *app.mainWindow();
    // One language per case: the Preference index to choose, and the MIDI Option dialog's expected
    // title and OK text.
    struct Case {
        int preferenceIndex;
        QString title;
        QString ok;
    };
    const Case cases[] = {
        {0, QStringLiteral("MIDI Option"), QStringLiteral("OK")},
        {1, QStringLiteral("MIDI 옵션"), QStringLiteral("확인")},
    };
    for (const Case& c : cases) {
        bool comboShown = false;
        ChooseInPreference(window, c.preferenceIndex, &comboShown);
        QString title;
        QString ok;
        test::AnswerNextDialog([&](QWidget* dialog) {
            title = dialog->windowTitle();
            // The OK button's text may carry a '&' mnemonic, which is removed before the
            // comparison.
            ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
            // Rejected, so the MIDI options in the settings stay as they were.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
        window.action(Command::MidiOption)->trigger();
        QCOMPARE(title, c.title);
        QCOMPARE(ok.remove(QLatin1Char('&')), c.ok);
    }
}

// With an English, German or Japanese system, even a stored Korean LCID chooses English. No
// translation is offered, Reload reports no change, the table texts stay English, and help URLs
// carry no language folder.
void LanguageTest::otherSystemLanguagesStayEnglishWhateverTheSetting() {
    test::WriteSettings({{QStringLiteral("Option/LCID"), kKorean}});
    QtSettingsStore settings;
    for (const QLocale::Language system : {QLocale::English, QLocale::German, QLocale::Japanese}) {
        // A fresh choice for each system locale, so nothing chosen for one locale carries over to
        // the next.
        LanguageChoice language;
        language.Choose(settings, QLocale(system));
        QCOMPARE(language.chosenLcid(), kEnglish);
        QVERIFY(!language.translationAvailable());
        QVERIFY(!language.Reload(settings));
        QCOMPARE(TableText(kStrWaiting), QStringLiteral("Waiting"));
        QCOMPARE(HelpWindow::TopicUrl(QStringLiteral("index.html")).toString(),
                 QStringLiteral("qrc:/help/index.html"));
    }
}

PITCHLOOM_APP_TEST_MAIN(LanguageTest)

#include "language_test.moc"
