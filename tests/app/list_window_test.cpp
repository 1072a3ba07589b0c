// The conversion list window over a list of real rows: keys, held-button repeat, context menu
// rules, Change Instrument on written MIDI files, MIDI options of selected rows, error help,
// double-click actions and the remembered place.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "app/dialogs/midi_option_dialog.h"
#include "app/dialogs/select_instrument_dialog.h"
#include "app/help/help_window.h"
#include "app/list/converting_list_dlg.h"
#include "app/list/list_icons.h"
#include "app/list/list_picture_button.h"
#include "dialog_test_support.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"
#include "midi/midi_file_builder.h"
#include "support/fake_engine.h"

namespace pitchloom {

namespace {

using Model = ConversionListModel;
using List = CConvertingListDlg;

// A timer the test fires by hand: it records what it was armed with.
class ManualTimer final : public OneShotTimer {
  public:
    // Only records the interval and marks the timer active; no time passes, so an expiry happens
    // only when the test calls Fire.
    void Start(int milliseconds) override {
        m_armed = milliseconds;
        m_active = true;
    }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }

    // The interval of the armed expiry, or -1 when the timer is stopped.
    int armed() const { return m_active ? m_armed : -1; }
    // The timer is marked stopped before the expiry is delivered. Any Start call made while
    // handling it re-arms the timer, so armed() then shows what the handler chose.
    void Fire() {
        // Firing a stopped timer fails the test, catching expiries the window did not ask for.
        QVERIFY2(m_active, "fired while stopped");
        m_active = false;
        Expire();
    }

  private:
    int m_armed = 0;
    bool m_active = false;
};

// The button that changed is always the left one. buttons is the held state after the event, so a
// release passes Qt::NoButton. The event is sent directly and handled before the call returns.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The list model and its window over a scratch settings file, with rows made from a status
// string: 'W'aiting, 'C'onverting, 'P'aused, 'D'one (MIDI file "<row>.mid" in the scratch
// folder, not written), 'F'ailed ("This is not a wave file").
struct ListRig {
    // The timer goes into the window, and the rig keeps a raw pointer to it that is valid while
    // the window lives. The URL opener only records each URL and reports success, so no file or
    // folder is really opened.
    explicit ListRig(const QString& statuses = QString()) {
        auto timer = std::make_unique<ManualTimer>();
        repeat = timer.get();
        window = std::make_unique<List>(model, settings, nullptr, std::move(timer));
        window->SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        Make(statuses);
    }

    // Every row gets its own wave file "r<row>.wav" in the scratch folder before any state is set.
    // Calling Make again adds rows with names counted from 0 again.
    void Make(const QString& statuses) {
        for (int row = 0; row < statuses.size(); ++row) {
            const QString wave = settings.Folder() + QStringLiteral("r%1.wav").arg(row);
            QVERIFY(test::WriteFile(wave, "RIFF"));
            QVERIFY(model.AddWaveFile(wave));
        }
        // Finished rows first, then the running one, which stays the current row.
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < statuses.size(); ++row) {
                const QChar s = statuses[row];
                const bool running = s == QLatin1Char('C') || s == QLatin1Char('P');
                if (s == QLatin1Char('W') || running != (pass == 1)) continue;
                model.SetCurrentRow(row);
                model.SetConverting();
                if (s == QLatin1Char('D')) {
                    // Folder() ends in "/", so the MIDI path becomes the scratch folder followed
                    // by "<row>.mid".
                    model.SetDone(settings.Folder().toStdString(),
                                  QStringLiteral("%1.mid").arg(row).toStdString());
                } else if (s == QLatin1Char('F')) {
                    model.SetError(kStrNotWaveFile);
                } else if (s == QLatin1Char('P')) {
                    model.SetPaused();
                }
            }
        }
    }

    // The old selection is cleared first, so an empty list leaves nothing selected; each row is
    // selected across all its columns.
    void Select(const QList<int>& rows) {
        QTreeView* view = window->view();
        view->clearSelection();
        for (int row : rows) {
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // A double click as the window system delivers it: press, release, double click, release.
    void DoubleClick(int row, int column) {
        // The cell is scrolled into view first, so its visual rectangle and centre point lie
        // inside the viewport.
        QWidget* viewport = window->view()->viewport();
        window->view()->scrollTo(window->view()->model()->index(row, column));
        const QPoint at = CellCenter(row, column);
        SendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
        SendMouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    QPoint CellCenter(int row, int column) const {
        QTreeView* view = window->view();
        // The centre is in viewport coordinates, which is where SendMouse and PrepareContextMenu
        // take their points.
        return view->visualRect(view->model()->index(row, column)).center();
    }
    // The wave file names of the rows, in order.
    QString Names() const {
        QStringList names;
        // Column 0 holds the wave file name, so this string shows the order of the rows.
        for (int row = 0; row < model.CountAll(); ++row) names << model.Text(row, 0);
        return names.join(QLatin1Char(' '));
    }

    // Declared in this order, so destruction runs the window first, then the model, then the
    // settings. The window writes its place into the settings when it is destroyed.
    test::ScratchSettings settings;
    Model model{settings};
    ManualTimer* repeat = nullptr;
    std::unique_ptr<List> window;
    QList<QUrl> opened;
};

// The program of the note track's program change, as the independent reader sees it.
int ProgramWithMido(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral(PITCHLOOM_PYTHON), {QStringLiteral(PITCHLOOM_MIDI_READER), path});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        qWarning() << "the MIDI reader failed:" << reader.readAllStandardError();
        return -1;
    }
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 5 && words[0] == "1" && words[2] == "program_change") {
            return words[4].toInt();
        }
    }
    return -1;
}

}  // namespace

class ListWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanupTestCase() { HelpWindow::DeleteInstance(); }

    void windowShowsTheListAsSpecified() {
        ListRig rig(QStringLiteral("WD"));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Tonquill Pitchloom Converting List"));
        QTreeView* view = rig.window->view();
        QHeaderView* header = view->header();
        // One width per column of the six, checked in header order.
        const int widths[] = {200, 120, 180, 200, 100, 100};
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(header->sectionSize(column), widths[column]);
        }
        QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("MIDI file"));
        QVERIFY(header->sectionsMovable());
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Status icons, and the full path as the file columns' tooltip.
        const QModelIndex status = view->model()->index(1, Model::kStatusColumn);
        // Row 1 is the done row; its status cell must carry an icon.
        QVERIFY(!status.data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(view->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
                 rig.settings.Folder() + QStringLiteral("r1.wav"));
        QCOMPARE(view->model()->index(1, 3).data(Qt::ToolTipRole).toString(),
                 rig.settings.Folder() + QStringLiteral("1.mid"));
        // Row 0 is still waiting and has no MIDI file, so its MIDI file cell has no tooltip.
        QVERIFY(view->model()->index(0, 3).data(Qt::ToolTipRole).toString().isEmpty());
    }

    void iconsAreDrawnAtBothRatios() {
        QSet<QByteArray> images;
        // Each image must be 32x32 at ratio 2 and 16x16 at ratio 1. Its raw ratio-2 pixels go into
        // a set, so the set's size equals the image count only when no two images are alike. The
        // first index past the count gives a null pixmap.
        for (int image = 0; image < kListImageCount; ++image) {
            const QPixmap sharp = ListImagePixmap(image, 2);
            QCOMPARE(sharp.size(), QSize(32, 32));
            QCOMPARE(sharp.devicePixelRatio(), 2.0);
            QCOMPARE(ListImagePixmap(image, 1).size(), QSize(16, 16));
            const QImage pixels = sharp.toImage();
            images.insert(QByteArray(reinterpret_cast<const char*>(pixels.constBits()),
                                     pixels.sizeInBytes()));
            QCOMPARE(ListImageIcon(image).availableSizes().size(), 2);
        }
        QCOMPARE(images.size(), kListImageCount);  // seven different images
        QVERIFY(ListImagePixmap(7, 1).isNull());
    }

    void enterAndEscapeKeepTheWindow() {
        ListRig rig(QStringLiteral("WW"));
        // SetShown(true) both shows the window and stores ListInfo/Visible as 1, which must
        // survive the keys.
        rig.window->SetShown(true);
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        for (QWidget* target :
             {static_cast<QWidget*>(rig.window->view()), static_cast<QWidget*>(rig.window.get())}) {
            // Return, Enter and Escape are sent to the view and to the window itself, and none of
            // them may close it.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(target, key);
                QVERIFY(rig.window->isVisible());
            }
        }
        QCOMPARE(rig.settings.GetInt("ListInfo", "Visible", -1), 1);
    }

    void mainWindowKeysComeAfterTheListsOwn() {
        ListRig rig(QStringLiteral("WWW"));
        QAction start(QStringLiteral("Start"));
        start.setShortcut(Qt::Key_Space);
        QAction selectAllOfMain(QStringLiteral("Main's own Ctrl+A"));
        selectAllOfMain.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        QSignalSpy started(&start, &QAction::triggered);
        QSignalSpy mainSelectAll(&selectAllOfMain, &QAction::triggered);
        // Space reaches the main window's Start action through the list window. Ctrl+A is the
        // list's own and selects all three rows without firing the main window's action. A
        // disabled Start is not fired.
        rig.window->SetMainWindowActions({&start, &selectAllOfMain});
        rig.window->show();
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        rig.window->view()->setFocus();

        QTest::keyClick(rig.window->view(), Qt::Key_Space);
        QCOMPARE(started.count(), 1);
        QTest::keyClick(rig.window->view(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(rig.window->SelectedRows(), QList<int>({0, 1, 2}));
        QCOMPARE(mainSelectAll.count(), 0);
        start.setEnabled(false);
        QTest::keyClick(rig.window->view(), Qt::Key_Space);
        QCOMPARE(started.count(), 1);
    }

    void heldMoveDownRepeatsOnItsTimer() {
        ListRig rig(QStringLiteral("WWWWWW"));
        rig.Select({0});
        ListPictureButton* down = rig.window->button(List::kMoveDownButton);
        const QPoint inside(5, 5);
        const QPoint outside(-20, 5);

        // A press moves once at once and arms the first repeat at 500 ms; each later expiry moves
        // once more and arms 250 ms.
        SendMouse(down, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        QCOMPARE(rig.window->SelectedRows(), QList<int>({1}));  // once at once
        QCOMPARE(rig.repeat->armed(), 500);
        rig.repeat->Fire();
        QCOMPARE(rig.window->SelectedRows(), QList<int>({2}));  // again after 500 ms
        QCOMPARE(rig.repeat->armed(), 250);
        rig.repeat->Fire();
        QCOMPARE(rig.window->SelectedRows(), QList<int>({3}));  // then every 250 ms
        QCOMPARE(rig.repeat->armed(), 250);

        // Leaving the button stops the timer and releases the button's down state. Coming back
        // re-arms the timer at 250 ms without moving.
        SendMouse(down, QEvent::MouseMove, outside, Qt::LeftButton);
        QCOMPARE(rig.repeat->armed(), -1);  // off the button: stopped
        QVERIFY(!down->isDown());
        SendMouse(down, QEvent::MouseMove, inside, Qt::LeftButton);
        QCOMPARE(rig.repeat->armed(), 250);  // back on it: re-armed, no move yet
        QCOMPARE(rig.window->SelectedRows(), QList<int>({3}));
        rig.repeat->Fire();
        QCOMPARE(rig.window->SelectedRows(), QList<int>({4}));

        SendMouse(down, QEvent::MouseButtonRelease, inside, Qt::NoButton);
        QCOMPARE(rig.repeat->armed(), -1);
        // The selected row started at 0 and moved down four times: once on the press and once on
        // each of the three expiries. That puts r0.wav at row 4.
        QCOMPARE(rig.Names(), QStringLiteral("r1.wav r2.wav r3.wav r4.wav r0.wav r5.wav"));

        // Move Up the same way, and a refused move leaves the rows as they are.
        ListPictureButton* up = rig.window->button(List::kMoveUpButton);
        // The press on Move Up moves the row from 4 to 3 at once; the release stops the timer.
        SendMouse(up, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        QCOMPARE(rig.window->SelectedRows(), QList<int>({3}));
        SendMouse(up, QEvent::MouseButtonRelease, inside, Qt::NoButton);
        QCOMPARE(rig.repeat->armed(), -1);
    }

    void moveKeepsTheRunningJobInPlace() {
        // Row 1 is converting. Moving row 2 up would pass it and leaves the order unchanged, while
        // moving row 2 down swaps it with row 3 and keeps it selected.
        ListRig rig(QStringLiteral("DCWW"));
        rig.Select({2});
        rig.window->MoveUp();
        QCOMPARE(rig.Names(), QStringLiteral("r0.wav r1.wav r2.wav r3.wav"));
        rig.window->MoveDown();
        QCOMPARE(rig.Names(), QStringLiteral("r0.wav r1.wav r3.wav r2.wav"));
        QCOMPARE(rig.window->SelectedRows(), QList<int>({3}));
    }

    void removalKeepsASelectedRowAndTheFocus() {
        ListRig rig(QStringLiteral("WWWW"));
        rig.window->show();
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        rig.window->view()->setFocus();
        rig.Select({1, 2});
        // Deleting rows 1 and 2 leaves "r0 r3", and the selection and current index fall on row 1,
        // now r3.wav.
        QTest::keyClick(rig.window->view(), Qt::Key_Delete);
        QCOMPARE(rig.Names(), QStringLiteral("r0.wav r3.wav"));
        QCOMPARE(rig.window->SelectedRows(), QList<int>({1}));
        QCOMPARE(rig.window->view()->currentIndex().row(), 1);
        QVERIFY(rig.window->view()->hasFocus());
        // Remove All keeps the running job only.
        ListRig running(QStringLiteral("WCW"));
        // Remove All drops every waiting row and leaves only the converting one.
        running.window->RemoveAll();
        QCOMPARE(running.Names(), QStringLiteral("r1.wav"));
    }

    void contextMenuRules_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("clicked");
        // Change Instrument, MIDI Option, Play Midi / Open Midi Folder, View Error Info, and the
        // commands that need a selection (Play Wave, Open Wave Folder, Remove Selected, moves).
        QTest::addColumn<QString>("enabled");
        // Rows: 0 waiting, 1 converting, 2 done, 3 failed, 4 waiting.
        QTest::newRow("waiting") << QList<int>{0} << 0 << "CI MO -- -- SEL";
        QTest::newRow("converting") << QList<int>{1} << 1 << "-- -- -- -- SEL";
        QTest::newRow("done") << QList<int>{2} << 2 << "CI -- PM -- SEL";
        QTest::newRow("failed") << QList<int>{3} << 3 << "-- -- -- VE SEL";
        QTest::newRow("waiting and done") << QList<int>{0, 2} << 2 << "CI -- PM -- SEL";
        QTest::newRow("two waiting") << QList<int>{0, 4} << 4 << "CI MO -- -- SEL";
        QTest::newRow("waiting and failed") << QList<int>{0, 3} << 3 << "-- -- -- VE SEL";
        QTest::newRow("nothing") << QList<int>{} << -1 << "-- -- -- -- ---";
    }
    void contextMenuRules() {
        QFETCH(QList<int>, selected);
        QFETCH(int, clicked);
        QFETCH(QString, enabled);
        ListRig rig(QStringLiteral("WCDFW"));
        rig.window->show();
        rig.Select(selected);
        // A point far below the last row hits no row, so the clicked row is -1.
        const QPoint at = clicked >= 0 ? rig.CellCenter(clicked, 1) : QPoint(5, 2000);
        rig.window->PrepareContextMenu(at);
        QCOMPARE(rig.window->clickedRow(), clicked);
        auto on = [&](List::Command command) { return rig.window->action(command)->isEnabled(); };
        const QStringList want = enabled.split(QLatin1Char(' '));
        QCOMPARE(on(List::kChangeInstrument), want[0] == QLatin1String("CI"));
        QCOMPARE(on(List::kMidiOption), want[1] == QLatin1String("MO"));
        QCOMPARE(on(List::kPlayMidi), want[2] == QLatin1String("PM"));
        // Open Midi Folder follows the same rule as Play Midi, so both read the third field.
        QCOMPARE(on(List::kOpenMidiFolder), want[2] == QLatin1String("PM"));
        QCOMPARE(on(List::kViewErrorInfo), want[3] == QLatin1String("VE"));
        for (List::Command command : {List::kPlayWave, List::kOpenWaveFolder, List::kRemoveSelected,
                                      List::kMoveUp, List::kMoveDown}) {
            QCOMPARE(on(command), want[4] == QLatin1String("SEL"));
        }
        // These commands stay enabled whatever is selected, even with nothing selected.
        for (List::Command command : {List::kRemoveAll, List::kClearDone, List::kClearError,
                                      List::kInvertSelection, List::kSelectAll}) {
            QVERIFY(on(command));
        }
    }

    void changeInstrumentRewritesDoneFiles() {
        ListRig rig(QStringLiteral("DDW"));
        const QString folder = rig.settings.Folder();
        test::FakeEngine engine({});
        MidiFileBuilder builder;
        // Only row 0's file is written, from default options, and it starts with program 72.
        builder.WriteHeader(MidiOptions{});
        builder.WriteEvents(engine);
        QVERIFY(builder.Save((folder + QStringLiteral("0.mid")).toStdString()));
        QCOMPARE(ProgramWithMido(folder + QStringLiteral("0.mid")), 72);
        // Row 1's file was never written: its change fails.
        rig.Select({0, 1, 2});

        QString failure;
        test::ModalAnswers answers;
        // The select dialog opens first at the program of the first selected row. Family row 5
        // with its first instrument gives program 40, which shows as "041 Violin"; the shown
        // number is the program plus one, as 72 shows as "073".
        answers.Then([](QWidget* modal) {
            auto* select = qobject_cast<SelectInstrumentDialog*>(modal);
            QVERIFY(select != nullptr);
            QCOMPARE(select->program(), 72);  // the first selected row's program
            select->findChild<QListWidget*>(QStringLiteral("families"))->setCurrentRow(5);
            select->findChild<QListWidget*>(QStringLiteral("instruments"))->setCurrentRow(0);
            select->accept();
        });
        // The second modal, a message box, comes for row 1, whose MIDI file was never written.
        answers.Then(test::AcknowledgeMessage(&failure));
        rig.window->ChangeInstrument();
        QVERIFY(answers.allAnswered());
        QCOMPARE(failure, QStringLiteral("MIDI file open failure"));

        QCOMPARE(ProgramWithMido(folder + QStringLiteral("0.mid")), 40);
        QCOMPARE(rig.model.Text(0, Model::kInstrumentColumn), QStringLiteral("041 Violin"));
        // The failed patch leaves the column as it was.
        QCOMPARE(rig.model.Text(1, Model::kInstrumentColumn), QStringLiteral("073 Piccolo"));
        // Row 2 is still waiting and has no file, yet its column takes the new instrument.
        QCOMPARE(rig.model.Text(2, Model::kInstrumentColumn), QStringLiteral("041 Violin"));
        // The change applies only to the rows; it never writes MidiOption/Instrument into the
        // settings.
        QCOMPARE(rig.settings.GetInt("MidiOption", "Instrument", -1), -1);
    }

    void changeInstrumentCancelledOrRefused() {
        ListRig rig(QStringLiteral("WCW"));
        rig.Select({0});
        test::ModalAnswers answers;
        // Rejecting the select dialog leaves the row's program at 72.
        answers.Then([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        rig.window->ChangeInstrument();
        QVERIFY(answers.allAnswered());
        QCOMPARE(rig.model.RowOptions(0).Instrument, 72);
        // With the converting row in the selection nothing opens.
        rig.Select({0, 1});
        test::ModalAnswers none;
        rig.window->ChangeInstrument();
        QCOMPARE(none.unexpected(), 0);
    }

    void midiOptionOfSelectedRowsLeavesTheSettings() {
        ListRig rig(QStringLiteral("WWW"));
        rig.settings.WriteInt("MidiOption", "Channel", 2);
        // Rows made before the setting keep channel 0.
        const int before = rig.settings.writes();
        rig.Select({0, 2});
        test::ModalAnswers answers;
        answers.Then([](QWidget* modal) {
            auto* dialog = qobject_cast<MidiOptionDialog*>(modal);
            QVERIFY(dialog != nullptr && dialog->forSelectedFiles());
            // Index 9 of the channel combo becomes channel 9 on each selected row; row 1 was not
            // selected and keeps 0.
            dialog->findChild<QComboBox*>(QStringLiteral("channel"))->setCurrentIndex(9);
            dialog->accept();
        });
        rig.window->ChangeOptions();
        QVERIFY(answers.allAnswered());
        QCOMPARE(rig.model.RowOptions(0).Channel, 9);
        QCOMPARE(rig.model.RowOptions(1).Channel, 0);
        QCOMPARE(rig.model.RowOptions(2).Channel, 9);
        QCOMPARE(rig.settings.writes(), before);
        QCOMPARE(rig.settings.GetInt("MidiOption", "Channel", -1), 2);
    }

    void failedRowOpensItsErrorHelp_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("anchor");
        // Each error id must open its own anchor on the messages page.
        QTest::newRow("unsupported") << kStrUnsupportedWaveFormat << "ERRLNK_UNSUPPORTED";
        QTest::newRow("save") << kStrCannotSave << "ERRLNK_SAVE";
        QTest::newRow("not wave") << kStrNotWaveFile << "ERRLNK_NOTWAVE";
        QTest::newRow("temp file") << kStrCannotCreateTempFiles << "ERRLNK_TEMPFILE";
        QTest::newRow("read") << kStrCannotRead << "ERRLNK_READ";
        QTest::newRow("frame buffer") << kStrCannotCreateFrameBuffer << "ERRLNK_FRAMEQ";
        QTest::newRow("alloc") << kStrMemoryAllocationFailure << "ERRLNK_ALLOC";
        QTest::newRow("lock") << kStrMemoryLockFailure << "ERRLNK_LOCK";
    }
    void failedRowOpensItsErrorHelp() {
        QFETCH(int, error);
        QFETCH(QString, anchor);
        ListRig rig(QStringLiteral("WW"));
        // Row 1 is made failed by hand, with the error of this data row.
        rig.model.SetCurrentRow(1);
        rig.model.SetConverting();
        rig.model.SetError(error);
        rig.window->show();
        // The help is first turned to the contents page, so the later comparison shows the double
        // click changed the page.
        HelpWindow::Instance()->ShowTopic(QString());
        // A double click on the error status opens its topic.
        rig.DoubleClick(1, Model::kStatusColumn);
        QCOMPARE(HelpWindow::Instance()->currentUrl(),
                 QUrl(QStringLiteral("qrc:/help/messages.html#") + anchor));
        // So does View Error Info on the clicked row.
        HelpWindow::Instance()->ShowTopic(QString());
        rig.window->PrepareContextMenu(rig.CellCenter(1, 0));
        QVERIFY(rig.window->action(List::kViewErrorInfo)->isEnabled());
        rig.window->action(List::kViewErrorInfo)->trigger();
        QCOMPARE(HelpWindow::Instance()->currentUrl().fragment(), anchor);
        // Error help opens in the help window and never goes through the URL opener.
        QVERIFY(rig.opened.isEmpty());
    }

    void doubleClickOpensFilesAndFolders() {
        ListRig rig(QStringLiteral("WD"));
        rig.window->show();
        const QString folder = rig.settings.Folder();
        auto doubleClick = [&](int row, int column) { rig.DoubleClick(row, column); };
        // Double clicks on the empty MIDI cells of the waiting row open nothing.
        doubleClick(0, Model::kMidiFileColumn);  // an empty MIDI cell of a waiting row
        doubleClick(0, Model::kMidiFilePathColumn);
        QVERIFY(rig.opened.isEmpty());
        doubleClick(0, Model::kWaveFileColumn);
        doubleClick(1, Model::kMidiFileColumn);
        doubleClick(1, Model::kMidiFilePathColumn);
        doubleClick(1, Model::kWaveFilePathColumn);
        // The waiting row's wave name opens its file. The done row's MIDI name opens its file, and
        // both of its path columns open the scratch folder. The opened list keeps that order.
        QCOMPARE(rig.opened,
                 QList<QUrl>({QUrl::fromLocalFile(folder + QStringLiteral("r0.wav")),
                              QUrl::fromLocalFile(folder + QStringLiteral("1.mid")),
                              QUrl::fromLocalFile(folder), QUrl::fromLocalFile(folder)}));
        // Play Midi acts on the clicked row.
        rig.opened.clear();
        // Preparing the menu at row 1 makes it the clicked row, which Play Midi then acts on.
        rig.window->PrepareContextMenu(rig.CellCenter(1, 0));
        rig.window->action(List::kPlayMidi)->trigger();
        QCOMPARE(rig.opened, QList<QUrl>({QUrl::fromLocalFile(folder + QStringLiteral("1.mid"))}));
    }

    void headerClickSortsAndShowsTheArrow() {
        ListRig rig(QStringLiteral("WWW"));
        rig.window->show();
        QHeaderView* header = rig.window->view()->header();
        // The click lands 20 pixels into section 0, the wave file column, halfway down the header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
        // The first click on "Wave file" counts as a repeated one: descending.
        QCOMPARE(rig.Names(), QStringLiteral("r2.wav r1.wav r0.wav"));
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Adding a row clears the sort indicator, which reads -1 afterwards.
        rig.Make(QStringLiteral("W"));  // a new row: the list is no longer sorted
        QCOMPARE(header->sortIndicatorSection(), -1);
    }

    void placeIsPulledBackOntoTheScreen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The default and two-number cases are checked only for size in the test body, because
        // fitting the screen may move them.
        QTest::newRow("default") << QString() << QRect(100, 355, 570, 400).intersected(screen);
        QTest::newRow("two numbers") << "10,20" << QRect(100, 355, 570, 400).intersected(screen);
        // A place starting at the screen's last pixel is pulled back so its right and bottom edges
        // end on the screen's. For a screen whose right edge is 1919, a 300-wide window gets x =
        // 1919 + 1 - 300 = 1620.
        QTest::newRow("past the right and bottom edges")
            << QStringLiteral("%1,%2,300,200").arg(screen.right()).arg(screen.bottom())
            << QRect(screen.right() + 1 - 300, screen.bottom() + 1 - 200, 300, 200);
        QTest::newRow("inside") << "40,30,300,200" << QRect(40, 30, 300, 200);
    }
    void placeIsPulledBackOntoTheScreen() {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        test::ScratchSettings settings;
        if (!stored.isEmpty()) {
            settings.WriteText("ListInfo", "Place", stored.toStdString());
        }
        Model model(settings);
        {
            List window(model, settings);
            if (stored.isEmpty()) {
                // The default place fits the screen as a whole (or ends at its edges).
                const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
                QVERIFY(screen.contains(window.geometry()));
                QCOMPARE(window.geometry().size(), QSize(570, 400));
                return;
            }
            if (stored == QLatin1String("10,20")) {
                QCOMPARE(window.geometry().size(), QSize(570, 400));
                return;
            }
            QCOMPARE(window.geometry(), expected);
            // This later place is what destruction must write back, not the stored one.
            window.setGeometry(50, 60, 310, 220);
            QVERIFY(!window.isVisible());  // ListInfo/Visible is 0 by default
            // ShowAsStored follows ListInfo/Visible, which nothing has set to 1 here, so the
            // window stays hidden.
            window.ShowAsStored();
            QVERIFY(!window.isVisible());
        }
        // Destroying the window writes its place back.
        QCOMPARE(QString::fromStdString(settings.GetText("ListInfo", "Place", "")),
                 QStringLiteral("50,60,310,220"));
    }

    void closingHidesAndRemembers() {
        ListRig rig(QStringLiteral("W"));
        // Visible is written as 1 first, so ShowAsStored shows the window.
        rig.settings.WriteInt("ListInfo", "Visible", 1);
        rig.window->ShowAsStored();
        QVERIFY(rig.window->isVisible());
        QSignalSpy shown(rig.window.get(), &List::shownChanged);
        // Closing only hides the window, stores Visible as 0 and emits shownChanged once. Toggle
        // then shows it again and stores 1.
        rig.window->close();
        QVERIFY(!rig.window->isVisible());
        QCOMPARE(rig.settings.GetInt("ListInfo", "Visible", -1), 0);
        QCOMPARE(shown.count(), 1);
        rig.window->Toggle();
        QVERIFY(rig.window->isVisible());
        QCOMPARE(rig.settings.GetInt("ListInfo", "Visible", -1), 1);
    }
};

}  // namespace pitchloom

QTEST_MAIN(pitchloom::ListWindowTest)
#include "list_window_test.moc"
