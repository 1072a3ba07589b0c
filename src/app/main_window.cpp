/*
 * Builds the main frame around the skinned view and routes every command through one dispatcher.
 * CreateActions makes one QAction per kCommands entry, and CreateMenus places each of those same
 * actions in both its menu-bar group and the context menu, so an enabled state or check mark set
 * once shows in both places. View buttons, menu items, shortcuts and drops all end in Run or
 * AddWaveFiles, which hand conversion work to the ConversionSession. UpdateCommands re-reads the
 * session, the list model and the list window to refresh the actions after each command and on the
 * session's and model's change signals. The session is shut down on close and again on
 * destruction.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>

#include "app/application.h"
#include "app/conversion_session.h"
#include "app/dialogs/app_windows.h"
#include "app/frame_place.h"
#include "app/language.h"
#include "app/list/converting_list_dlg.h"
#include "app/main_view.h"
#include "app/online_pages.h"
#include "conversion/settings_store.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"

namespace pitchloom {

namespace {

// Looks each text up in the "MainMenu" context at call time, so calling it again after a
// translator change yields the new language; Retranslate depends on this.
QString MenuText(const char* text) { return QCoreApplication::translate("MainMenu", text); }

}  // namespace

// The window flags leave out a maximise button, in keeping with the fixed frame size set below.
MainWindow::MainWindow(SettingsStore& settings, ConversionListModel& list, LanguageChoice* language,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_settings(settings),
      m_list(list),
      m_language(language) {
    setWindowTitle(QCoreApplication::translate(kStringTableContext, StringText(kStrAppTitle)));
    setAcceptDrops(true);
    m_view = new MainView(m_settings, this);
    setCentralWidget(m_view);
    // The session takes the view by reference, so the view has to be created first.
    m_session = new ConversionSession(m_list, m_settings, *m_view, this);
    showHelp = [this](const QString& page) { ShowHelpPage(this, page); };
    // Actions must exist before the menus, because CreateMenus fetches each one from m_actions.
    CreateActions();
    CreateMenus();

    connect(m_view, &MainView::openClicked, this, [this] { Run(Command::OpenFile); });
    connect(m_view, &MainView::startClicked, this, [this] { Run(Command::StartPause); });
    connect(m_view, &MainView::stopClicked, this, [this] { Run(Command::Cancel); });
    connect(m_view, &MainView::listClicked, this, [this] { Run(Command::ConvertingList); });
    // Files dropped on the view pass true, so the MIDI Option dialog may open before they are
    // added.
    connect(m_view, &MainView::filesDropped, this,
            [this](const QStringList& paths) { AddWaveFiles(paths, true); });
    // The context menu has no aboutToShow connection of its own, so it is refreshed here just
    // before it pops up.
    connect(m_view, &MainView::contextMenuRequested, this, [this](const QPoint& at) {
        UpdateCommands();
        m_contextMenu->popup(at);
    });
    connect(m_session, &ConversionSession::stateChanged, this, &MainWindow::UpdateCommands);
    connect(&m_list, &ConversionListModel::jobsChanged, this, &MainWindow::UpdateCommands);
    connect(&m_list, &QAbstractItemModel::dataChanged, this, &MainWindow::UpdateCommands);

    // Runs after CreateMenus so that the size hint already includes the menu bar.
    FixFrameSize();
    // Any nonzero stored value counts as on; keeping 0 or 1 lets closeEvent write the value back
    // unchanged.
    m_topMost = m_settings.Read(settings::kTopMost) != 0 ? 1 : 0;
    action(Command::AlwaysOnTop)->setChecked(m_topMost != 0);
    if (m_topMost) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The frame size passed in is only final once FixFrameSize has run.
    move(InitialFramePlace(m_settings, frameGeometry().size()));
    UpdateCommands();
}

MainWindow::~MainWindow() {
    // The engine's worker must have ended before the view it reports to goes away.
    m_session->Shutdown();
}

void MainWindow::FixFrameSize() {
    // The client area is the view's fixed size; the frame adds only the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(sizeHint());
}

void MainWindow::CreateActions() {
    for (const CommandEntry& entry : kCommands) {
        auto* action = new QAction(MenuText(entry.text), this);
        // An empty shortcut string leaves the action without a key.
        if (entry.shortcut[0] != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            // The key fires only while the main window is the active window, not while another
            // top-level window has focus.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setCheckable(entry.checkable);
        // The command is copied so that each lambda keeps its own value.
        const Command command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        addAction(action);  // the shortcuts work while the menus are closed
        m_actions[command] = action;
    }
}

void MainWindow::CreateMenus() {
    m_contextMenu = new QMenu(this);
    // Starting from the first entry's group means no separator is placed before the context menu's
    // first item, unless that entry asks for one.
    MenuGroup lastGroup = kCommands.front().group;
    for (const CommandEntry& entry : kCommands) {
        // operator[] inserts a null entry for a new group, so a group's menu is created by its
        // first entry and menus appear in the order groups first occur in kCommands.
        QMenu*& menu = m_menus[entry.group];
        if (menu == nullptr) {
            menu = menuBar()->addMenu(MenuText(kMenuTitles[static_cast<int>(entry.group)]));
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
        }
        if (entry.separatorBefore) menu->addSeparator();
        // The context menu is one flat list, so both a group change and an entry's own separator
        // become a separator there; e.g. entries in groups A, A, B give a separator before the
        // first B item.
        if (entry.group != lastGroup || entry.separatorBefore) m_contextMenu->addSeparator();
        lastGroup = entry.group;
        menu->addAction(m_actions[entry.command]);
        m_contextMenu->addAction(m_actions[entry.command]);
    }
}

bool MainWindow::ReloadLanguage() {
    if (m_language == nullptr) return false;
    // Status texts are matched against the language still in use, so they are read before it
    // changes and set again afterwards from the strings found.
    const std::vector<int> statusIds = m_list.StatusIds();
    // When Reload returns false, nothing is retranslated and the status ids read above go unused.
    if (!m_language->Reload(m_settings)) return false;
    Retranslate(statusIds);
    return true;
}

// Resets every visible text from the translation tables: the title, each action and menu title,
// the list rows (by the status ids read before the switch), then the list window.
void MainWindow::Retranslate(const std::vector<int>& statusIds) {
    setWindowTitle(QCoreApplication::translate(kStringTableContext, StringText(kStrAppTitle)));
    for (const CommandEntry& entry : kCommands) {
        m_actions[entry.command]->setText(MenuText(entry.text));
    }
    for (const auto& [group, menu] : m_menus) {
        menu->setTitle(MenuText(kMenuTitles[static_cast<int>(group)]));
    }
    m_list.RefreshTexts(statusIds);
    // A CConvertingListDlg retranslates its own texts, while any other widget only gets its title.
    if (auto* list = qobject_cast<CConvertingListDlg*>(m_listWindow)) {
        list->RetranslateTexts();
    } else if (m_listWindow != nullptr) {
        m_listWindow->setWindowTitle(
            QCoreApplication::translate(kStringTableContext, StringText(kStrListWindowTitle)));
    }
    m_session->ShowNextJobAndCounts();
    // The loop above gave Start/Pause its table text, which may not match the session's state, so
    // UpdateCommands sets it again.
    UpdateCommands();
}

// Returns at the first Waiting, Converting or Paused row, so Start stays enabled while any row can
// still run or resume; other statuses do not count, and an empty list gives false.
bool MainWindow::AnyRowPending() const {
    for (int row = 0; row < m_list.CountAll(); ++row) {
        const auto status = m_list.Status(row);
        if (status == ConversionListModel::RowStatus::Waiting ||
            status == ConversionListModel::RowStatus::Converting ||
            status == ConversionListModel::RowStatus::Paused) {
            return true;
        }
    }
    return false;
}

void MainWindow::UpdateCommands() {
    const bool running = m_session->IsRunning();
    action(Command::EmptyList)->setEnabled(m_list.CountAll() > 0);
    action(Command::StartPause)->setEnabled(AnyRowPending());
    // Cycles through three texts: not running shows the table text, running and paused shows
    // Resume, and running otherwise shows Pause.
    const char* startText = !running                ? kCommands[3].text
                            : m_session->IsPaused() ? kResumeText
                                                    : kPauseText;
    action(Command::StartPause)->setText(MenuText(startText));
    action(Command::Cancel)->setEnabled(running);
    // Reads the window's visibility on every update instead of keeping a flag, so the mark follows
    // the window however it was hidden.
    action(Command::ConvertingList)
        ->setChecked(m_listWindow != nullptr && m_listWindow->isVisible());
    action(Command::AlwaysOnTop)->setChecked(m_topMost != 0);
}

void MainWindow::SetListWindow(QWidget* listWindow) {
    // A null window is allowed; the Converting List command then does nothing.
    m_listWindow = listWindow;
    UpdateCommands();
}

void MainWindow::Run(Command command) {
    switch (command) {
        case Command::OpenFile:
            OpenFile();
            break;
        case Command::EmptyList:
            EmptyList();
            break;
        case Command::Exit:
            close();
            break;
        case Command::StartPause:
            m_session->StartOrPause();
            break;
        case Command::Cancel:
            if (m_session->IsRunning()) m_session->Cancel();
            break;
        case Command::ConvertingList:
            ToggleListWindow();
            break;
        case Command::MidiOption:
            EditMidiOption();
            break;
        case Command::Preference:
            EditPreference();
            break;
        case Command::AlwaysOnTop:
            SetTopMost(m_topMost == 0);
            break;
        case Command::Help:
            showHelp(QStringLiteral("index.html"));
            break;
        case Command::TipOfTheDay:
            ShowTipOfTheDay(this, m_settings);
            break;
        case Command::OnlineInformation:
        case Command::OnlineFaq:
        case Command::OnlineForum:
        case Command::OnlineCheckUpdate:
            OpenOnlinePage(command);
            break;
        case Command::About:
            ShowAboutDialog(this);
            break;
    }
    // Every command ends with a refresh, since it may have changed the session, the list or a
    // window.
    UpdateCommands();
}

void MainWindow::OpenFile() {
    // The dialog starts at the last remembered path, or on first use at the sample folder under
    // the startup folder.
    const QString recent = QString::fromStdString(m_settings.Read(
        settings::kRecentWavePath,
        (StartupFolder() + QString::fromLatin1(settings::kWaveSampleFolder)).toStdString()));
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Open"), recent, tr("Wave Files (*.wav *.WAV)"));
    if (files.isEmpty()) return;
    // The options are asked for here, once, and AddWaveFiles is then called with false so that
    // they are not asked twice; cancelling drops the chosen files and leaves the remembered path
    // unchanged.
    if (m_settings.IsSet(settings::kShowAtFileOpen) && !ShowMidiOptionDialog(this, m_settings)) {
        return;
    }
    // One file is remembered by its path, several by their folder.
    const QString remembered =
        files.size() == 1 ? files.front() : QFileInfo(files.front()).absolutePath();
    m_settings.Write(settings::kRecentWavePath, remembered.toStdString());
    AddWaveFiles(files, false);
}

void MainWindow::AddWaveFiles(const QStringList& paths, bool askOptions) {
    if (paths.isEmpty()) return;
    if (askOptions && m_settings.IsSet(settings::kShowAtFileOpen) &&
        !ShowMidiOptionDialog(this, m_settings)) {
        return;
    }
    m_list.AddWaveFiles(paths);
    // The automatic start is skipped while the session is converting; StartOrPause is the same
    // call the Start/Pause command makes.
    if (m_settings.IsSet(settings::kAutoStart) && !m_session->IsConverting()) {
        m_session->StartOrPause();
    }
    UpdateCommands();
}

void MainWindow::EmptyList() {
    // An empty list returns without asking; only Yes removes the rows.
    if (m_list.CountAll() == 0) return;
    const auto answer = QMessageBox::question(this, tr("Question"),
                                              tr("Do you want to remove all items in the list ?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) m_list.RemoveAll();
}

void MainWindow::ToggleListWindow() {
    if (m_listWindow == nullptr) return;
    // The list window stores whether it is shown; a plain window is just shown or hidden.
    if (auto* list = qobject_cast<CConvertingListDlg*>(m_listWindow)) {
        list->Toggle();
    } else {
        m_listWindow->setVisible(!m_listWindow->isVisible());
    }
    // The window is brought forward only when the toggle left it visible.
    if (m_listWindow->isVisible()) {
        m_listWindow->raise();
        m_listWindow->activateWindow();
    }
}

void MainWindow::EditPreference() {
    // The dialog is told whether a translation exists; with no language choice, that answer is
    // false.
    if (!ShowPreferenceDialog(this, m_settings,
                              m_language != nullptr && m_language->translationAvailable())) {
        return;
    }
    // The view re-reads its playback setting whether or not the language changed, and it is given
    // the session's current state.
    ReloadLanguage();
    m_view->ReadPlaybackSetting(m_session->IsConverting(), m_session->IsPaused());
}

void MainWindow::EditMidiOption() {
    // The next job's names and counts are refreshed only when no job is converting, so a running
    // job's display is left as it is.
    if (ShowMidiOptionDialog(this, m_settings) && !m_session->IsConverting()) {
        m_session->ShowNextJobAndCounts();
    }
}

void MainWindow::SetTopMost(bool topMost) {
    m_topMost = topMost ? 1 : 0;
    // Changing the flag re-creates the native window; it keeps its place and size.
    const QPoint place = pos();
    const bool shown = isVisible();
    // Changing a window flag hides the window, which is why the visibility is saved above and
    // restored below.
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    move(place);
    // The window is shown again only if it was visible, so a call made before the first show does
    // not show it.
    if (shown) show();
    action(Command::AlwaysOnTop)->setChecked(topMost);
}

void MainWindow::OpenOnlinePage(Command command) {
    const QUrl address = OnlineAddress(command);
    // Falls back to the matching help page when the build names no address or the browser cannot
    // be opened.
    if (address.isEmpty() || !QDesktopServices::openUrl(address)) {
        showHelp(OnlineHelpPage(command));
    }
}

void MainWindow::Activate() {
    // Only the minimised bit is cleared, so a maximised or full-screen state is kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // An open modal dialog is raised over the main window so that it stays in front.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr && dialog != this) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // m_closed makes the saving and shutdown run once, even when close events repeat.
    if (!m_closed) {
        m_closed = true;
        // An empty frame geometry means the window was never laid out, so no place is stored.
        if (!frameGeometry().isEmpty()) StoreFramePlace(m_settings, pos());
        m_settings.Write(settings::kTopMost, m_topMost);
        m_session->Shutdown();
        // Hidden, not closed: the list window keeps the visibility it had for the next start.
        if (m_listWindow != nullptr) m_listWindow->hide();
    }
    // The close is always accepted; it is never refused.
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event); }

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = TakeFileDrop(event);
    if (paths.isEmpty()) return;
    // The queued call lets the drop event return before AddWaveFiles may open the MIDI Option
    // dialog; the paths are captured by value for that later call.
    QMetaObject::invokeMethod(
        this, [this, paths] { AddWaveFiles(paths, true); }, Qt::QueuedConnection);
}

}  // namespace pitchloom
