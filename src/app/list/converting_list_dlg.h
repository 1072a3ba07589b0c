// CConvertingListDlg: the conversion list window, "Tonquill Pitchloom Converting List".
//
// A modeless, resizable window beside the main window over the conversion list model: six
// movable, sortable columns with their images, full-row multiple selection, the context menu and
// accelerators of the list's commands, the skin strips with the Open, Remove, Move Down and Move
// Up picture buttons (the last two repeat while held), double-click actions that open files and
// folders with the desktop's programs, and error help. It keeps its place and visibility in the
// ListInfo settings.
//
// Keys reach the window first: Enter and Escape are swallowed (the window never closes on them),
// then its own accelerators act, then the main window's (SetMainWindowActions), then the list's
// normal keys. What needs the main window (opening and dropping files) is passed on as signals;
// the model's jobsChanged tells the main view to show the next job and the counts.
#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/list/held_button_repeat.h"
#include "app/list/list_skin.h"

class QAction;
class QMenu;
class QTreeView;

namespace pitchloom {

class ConversionListModel;
class ListDisplayModel;
class ListPictureButton;
class SettingsStore;

class CConvertingListDlg final : public QWidget {
    Q_OBJECT

  public:
    enum Command {
        kChangeInstrument,
        kMidiOption,
        kPlayWave,
        kPlayMidi,
        kOpenWaveFolder,
        kOpenMidiFolder,
        kViewErrorInfo,
        kRemoveAll,
        kRemoveSelected,
        kMoveUp,
        kMoveDown,
        kClearDone,
        kClearError,
        kInvertSelection,
        kSelectAll,
        kCommandCount,
    };
    enum Button { kOpenButton, kRemoveButton, kMoveDownButton, kMoveUpButton, kButtonCount };

    // Places the window from the ListInfo settings (hidden; ShowAsStored shows it when it was
    // shown last time). `repeatTimer` drives the held buttons (default: a QTimer).
    CConvertingListDlg(ConversionListModel& list, SettingsStore& settings,
                       QWidget* parent = nullptr,
                       std::unique_ptr<OneShotTimer> repeatTimer = nullptr);
    // Writes the window's place back to the settings.
    ~CConvertingListDlg() override;

    // Shows the window when ListInfo/Visible says it was shown.
    void ShowAsStored();
    // Shows or hides the window and stores that in ListInfo/Visible (the main window's toggle).
    void SetShown(bool shown);
    void Toggle() { SetShown(!isVisible()); }

    // The main window's commands, tried after the list window's own accelerators.
    void SetMainWindowActions(QList<QAction*> actions) { m_mainActions = std::move(actions); }
    // How files and folders are opened (default: QDesktopServices::openUrl).
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    QAction* action(Command command) const { return m_actions[command]; }
    QTreeView* view() const { return m_view; }
    ListPictureButton* button(Button button) const { return m_buttons[button]; }
    // The row of the last click on the list, -1 when it hit no row.
    int clickedRow() const { return m_clickedRow; }
    // The selected rows, in ascending order.
    QList<int> SelectedRows() const;

    // Sets the clicked row from a point of the list's viewport and enables the context menu's
    // commands by the selection and that row; the menu then opens with these states.
    void PrepareContextMenu(const QPoint& viewportPos);

    // The list's commands.
    void ChangeInstrument();
    void ChangeOptions();
    void OpenClickedFile(int column);
    void ShowErrorHelp(int row);
    void RemoveSelected();
    void RemoveAll();
    void MoveUp();
    void MoveDown();
    void InvertSelection();

    // Replaces the window title, the menu texts and the buttons' tips after a change of language
    // (the list's own texts are refreshed by its model).
    void RetranslateTexts();

  signals:
    // The Open picture button: the main view opens wave files.
    void openFileRequested();
    // Wave files were dropped on the window, in the drop's order.
    void filesDropped(const QStringList& paths);
    void shownChanged(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateActions();
    void CreateMenu();
    void CreateButtons(QWidget* bottomStrip);
    void RestorePlace();
    void EnableEveryCommand();
    bool HandleKey(QKeyEvent* event);
    void SelectRows(const QList<int>& rows);
    void OnDoubleClick(const QModelIndex& index);
    void OpenCell(int row, int column);
    void OpenPath(const QString& path);
    void SetCommandTexts();
    QList<QPersistentModelIndex> KeepRows(const QList<int>& rows) const;
    QList<int> StillSelected(const QList<QPersistentModelIndex>& rows) const;
    void UpdateSortIndicator();
    void PressMoveButton(Button button);

    ConversionListModel& m_list;
    SettingsStore& m_settings;
    ListDisplayModel* m_display;
    QTreeView* m_view;
    QMenu* m_menu = nullptr;
    QMenu* m_editMenu = nullptr;
    std::array<QAction*, kCommandCount> m_actions{};
    std::array<ListPictureButton*, kButtonCount> m_buttons{};
    HeldButtonRepeat m_repeat;
    QList<QAction*> m_mainActions;
    std::function<bool(const QUrl&)> m_openUrl;
    int m_clickedRow = -1;
};

}  // namespace pitchloom
