// The main window driving real conversions: files dropped on the view queue as waiting rows,
// Space starts, the engine's reports reach the view through the blocking bridge, each job is
// settled (done with its MIDI file beside the wave, failed with its error text, or back to
// waiting after Cancel), the queue runs on or halts, and closing mid-job leaves nothing behind.
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <set>

#include "app/conversion_session.h"
#include "app/main_view.h"
#include "app/main_window.h"
#include "app/support/app_test_environment.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"

using namespace pitchloom;
using Status = ConversionListModel::RowStatus;

namespace {

constexpr int kConversionTimeoutMs = 60000;

// A main window over a fresh list and the scratch settings.
struct Harness {
    // Members are built in declaration order, so the store exists before the list and window that
    // take it, and the window is destroyed first.
    QtSettingsStore settings;
    ConversionListModel list{settings};
    MainWindow window{settings, list, nullptr};

    // Waits until the window is active before any test sends it keys, because PressSpace clicks on
    // the window itself.
    Harness() {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // view() and session() dereference what the window hands out, so they rely on the window
    // having created both.
    MainView& view() { return *window.view(); }
    ConversionSession& session() { return *window.session(); }
};

// Simulates a drag and drop by sending the two events synchronously, enter first and then drop, at
// the centre of the target in its own coordinates. The enter event must be accepted, because a
// widget that ignores the enter event is not sent the drop in a real drag. Both acceptances are
// checked, so a target that refuses either event fails the calling test. Each path becomes a
// local-file URL, and the paths are not checked for existence here.
void Drop(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

// Space is the key shortcut for the Start/Pause command, as the action text "&Start\tSPACE" shows.
void PressSpace(MainWindow& window) { QTest::keyClick(&window, Qt::Key_Space); }

}  // namespace

class MainConversionTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and resets the scratch settings, so options written by one test
    // (MidiOption/ShowAtFileOpen, Option/PlayWave) do not carry into the next.
    void init() { test::ResetSettings(); }

    void droppedFilesBecomeWaitingRows();
    void droppingAsksForMidiOptionsWhenSet();
    void spaceWithNothingWaitingDoesNothing();
    void conversionRunsToDoneWithTheMidiFileBesideTheWave();
    void pausingAndResumingTwiceSumsBothPauses();
    void cancelWhilePausedReturnsTheJobToWaitingAndHaltsTheQueue();
    void brokenFileFailsAndTheQueueGoesOn();
    void commandsFollowTheQueue();
    void closingDuringAConversionLeavesNothingBehind();
};

// Three files are dropped but only two rows appear, so the text file is skipped. A non-ASCII name
// and an upper-case .WAV extension are both taken. The path column holds the folder with a
// trailing slash.
void MainConversionTest::droppedFilesBecomeWaitingRows() {
    Harness h;
    const QString folder =
        test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("my songs"));
    const QStringList paths = {folder + QStringLiteral("/first take.wav"),
                               folder + QStringLiteral("/노래 둘.WAV"),
                               folder + QStringLiteral("/notes.txt")};
    test::WriteToneWave(paths[0], 440.0, 0.5);
    test::WriteToneWave(paths[1], 330.0, 0.5);
    test::WriteTextFile(paths[2], "not a recording");
    Drop(h.window.view(), paths);
    // Polls rather than comparing at once, since the rows may be added after the drop event
    // returns.
    QTRY_COMPARE(h.list.CountAll(), 2);
    QCOMPARE(h.list.Text(0, ConversionListModel::kWaveFileColumn),
             QStringLiteral("first take.wav"));
    QCOMPARE(h.list.Text(1, ConversionListModel::kWaveFileColumn), QStringLiteral("노래 둘.WAV"));
    QCOMPARE(h.list.Text(1, ConversionListModel::kWaveFilePathColumn), folder + QLatin1Char('/'));
    QCOMPARE(h.list.Status(0), Status::Waiting);
    QCOMPARE(h.list.Status(1), Status::Waiting);
    // The view shows the next job and the counts; nothing starts by itself.
    QCOMPARE(h.view().text(ViewElement::WaveName), QStringLiteral("first take.wav"));
    QCOMPARE(h.view().text(ViewElement::JobCount), QStringLiteral("2"));
    QCOMPARE(h.view().text(ViewElement::DoneCount), QStringLiteral("0"));
    QVERIFY(!h.session().IsConverting());
    // The frame takes drops as well.
    Drop(&h.window, {paths[0]});
    // Dropping an already queued file again adds a third row, so duplicates are not rejected.
    QTRY_COMPARE(h.list.CountAll(), 3);
}

// With MidiOption/ShowAtFileOpen set to 1, each drop opens a dialog before anything is queued. The
// handler records the dialog's title and closes it.
void MainConversionTest::droppingAsksForMidiOptionsWhenSet() {
    Harness h;
    h.settings.WriteInt("MidiOption", "ShowAtFileOpen", 1);
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("ask"));
    const QString path = folder + QStringLiteral("/a.wav");
    test::WriteToneWave(path, 440.0, 0.3);
    // Cancel in the MIDI Option dialog adds nothing.
    QString title;
    test::AnswerNextDialog([&](QWidget* dialog) {
        title = dialog->windowTitle();
        // Queued so the reject runs from the dialog's own event loop after the handler returns,
        // not inside the call that is showing the dialog.
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    Drop(h.window.view(), {path});
    QTRY_COMPARE(title, QStringLiteral("MIDI Option"));
    // Waits until no modal dialog remains before checking that nothing was added.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(h.list.CountAll(), 0);
    // OK adds the file.
    test::AnswerNextDialog(
        [](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection); });
    Drop(h.window.view(), {path});
    QTRY_COMPARE(h.list.CountAll(), 1);
}

// On an empty list the Start/Pause action is disabled, and pressing its key starts nothing.
void MainConversionTest::spaceWithNothingWaitingDoesNothing() {
    Harness h;
    QVERIFY(!h.window.action(Command::StartPause)->isEnabled());
    PressSpace(h.window);
    QVERIFY(!h.session().IsConverting());
}

void MainConversionTest::conversionRunsToDoneWithTheMidiFileBesideTheWave() {
    Harness h;
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("done"));
    const QString wave = folder + QStringLiteral("/sung line.wav");
    // A two-second tone is long enough for the worker to report every stage.
    test::WriteToneWave(wave, 392.0, 2.0);
    Drop(h.window.view(), {wave});
    QTRY_COMPARE(h.list.CountAll(), 1);

    // What the face shows while each report is handled (the worker waits meanwhile).
    std::set<int> stagesSeen;
    std::map<int, int> barAtStage;
    int fullestBar = 0;
    QStringList timesShown;
    connect(&h.view(), &MainView::stageChanged, this, [&](int stage) { stagesSeen.insert(stage); });
    connect(&h.view(), &MainView::progressChanged, this, [&](int units) {
        // The stage is read when the progress changes, so each bar value is attributed to the lamp
        // lit at that moment.
        barAtStage[h.view().stageShown()] = std::max(barAtStage[h.view().stageShown()], units);
        fullestBar = std::max(fullestBar, units);
    });
    connect(&h.session(), &ConversionSession::reportHandled, this, [&] {
        const QString time = h.view().text(ViewElement::RemainingTime);
        if (!time.isEmpty()) timesShown << time;
    });
    QSignalSpy ended(&h.session(), &ConversionSession::runEnded);

    QVERIFY(h.window.action(Command::StartPause)->isEnabled());
    PressSpace(h.window);
    QVERIFY(h.session().IsConverting());
    QCOMPARE(h.list.Status(0), Status::Converting);
    QVERIFY(h.view().isAnimating());
    // The spy's wait runs the event loop, which is what lets the bridged reports reach the view.
    QVERIFY(ended.wait(kConversionTimeoutMs));

    QCOMPARE(h.list.Status(0), Status::Done);
    QCOMPARE(h.list.Text(0, ConversionListModel::kMidiFileColumn), QStringLiteral("sung line.mid"));
    QVERIFY(QFileInfo(folder + QStringLiteral("/sung line.mid")).size() > 22);
    // The folder holds exactly the wave and its MIDI file, so the conversion left no other files
    // beside them.
    QCOMPARE(test::FolderNames(folder), QStringList({"sung line.mid", "sung line.wav"}));
    QCOMPARE(h.view().text(ViewElement::DoneCount), QStringLiteral("1"));
    QCOMPARE(h.view().text(ViewElement::JobCount), QStringLiteral("1"));
    // Every lamp was lit in turn, the bar grew through the stages, the time was shown.
    QCOMPARE(stagesSeen, (std::set<int>{1, 2, 3, 4, 0}));
    QVERIFY(barAtStage[1] > 0);
    QVERIFY(barAtStage[2] > barAtStage[1]);
    QVERIFY(barAtStage[3] > barAtStage[2]);
    // The bar fills by the end; whether the last lamp is already lit when it does depends on how
    // the worker's last reports fall, which a loaded machine shifts.
    QCOMPARE(fullestBar, kProgressSteps);
    QVERIFY(!timesShown.isEmpty());
    // The remaining time is shown in a form that contains a colon.
    QVERIFY(timesShown.front().contains(QLatin1Char(':')));
    // Back to idle: lamps off, bar empty, time field empty, animation stopped.
    QCOMPARE(h.view().stageShown(), 0);
    QCOMPARE(h.view().progress(), 0);
    QCOMPARE(h.view().text(ViewElement::RemainingTime), QString());
    QVERIFY(!h.view().isAnimating());
    QVERIFY(!h.session().IsConverting());
    QVERIFY(!h.window.action(Command::StartPause)->isEnabled());
}

// Builds the session without a window and injects a clock that returns `now`, so the test sets the
// time each call observes. Inside the first stage-2 report, four presses follow. Pause at 5000 and
// resume at 5400 give 400 ms. Pause at 6000 and resume at 6250 give 250 ms. The expected stage
// pause is therefore 400 + 250 = 650.
void MainConversionTest::pausingAndResumingTwiceSumsBothPauses() {
    QtSettingsStore settings;
    ConversionListModel list(settings);
    MainView view(settings);
    std::atomic<std::uint32_t> now{1000};
    ConversionSession session(list, settings, view, nullptr, [&now] { return now.load(); });
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("pause"));
    test::WriteToneWave(folder + QStringLiteral("/p.wav"), 440.0, 1.0);
    list.AddWaveFiles({folder + QStringLiteral("/p.wav")});

    // Pause and resume twice while the spectrum stage has begun: 400 ms, then 250 ms.
    std::uint32_t pausedWithinStage = 0;
    bool sawPausedRow = false;
    bool done = false;
    connect(&view, &MainView::stageChanged, this, [&](int stage) {
        // The `done` flag limits the sequence to the first stage-2 report, even if stage 2 is
        // signalled again.
        if (stage != 2 || done) return;
        done = true;
        now = 5000;
        session.StartOrPause();
        // Checked right after the first press, while the job is paused. The row, the session and
        // the blinking view must all agree.
        sawPausedRow = list.Status(0) == Status::Paused && session.IsPaused() && view.isBlinking();
        now = 5400;
        session.StartOrPause();
        now = 6000;
        session.StartOrPause();
        now = 6250;
        session.StartOrPause();
        // Read after the second resume, so both pauses have been added.
        pausedWithinStage = session.driver()->Timing().stagePause;
    });
    QSignalSpy ended(&session, &ConversionSession::runEnded);
    session.StartOrPause();
    QVERIFY(ended.wait(kConversionTimeoutMs));
    QVERIFY(sawPausedRow);
    QCOMPARE(pausedWithinStage, 650u);
    QCOMPARE(list.Status(0), Status::Done);
}

void MainConversionTest::cancelWhilePausedReturnsTheJobToWaitingAndHaltsTheQueue() {
    Harness h;
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("cancel"));
    for (const char* name : {"one.wav", "two.wav"}) {
        test::WriteToneWave(folder + QLatin1Char('/') + QLatin1String(name), 440.0, 1.0);
    }
    h.list.AddWaveFiles({folder + QStringLiteral("/one.wav"), folder + QStringLiteral("/two.wav")});
    // Pause from the report that lights the spectrum lamp: the worker then waits in its pause.
    connect(&h.view(), &MainView::stageChanged, this, [&](int stage) {
        // Pauses from inside the stage-2 report. The IsPaused guard keeps a later stage-2 report
        // from pressing again, which would resume the job.
        if (stage == 2 && !h.session().IsPaused()) PressSpace(h.window);
    });
    QSignalSpy ended(&h.session(), &ConversionSession::runEnded);
    PressSpace(h.window);
    // Polls because the row turns Paused only once the session has handled the press.
    QTRY_VERIFY_WITH_TIMEOUT(h.list.Status(0) == Status::Paused, kConversionTimeoutMs);
    QCOMPARE(h.window.action(Command::StartPause)->text(), QStringLiteral("&Resume\tSPACE"));
    QVERIFY(h.window.action(Command::Cancel)->isEnabled());
    h.window.action(Command::Cancel)->trigger();
    QVERIFY(ended.wait(kConversionTimeoutMs));
    QCOMPARE(h.list.Status(0), Status::Waiting);
    QCOMPARE(h.list.Status(1), Status::Waiting);
    QVERIFY(!h.session().IsConverting());
    QVERIFY(!h.view().isBlinking());
    // The cancelled job left no MIDI file, and the second job never ran.
    QCOMPARE(test::FolderNames(folder), QStringList({"one.wav", "two.wav"}));
    // The queue stays halted until the user starts it again.
    QCoreApplication::processEvents();
    QVERIFY(!h.session().IsConverting());
    QCOMPARE(h.window.action(Command::StartPause)->text(), QStringLiteral("&Start\tSPACE"));
}

void MainConversionTest::brokenFileFailsAndTheQueueGoesOn() {
    // With playback and the completion beep on: whether or not an audio output exists, the
    // conversions go on.
    test::WriteSettings(
        {{QStringLiteral("Option/PlayWave"), 1}, {QStringLiteral("Option/SoundDone"), 1}});
    Harness h;
    QVERIFY(h.view().playbackEnabled());
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("broken"));
    test::WriteTextFile(folder + QStringLiteral("/broken.wav"), "this is only text, not RIFF");
    test::WriteToneWave(folder + QStringLiteral("/fine.wav"), 523.0, 1.0);
    h.list.AddWaveFiles(
        {folder + QStringLiteral("/broken.wav"), folder + QStringLiteral("/fine.wav")});
    QSignalSpy ended(&h.session(), &ConversionSession::runEnded);
    PressSpace(h.window);
    // runEnded fires once per job here. A count of 2 means the failed job was followed by the next
    // one without another key press.
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 2, kConversionTimeoutMs);
    QCOMPARE(h.list.Text(0, ConversionListModel::kStatusColumn),
             QStringLiteral("This is not a wave file"));
    QCOMPARE(h.list.Status(0), Status::Failed);
    QCOMPARE(h.list.Status(1), Status::Done);
    QCOMPARE(h.view().text(ViewElement::DoneCount), QStringLiteral("1"));
    QCOMPARE(h.view().text(ViewElement::JobCount), QStringLiteral("2"));
}

void MainConversionTest::commandsFollowTheQueue() {
    Harness h;
    QVERIFY(!h.window.action(Command::EmptyList)->isEnabled());
    QVERIFY(!h.window.action(Command::Cancel)->isEnabled());
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("menu"));
    test::WriteToneWave(folder + QStringLiteral("/m.wav"), 440.0, 1.0);
    h.list.AddWaveFiles({folder + QStringLiteral("/m.wav")});
    QVERIFY(h.window.action(Command::EmptyList)->isEnabled());
    QVERIFY(h.window.action(Command::StartPause)->isEnabled());
    QCOMPARE(h.window.action(Command::StartPause)->text(), QStringLiteral("&Start\tSPACE"));

    QString whileRunning;
    bool cancelEnabled = false;
    connect(&h.view(), &MainView::stageChanged, this, [&](int stage) {
        if (stage != 2) return;
        // Refreshes the actions explicitly before reading them, so the text and enabled state
        // reflect the running job.
        h.window.UpdateCommands();
        whileRunning = h.window.action(Command::StartPause)->text();
        cancelEnabled = h.window.action(Command::Cancel)->isEnabled();
    });
    QSignalSpy ended(&h.session(), &ConversionSession::runEnded);
    PressSpace(h.window);
    QVERIFY(ended.wait(kConversionTimeoutMs));
    QCOMPARE(whileRunning, QStringLiteral("&Pause\tSPACE"));
    QVERIFY(cancelEnabled);
    // After the run ends, Cancel is disabled again.
    QVERIFY(!h.window.action(Command::Cancel)->isEnabled());

    // Empty List asks first; No keeps the rows, Yes removes them.
    test::AnswerNextDialog(
        [](QWidget* box) { QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection); });
    h.window.action(Command::EmptyList)->trigger();
    QCOMPARE(h.list.CountAll(), 1);
    QString question;
    test::AnswerNextDialog([&](QWidget* box) {
        question = box->windowTitle();
        auto* messageBox = qobject_cast<QMessageBox*>(box);
        QVERIFY(messageBox != nullptr);
        QVERIFY(messageBox->text().contains(QStringLiteral("remove all items in the list ?")));
        // Clicking Yes on the box is what removes the rows.
        messageBox->button(QMessageBox::Yes)->click();
    });
    h.window.action(Command::EmptyList)->trigger();
    QCOMPARE(question, QStringLiteral("Question"));
    QCOMPARE(h.list.CountAll(), 0);
    QCOMPARE(h.view().text(ViewElement::JobCount), QStringLiteral("0"));
}

void MainConversionTest::closingDuringAConversionLeavesNothingBehind() {
    const QString folder = test::AppTestEnvironment::Instance().NewFolder(QStringLiteral("close"));
    // A six-second wave keeps the worker busy when the close arrives, and a second job waits
    // behind it.
    test::WriteToneWave(folder + QStringLiteral("/long.wav"), 220.0, 6.0);
    test::WriteToneWave(folder + QStringLiteral("/next.wav"), 220.0, 1.0);
    const QString temp = test::AppTestEnvironment::Instance().tempFolder();
    {
        Harness h;
        h.list.AddWaveFiles(
            {folder + QStringLiteral("/long.wav"), folder + QStringLiteral("/next.wav")});
        // Close the window as soon as the analysis has begun; the close runs once this report
        // has been handled, while the worker is still busy with the job.
        connect(&h.view(), &MainView::stageChanged, this, [&](int stage) {
            // Queued so that the close runs after this report has been handled, not inside the
            // report.
            if (stage == 2) QMetaObject::invokeMethod(&h.window, "close", Qt::QueuedConnection);
        });
        QSignalSpy ended(&h.session(), &ConversionSession::runEnded);
        PressSpace(h.window);
        QTRY_VERIFY_WITH_TIMEOUT(!h.window.isVisible(), kConversionTimeoutMs);
        // Only the interrupted job's run ended, and the waiting job was never started.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!h.session().IsConverting());
        QVERIFY(!h.session().IsRunning());
        QCOMPARE(h.list.Status(0), Status::Waiting);
        QCOMPARE(h.list.Status(1), Status::Waiting);
        // Closing the window wrote a MainInfo/Place value containing a comma.
        QVERIFY(h.settings.GetText("MainInfo", "Place", "").find(',') != std::string::npos);
    }
    QCOMPARE(test::FolderNames(folder), QStringList({"long.wav", "next.wav"}));
    // The temp folder is empty, so no working file from the interrupted job survived the close.
    QCOMPARE(test::FolderNames(temp), QStringList());
}

// The `.moc` include is needed because the Q_OBJECT class is declared in this source file.
PITCHLOOM_APP_TEST_MAIN(MainConversionTest)
#include "main_conversion_test.moc"
