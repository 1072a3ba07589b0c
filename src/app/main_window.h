// MainWindow: the main frame. A window of fixed size around the skinned main view, with the main
// menu, the view's context menu and the keyboard shortcuts of every command, and the commands
// themselves: opening and dropping wave files, emptying the list, starting, pausing, resuming and
// cancelling conversions, the list window, the option dialogs, help and the Online pages.
//
// Its place and "Always on Top" state are kept in MainInfo when it closes. Closing while a job
// runs stops the job and waits for the engine to finish its last report before the window goes.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "app/main_commands.h"

class QAction;
class QMenu;

namespace pitchloom {

class ConversionListModel;
class ConversionSession;
class LanguageChoice;
class MainView;
class SettingsStore;

class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(SettingsStore& settings, ConversionListModel& list, LanguageChoice* language,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The conversion list window that the Converting List command shows and hides; the window
    // is not owned unless it is parented to this window.
    void SetListWindow(QWidget* listWindow);
    QWidget* listWindow() const { return m_listWindow; }

    // Adds wave files to the list; with `askOptions` the MIDI Option dialog opens first when
    // MidiOption/ShowAtFileOpen is set (Cancel there adds nothing). Then the automatic start.
    void AddWaveFiles(const QStringList& paths, bool askOptions);
    // Brings the window forward (restored if minimised) and, above it, its open dialog.
    void Activate();
    // After the Preference dialog: when the stored language differs from the one in use, switches
    // to it and re-reads every text of the main window, its menus, the list window and the list's
    // rows. Returns whether the language changed.
    bool ReloadLanguage();

    QAction* action(Command command) const { return m_actions.at(command); }
    // Brings every command's enabled state, check mark and text up to date.
    void UpdateCommands();
    MainView* view() const { return m_view; }
    ConversionSession* session() const { return m_session; }
    QMenu* contextMenu() const { return m_contextMenu; }

    // Opens a help page; replaceable (tests, or a help window of the program's own).
    std::function<void(const QString& page)> showHelp;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void Run(Command command);
    void OpenFile();
    void EmptyList();
    void ToggleListWindow();
    void EditPreference();
    void EditMidiOption();
    void SetTopMost(bool topMost);
    void OpenOnlinePage(Command command);
    bool AnyRowPending() const;
    void FixFrameSize();
    void Retranslate(const std::vector<int>& statusIds);

    SettingsStore& m_settings;
    ConversionListModel& m_list;
    LanguageChoice* m_language;
    MainView* m_view = nullptr;
    ConversionSession* m_session = nullptr;
    QWidget* m_listWindow = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::map<MenuGroup, QMenu*> m_menus;
    std::map<Command, QAction*> m_actions;
    int m_topMost = 0;
    bool m_closed = false;
};

}  // namespace pitchloom
