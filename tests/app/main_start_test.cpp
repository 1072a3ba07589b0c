// Start-up and the main frame: one copy per user (a second start hands its files over and ends),
// the first-start Preference dialog and the tips afterwards, the frame's fixed size, kept place
// and "Always on Top", the menus' commands and where the Online commands lead.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "app/application.h"
#include "app/main_view.h"
#include "app/main_window.h"
#include "app/online_pages.h"
#include "app/single_instance.h"
#include "app/support/app_test_environment.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"

using namespace pitchloom;

namespace {

// Builds a socket path inside the runtime folder, which the fixture points at a per-run scratch
// folder, so a test's name cannot meet a real running copy or another run.
QString TestServerName(const char* name) {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/") +
           QLatin1String(name);
}

}  // namespace

// Each slot builds its own windows and settings store; init() runs before every slot, so each
// starts from the quiet settings with no first-start dialogs and no playback.
class MainStartTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { test::ResetSettings(); }

    void secondInstanceHandsItsFilesToTheFirstAndEnds();
    void staleSocketOfACrashedCopyIsReplaced();
    void firstStartShowsPreferenceOnceThenTips();
    void storedPlaceIsUsedOnlyWhenTheFrameFitsOnScreen_data();
    void storedPlaceIsUsedOnlyWhenTheFrameFitsOnScreen();
    void frameKeepsItsPlaceAndTopMostWhenClosed();
    void frameHasAFixedSizeAroundTheView();
    void menusCarryEveryCommand();
    void onlineCommandsOpenHelpPagesUntilAddressesAreSet();
    void onlineAddressesComeFromTheBuildSetting();
};

// The first copy claims the name and opens its frame minimized. The second, given one real wave
// and one path that does not exist, is expected to refuse to start, show a message box and create
// no frame. The first copy is expected to gain exactly one row and have its frame restored.
void MainStartTest::secondInstanceHandsItsFilesToTheFirstAndEnds() {
    const QString name = TestServerName("handover.socket");
    PitchloomApplication first(name);
    QVERIFY(first.InitInstance({}));
    first.mainWindow()->showMinimized();
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("hand"));
    const QString wave = folder + QStringLiteral("/from the file manager.wav");
    test::WriteToneWave(wave, 440.0, 0.3);

    QString message;
    // The answer is registered before the second copy starts because the message box runs its own
    // modal loop; the poll picks the box up there, records its text and accepts it through a
    // queued call, so the box closes after the callback has returned.
    test::AnswerNextDialog([&](QWidget* box) {
        message = qobject_cast<QMessageBox*>(box)->text();
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    });
    // Same name as the first copy, so this one finds the name already taken.
    PitchloomApplication second(name);
    QVERIFY(!second.InitInstance({wave, folder + QStringLiteral("/missing.wav")}));
    QCOMPARE(message, QStringLiteral("Tonquill Pitchloom is running"));
    QVERIFY(second.mainWindow() == nullptr);
    // QTRY_COMPARE keeps the event loop running until the handed-over files arrive, since they
    // come through the socket rather than by a direct call; the missing file is expected to add no
    // row, hence 1 for two paths.
    QTRY_COMPARE(first.list()->CountAll(), 1);
    QCOMPARE(first.list()->Text(0, ConversionListModel::kWaveFileColumn),
             QStringLiteral("from the file manager.wav"));
    // Receiving files is expected to bring the minimized frame back up.
    QVERIFY(!first.mainWindow()->isMinimized());
}

// Leaves a file at the socket path with no server behind it. A fresh SingleInstance is then
// expected to claim the name anyway and a second one to be refused. A relative path handed over is
// expected to reach the first as an absolute path.
void MainStartTest::staleSocketOfACrashedCopyIsReplaced() {
    const QString name = TestServerName("stale.socket");
    {
        // A socket file with nobody listening, as a crashed copy leaves it.
        QLocalServer crashed;
        // The server is destroyed at the end of this block, so nothing listens on the name
        // afterwards.
        QVERIFY(crashed.listen(name));
        crashed.setMaxPendingConnections(0);
    }
    // A plain file written at the same path keeps the path occupied after the server is gone.
    QFile leftover(name);
    leftover.open(QIODevice::WriteOnly);
    leftover.close();
    SingleInstance instance(name);
    QVERIFY(instance.Claim());
    SingleInstance later(name);
    QVERIFY(!later.Claim());
    QSignalSpy asked(&instance, &SingleInstance::activationRequested);
    // HandOver runs in the same process as the claimed instance, so asked.wait() must spin the
    // event loop, for up to 5 seconds, before the request can be delivered.
    QVERIFY(later.HandOver({QStringLiteral("relative.wav")}));
    QVERIFY(asked.wait(5000));
    // The signal's first argument is the file list; the relative name is expected to arrive with a
    // leading slash, resolved to an absolute path.
    const QStringList files = asked.at(0).at(0).toStringList();
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].startsWith(QLatin1Char('/')));
}

// Both first-start flags are on. The first run is expected to show only the Preference dialog and
// then store ShowPreference as 0, so the second run skips it and shows the tip instead. Each
// dialog is rejected, so the result does not depend on the dialog saving anything.
void MainStartTest::firstStartShowsPreferenceOnceThenTips() {
    test::WriteSettings(
        {{QStringLiteral("Option/ShowPreference"), 1}, {QStringLiteral("Tips/ShowTips"), 1}});
    QStringList shown;
    const auto cancel = [&](QWidget* dialog) {
        shown << dialog->windowTitle();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    };
    {
        test::AnswerNextDialog(cancel);
        // Each program lives in its own block, so it is destroyed before the next one is created
        // with the same server name.
        PitchloomApplication program(TestServerName("first.socket"));
        QVERIFY(program.InitInstance({}));
        QCOMPARE(shown, QStringList({"Preference"}));
        program.mainWindow()->close();
    }
    {
        test::AnswerNextDialog(cancel);
        PitchloomApplication program(TestServerName("first.socket"));
        QVERIFY(program.InitInstance({}));
        QCOMPARE(shown, QStringList({"Preference", "Tip of the Day"}));
        program.mainWindow()->close();
    }
    QtSettingsStore stored;
    QCOMPARE(stored.GetInt("Option", "ShowPreference", -1), 0);
    // After the second run, the tip counter under Tips/Number is expected to read 2.
    QCOMPARE(stored.GetInt("Tips", "Number", -1), 2);
}

// Places are stored as "x,y" text. Every rejected form is expected to fall back to (100, 100): an
// out-of-range number, a place past the right edge, a negative coordinate, letters, or no entry at
// all. Only a place at which the frame fits is kept.
void MainStartTest::storedPlaceIsUsedOnlyWhenTheFrameFitsOnScreen_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("kept") << QStringLiteral("150,120") << QPoint(150, 120);
    QTest::newRow("off screen") << QStringLiteral("5000,5000") << QPoint(100, 100);
    QTest::newRow("past the right edge") << QStringLiteral("700,10") << QPoint(100, 100);
    QTest::newRow("negative") << QStringLiteral("-5,10") << QPoint(100, 100);
    QTest::newRow("letters") << QStringLiteral("left,top") << QPoint(100, 100);
    // A null string means the key is never written, as opposed to an empty value.
    QTest::newRow("missing") << QString() << QPoint(100, 100);
}

void MainStartTest::storedPlaceIsUsedOnlyWhenTheFrameFitsOnScreen() {
    QFETCH(QString, stored);
    QFETCH(QPoint, expected);
    QtSettingsStore settings;
    // isNull rather than isEmpty, so only the "missing" row leaves the Place key absent.
    if (!stored.isNull()) settings.WriteText("MainInfo", "Place", stored.toStdString());
    ConversionListModel list(settings);
    // The place is checked straight after construction, without show(), so the constructor itself
    // must apply or reject the stored place.
    MainWindow window(settings, list, nullptr);
    QCOMPARE(window.pos(), expected);
}

// Moving the frame and switching Always on Top must both persist. The place is stored as the
// "130,140" text the previous test reads back, and the flag as 1 under TopMost. A new frame on the
// same store is expected to restore both, with the menu item checked.
void MainStartTest::frameKeepsItsPlaceAndTopMostWhenClosed() {
    QtSettingsStore settings;
    ConversionListModel list(settings);
    {
        MainWindow window(settings, list, nullptr);
        window.show();
        // Moved after show(), so the window system has placed the frame first and this move is the
        // last one.
        window.move(130, 140);
        window.action(Command::AlwaysOnTop)->trigger();
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.action(Command::AlwaysOnTop)->isChecked());
        QCOMPARE(window.pos(), QPoint(130, 140));
        // Closed and destroyed inside the block, so the stored values are read after this frame is
        // gone.
        window.close();
    }
    QCOMPARE(settings.GetText("MainInfo", "Place", ""), std::string("130,140"));
    QCOMPARE(settings.GetInt("MainInfo", "TopMost", -1), 1);
    MainWindow reopened(settings, list, nullptr);
    QCOMPARE(reopened.pos(), QPoint(130, 140));
    QVERIFY(reopened.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(reopened.action(Command::AlwaysOnTop)->isChecked());
}

// The frame has one fixed size: the view at 309 by 208 plus the menu bar's height, equal minimum
// and maximum sizes, and no maximize button.
void MainStartTest::frameHasAFixedSizeAroundTheView() {
    QtSettingsStore settings;
    ConversionListModel list(settings);
    MainWindow window(settings, list, nullptr);
    window.show();
    // Sizes are checked after show(), so the menu bar has its real height.
    QCOMPARE(window.view()->size(), QSize(309, 208));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.height(), 208 + window.menuBar()->height());
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// Walks every top-level menu in order, skipping separators, and expects the same sixteen texts in
// the same order in the context menu, so the two menus can differ only in their separators.
void MainStartTest::menusCarryEveryCommand() {
    QtSettingsStore settings;
    ConversionListModel list(settings);
    MainWindow window(settings, list, nullptr);
    QStringList menuTexts;
    for (QAction* top : window.menuBar()->actions()) {
        // Each top-level action is expected to carry a submenu.
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator()) menuTexts << item->text();
        }
    }
    QStringList contextTexts;
    for (QAction* item : window.contextMenu()->actions()) {
        if (!item->isSeparator()) contextTexts << item->text();
    }
    // The text after a tab is the shortcut shown beside the item; the bound keys are checked
    // separately below, since the text alone binds nothing.
    const QStringList expected = {"&Open File...\tCtrl+O",
                                  "&Empty List\tCtrl+E",
                                  "E&xit",
                                  "&Start\tSPACE",
                                  "Ca&ncel",
                                  "Converting &List\tCtrl+L",
                                  "Always on &Top",
                                  "&MIDI Option...\tCtrl+M",
                                  "&Preference...\tCtrl+P",
                                  "&Help...\tF1",
                                  "&Tip of the Day...",
                                  "Online &Information...",
                                  "Online &FAQ...",
                                  "Online &User's Forum...",
                                  "Online &Check Update...",
                                  "&About Tonquill Pitchloom..."};
    QCOMPARE(menuTexts, expected);
    QCOMPARE(contextTexts, expected);
    const std::map<Command, QKeySequence> keys = {
        {Command::OpenFile, QKeySequence(QStringLiteral("Ctrl+O"))},
        {Command::EmptyList, QKeySequence(QStringLiteral("Ctrl+E"))},
        {Command::StartPause, QKeySequence(Qt::Key_Space)},
        {Command::ConvertingList, QKeySequence(QStringLiteral("Ctrl+L"))},
        {Command::MidiOption, QKeySequence(QStringLiteral("Ctrl+M"))},
        {Command::Preference, QKeySequence(QStringLiteral("Ctrl+P"))},
        {Command::Help, QKeySequence(Qt::Key_F1)}};
    for (const auto& [command, key] : keys) QCOMPARE(window.action(command)->shortcut(), key);

    // The list window's command shows and hides it, with a check mark while it is visible.
    QWidget listWindow;
    // The list window must be set before the command is triggered; each trigger flips its
    // visibility and the item's check mark together.
    window.SetListWindow(&listWindow);
    window.action(Command::ConvertingList)->trigger();
    QVERIFY(listWindow.isVisible());
    QVERIFY(window.action(Command::ConvertingList)->isChecked());
    window.action(Command::ConvertingList)->trigger();
    QVERIFY(!listWindow.isVisible());
    QVERIFY(!window.action(Command::ConvertingList)->isChecked());
}

// showHelp is replaced by a recorder, so nothing opens. With no online addresses configured, each
// Online command is expected to open its own help page and Help the index, in trigger order.
void MainStartTest::onlineCommandsOpenHelpPagesUntilAddressesAreSet() {
    QtSettingsStore settings;
    ConversionListModel list(settings);
    MainWindow window(settings, list, nullptr);
    QStringList pages;
    window.showHelp = [&](const QString& page) { pages << page; };
    for (Command command : {Command::OnlineInformation, Command::OnlineFaq, Command::OnlineForum,
                            Command::OnlineCheckUpdate, Command::Help}) {
        window.action(command)->trigger();
    }
    QCOMPARE(pages,
             QStringList({"information.html", "faq.html", "forum.html", "update.html", "index.html"}));
}

// OnlineAddress takes a command's address by its place in the space-separated list: information
// first, FAQ second, forum third, update fourth. Here the third entry is a file: URL, so the forum
// gets nothing.
void MainStartTest::onlineAddressesComeFromTheBuildSetting() {
    const QString configured =
        QStringLiteral("https://example.org/info https://example.org/faq file:///bin/sh");
    QCOMPARE(OnlineAddress(Command::OnlineInformation, configured),
             QUrl(QStringLiteral("https://example.org/info")));
    QCOMPARE(OnlineAddress(Command::OnlineFaq, configured),
             QUrl(QStringLiteral("https://example.org/faq")));
    // Only web addresses are opened; a missing one falls back to the help.
    QVERIFY(OnlineAddress(Command::OnlineForum, configured).isEmpty());
    // There is no fourth entry in the list, so the update command gets no address either.
    QVERIFY(OnlineAddress(Command::OnlineCheckUpdate, configured).isEmpty());
    // An empty setting yields no address, here for the FAQ.
    QVERIFY(OnlineAddress(Command::OnlineFaq, QString()).isEmpty());
}

PITCHLOOM_APP_TEST_MAIN(MainStartTest)
#include "main_start_test.moc"
