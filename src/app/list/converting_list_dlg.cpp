/*
 * Provides the conversion list window: a QTreeView over a ListDisplayModel that shows a shared
 * ConversionListModel, with skin strips above and below, picture buttons on the bottom strip,
 * window-wide shortcut actions and a right-click menu. Commands read the selection as ascending
 * row numbers, ask the list model to act, and select rows again through SelectRows. Commands that
 * open a modal dialog first keep their rows as persistent indexes, which follow jobs that move or
 * disappear meanwhile. The event filter and the context menu record the row under the pointer in
 * m_clickedRow. Place and visibility are written to the settings on destruction, on close and in
 * SetShown.
 */
#include "app/list/converting_list_dlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/dialog_texts.h"
#include "app/dialogs/midi_option_dialog.h"
#include "app/dialogs/select_instrument_dialog.h"
#include "app/help/help_window.h"
#include "app/list/list_display_model.h"
#include "app/list/list_picture_button.h"
#include "app/list/skin_strip.h"
#include "conversion/settings_store.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"

namespace pitchloom {

namespace {

using Model = ConversionListModel;

// The buttons' rectangles on the bottom strip: left edge and width; each sits 5 pixels below the
// strip's top (47 above the window's bottom) and is 35 high.
struct ButtonPlace {
    list_skin::Glyph glyph;
    int left;
    int width;
};
// The picture buttons' tool tips and the context menu's submenu, translated as the window's own.
constexpr const char* kButtonTips[CConvertingListDlg::kButtonCount] = {
    QT_TRANSLATE_NOOP("pitchloom::CConvertingListDlg", "Open wave files"),
    QT_TRANSLATE_NOOP("pitchloom::CConvertingListDlg", "Remove the selected jobs"),
    QT_TRANSLATE_NOOP("pitchloom::CConvertingListDlg", "Move the selected jobs down"),
    QT_TRANSLATE_NOOP("pitchloom::CConvertingListDlg", "Move the selected jobs up"),
};
// A plain string, so that tr() in CreateMenu and RetranslateTexts can translate it later. The
// context names the class, matching the context that tr() uses.
constexpr char kEditMenuTitle[] = QT_TRANSLATE_NOOP("pitchloom::CConvertingListDlg", "&Edit");

// Indexed by the same b as kButtonTips and m_buttons, so the order must match the Button values
// used in CreateButtons.
constexpr ButtonPlace kButtonPlaces[CConvertingListDlg::kButtonCount] = {
    {list_skin::Glyph::Open, 30, 25},
    {list_skin::Glyph::Remove, 60, 25},
    {list_skin::Glyph::MoveDown, 95, 23},
    {list_skin::Glyph::MoveUp, 122, 23},
};
// The top is counted from the strip's top, so the buttons stay 47 pixels above the window's bottom
// whatever the strip's height.
constexpr int kButtonTop = list_skin::kBottomStripHeight - 47;
constexpr int kButtonHeight = 35;

// The smallest window whose list still shows (the window lays itself out from 100 pixels on).
constexpr int kMinimumClientHeight = 100;
constexpr int kMinimumWidth = 160;

// Gives "x,y,w,h": a window at 40,60 sized 300x200 is stored as "40,60,300,200".
QString PlaceText(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The rectangle moved back onto the screen: one that would end past the right or bottom edge
// ends at it, and one that starts before the left or top edge starts at it.
QRect PulledOntoScreen(QRect place, const QRect& screen) {
    // Example on a 1920x1080 screen at 0,0: a rectangle at x 1800 with width 300 would end at
    // 2100, so it is moved left to x 1620.
    if (place.x() + place.width() > screen.x() + screen.width()) {
        place.moveLeft(screen.x() + screen.width() - place.width());
    }
    if (place.y() + place.height() > screen.y() + screen.height()) {
        place.moveTop(screen.y() + screen.height() - place.height());
    }
    // The left and top limits are applied last. A rectangle larger than the screen therefore
    // starts at the screen's edge and overhangs the far side.
    place.moveLeft(std::max(place.x(), screen.x()));
    place.moveTop(std::max(place.y(), screen.y()));
    return place;
}

}  // namespace

// m_repeat drives the hold-to-repeat of the move buttons. m_openUrl sends every file and folder
// opening through one stored function that defaults to QDesktopServices::openUrl.
CConvertingListDlg::CConvertingListDlg(ConversionListModel& list, SettingsStore& settings,
                                       QWidget* parent, std::unique_ptr<OneShotTimer> repeatTimer)
    : QWidget(parent, Qt::Window),
      m_list(list),
      m_settings(settings),
      m_display(new ListDisplayModel(list, this)),
      m_view(new QTreeView),
      m_repeat(std::move(repeatTimer)),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("convertingList"));
    setWindowTitle(TableText(kStrListWindowTitle));
    setAcceptDrops(true);
    setMinimumSize(kMinimumWidth, kMinimumClientHeight);

    m_view->setObjectName(QStringLiteral("list"));
    m_view->setModel(m_display);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No editing in place; double clicks go to OnDoubleClick instead.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setIconSize(QSize(16, 16));
    // Right clicks reach the customContextMenuRequested handler connected below.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_view->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    // Column -1 shows no indicator until the list model reports a sort.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The initial column widths come from the list model.
    for (int column = 0; column < Model::kColumnCount; ++column) {
        header->resizeSection(column, Model::ColumnWidth(column));
    }

    auto* bottom = new SkinStrip(SkinStrip::kBottom);
    CreateButtons(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SkinStrip(SkinStrip::kTop));
    layout->addWidget(m_view, 1);
    layout->addWidget(bottom);

    CreateActions();
    CreateMenu();

    // The list model does the sorting, not the view; the header's indicator follows it through
    // sortIndicatorChanged.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { m_list.SortByColumn(column); });
    connect(&m_list, &ConversionListModel::sortIndicatorChanged, this,
            &CConvertingListDlg::UpdateSortIndicator);
    connect(m_view, &QAbstractItemView::doubleClicked, this, &CConvertingListDlg::OnDoubleClick);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PrepareContextMenu(pos);
        // exec blocks until the menu closes. The menu disabled actions for the clicked row only,
        // so EnableEveryCommand afterwards lets the keyboard shortcuts act again on any selection.
        m_menu->exec(m_view->viewport()->mapToGlobal(pos));
        EnableEveryCommand();
    });
    // On the view, key presses reach HandleKey before the tree view sees them. On the viewport,
    // mouse presses record the row under the pointer.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    // Only places the window. Showing it is left to ShowAsStored or SetShown.
    RestorePlace();
}

CConvertingListDlg::~CConvertingListDlg() {
    // Stops any running move repetition before the window is torn down.
    m_repeat.Release();
    const QRect place = geometry();
    // An empty geometry is not written, so the place stored in an earlier run is kept.
    if (!place.isEmpty()) {
        m_settings.Write(settings::kListPlace.text, PlaceText(place).toStdString());
    }
}

void CConvertingListDlg::CreateActions() {
    struct Key {
        Command command;
        QKeySequence key;
    };
    const Key keys[] = {
        {kChangeInstrument, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {kMidiOption, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {kRemoveAll, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {kRemoveSelected, QKeySequence(Qt::Key_Delete)},
        {kMoveUp, QKeySequence(Qt::ALT | Qt::Key_Up)},
        {kMoveDown, QKeySequence(Qt::ALT | Qt::Key_Down)},
        {kClearDone, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {kClearError, QKeySequence(Qt::ALT | Qt::Key_Delete)},
        {kSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    // Every Command gets an action, including those without a shortcut such as Play Wave or Invert
    // Selection, so m_actions can be indexed by Command.
    for (QAction*& action : m_actions) {
        action = new QAction(this);
        // The window's accelerators act wherever the focus is inside it, before the list's keys.
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding an action to the window is what makes its shortcut work; the menu only displays
        // it.
        addAction(action);
    }
    for (const Key& key : keys) {
        m_actions[key.command]->setShortcut(key.key);
    }
    // Texts are set apart from creation so that RetranslateTexts can set them again.
    SetCommandTexts();

    connect(m_actions[kChangeInstrument], &QAction::triggered, this,
            &CConvertingListDlg::ChangeInstrument);
    connect(m_actions[kMidiOption], &QAction::triggered, this, &CConvertingListDlg::ChangeOptions);
    // The file and folder commands act on m_clickedRow, the row under the right click, not on the
    // selection.
    connect(m_actions[kPlayWave], &QAction::triggered, this,
            [this] { OpenClickedFile(Model::kWaveFileColumn); });
    connect(m_actions[kPlayMidi], &QAction::triggered, this,
            [this] { OpenClickedFile(Model::kMidiFileColumn); });
    connect(m_actions[kOpenWaveFolder], &QAction::triggered, this,
            [this] { OpenClickedFile(Model::kWaveFilePathColumn); });
    connect(m_actions[kOpenMidiFolder], &QAction::triggered, this,
            [this] { OpenClickedFile(Model::kMidiFilePathColumn); });
    connect(m_actions[kViewErrorInfo], &QAction::triggered, this,
            [this] { ShowErrorHelp(m_clickedRow); });
    connect(m_actions[kRemoveAll], &QAction::triggered, this, &CConvertingListDlg::RemoveAll);
    connect(m_actions[kRemoveSelected], &QAction::triggered, this,
            &CConvertingListDlg::RemoveSelected);
    connect(m_actions[kMoveUp], &QAction::triggered, this, &CConvertingListDlg::MoveUp);
    connect(m_actions[kMoveDown], &QAction::triggered, this, &CConvertingListDlg::MoveDown);
    // Clear Done and Clear Error go straight to the list model, and no selection is restored
    // afterwards.
    connect(m_actions[kClearDone], &QAction::triggered, &m_list, &ConversionListModel::ClearDone);
    connect(m_actions[kClearError], &QAction::triggered, &m_list, &ConversionListModel::ClearError);
    connect(m_actions[kInvertSelection], &QAction::triggered, this,
            &CConvertingListDlg::InvertSelection);
    connect(m_actions[kSelectAll], &QAction::triggered, m_view, &QAbstractItemView::selectAll);
}

void CConvertingListDlg::SetCommandTexts() {
    // The order must follow the Command values, since texts[command] labels m_actions[command].
    // QT_TR_NOOP only marks the strings; tr() translates them on each call.
    const char* texts[kCommandCount] = {
        QT_TR_NOOP("Change &Instrument..."),
        QT_TR_NOOP("MIDI &Option..."),
        QT_TR_NOOP("Play &Wave"),
        QT_TR_NOOP("Play &Midi"),
        QT_TR_NOOP("Open Wa&ve Folder"),
        QT_TR_NOOP("Open Mi&di Folder"),
        QT_TR_NOOP("View &Error Info"),
        QT_TR_NOOP("Remove &All"),
        QT_TR_NOOP("&Remove Selected"),
        QT_TR_NOOP("Move &Up"),
        QT_TR_NOOP("Move &Down"),
        QT_TR_NOOP("Clear &Done"),
        QT_TR_NOOP("Clear &Error"),
        QT_TR_NOOP("In&vert Selection"),
        QT_TR_NOOP("&Select All"),
    };
    for (int command = 0; command < kCommandCount; ++command) {
        m_actions[command]->setText(tr(texts[command]));
    }
}

// The row commands first; the "&Edit" submenu holds the list editing from Remove All on.
void CConvertingListDlg::CreateMenu() {
    m_menu = new QMenu(this);
    m_menu->addAction(m_actions[kChangeInstrument]);
    m_menu->addAction(m_actions[kMidiOption]);
    m_menu->addSeparator();
    m_menu->addAction(m_actions[kPlayWave]);
    m_menu->addAction(m_actions[kPlayMidi]);
    m_menu->addAction(m_actions[kOpenWaveFolder]);
    m_menu->addAction(m_actions[kOpenMidiFolder]);
    m_menu->addSeparator();
    m_menu->addAction(m_actions[kViewErrorInfo]);
    m_menu->addSeparator();
    QMenu* edit = m_menu->addMenu(tr(kEditMenuTitle));
    // Kept so that RetranslateTexts can retitle the submenu.
    m_editMenu = edit;
    edit->setObjectName(QStringLiteral("editMenu"));
    for (Command command : {kRemoveAll, kRemoveSelected}) {
        edit->addAction(m_actions[command]);
    }
    edit->addSeparator();
    for (Command command : {kMoveUp, kMoveDown}) {
        edit->addAction(m_actions[command]);
    }
    edit->addSeparator();
    for (Command command : {kClearDone, kClearError}) {
        edit->addAction(m_actions[command]);
    }
    edit->addSeparator();
    for (Command command : {kInvertSelection, kSelectAll}) {
        edit->addAction(m_actions[command]);
    }
}

void CConvertingListDlg::CreateButtons(QWidget* bottomStrip) {
    for (int b = 0; b < kButtonCount; ++b) {
        const ButtonPlace& place = kButtonPlaces[b];
        // The buttons are children of the bottom strip, so setGeometry places them in the strip's
        // coordinates.
        auto* button = new ListPictureButton(place.glyph, tr(kButtonTips[b]), bottomStrip);
        button->setGeometry(place.left, kButtonTop, place.width, kButtonHeight);
        m_buttons[b] = button;
    }
    // Open and Remove act on a release inside; Move Down and Move Up act on the press and repeat.
    connect(m_buttons[kOpenButton], &ListPictureButton::released, this, [this](bool inside) {
        // released tells whether the pointer was still over the button; a release outside does
        // nothing. Opening the files is left to whoever handles openFileRequested.
        if (inside) emit openFileRequested();
    });
    connect(m_buttons[kRemoveButton], &ListPictureButton::released, this, [this](bool inside) {
        if (inside) RemoveSelected();
    });
    for (Button b : {kMoveDownButton, kMoveUpButton}) {
        ListPictureButton* button = m_buttons[b];
        connect(button, &ListPictureButton::pressed, this, [this, b] { PressMoveButton(b); });
        // Every stage of the press goes to m_repeat, so the repetition of a held button is driven
        // by the timer, not by the button.
        connect(button, &ListPictureButton::draggedOff, this, [this] { m_repeat.DragOff(); });
        connect(button, &ListPictureButton::draggedOn, this, [this] { m_repeat.DragOn(); });
        connect(button, &ListPictureButton::released, this, [this] { m_repeat.Release(); });
    }
}

void CConvertingListDlg::PressMoveButton(Button button) {
    if (button == kMoveUpButton) {
        // The callback performs one move; m_repeat decides when, and how often, it runs.
        m_repeat.Press([this] { MoveUp(); });
    } else {
        m_repeat.Press([this] { MoveDown(); });
    }
}

void CConvertingListDlg::RestorePlace() {
    const std::vector<int> p = m_settings.Read(settings::kListPlace);
    // The size is raised to the minimums before the rectangle is pulled onto the primary screen's
    // free area: a stored 50x40 becomes 160x100.
    QRect place(p[0], p[1], std::max(p[2], kMinimumWidth), std::max(p[3], kMinimumClientHeight));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the stored rectangle is used as it is.
    if (screen != nullptr) {
        place = PulledOntoScreen(place, screen->availableGeometry());
    }
    setGeometry(place);
}

void CConvertingListDlg::ShowAsStored() {
    // Only shows the window; nothing is written, because the stored flag already says it is
    // visible.
    if (m_settings.IsSet(settings::kListVisible)) {
        show();
        emit shownChanged(true);
    }
}

void CConvertingListDlg::SetShown(bool shown) {
    setVisible(shown);
    if (shown) {
        raise();
    }
    // Stored so that the next start opens the list the same way, through ShowAsStored.
    m_settings.Write(settings::kListVisible, shown ? 1 : 0);
    emit shownChanged(shown);
}

void CConvertingListDlg::closeEvent(QCloseEvent* event) {
    // Accepting the close hides the window. The flag is cleared so the list also starts hidden
    // next time.
    event->accept();
    m_repeat.Release();
    m_settings.Write(settings::kListVisible, 0);
    emit shownChanged(false);
    // Focus returns to the owner's top-level window.
    if (QWidget* owner = parentWidget()) {
        owner->window()->raise();
        owner->window()->activateWindow();
    }
}

QList<int> CConvertingListDlg::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    // selectedRows follows the order of selection, not of the rows. Sorting makes the list
    // ascending, so rows.front() is the topmost selected job.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The selected rows, followed through whatever happens to the list while a dialog is open.
QList<QPersistentModelIndex> CConvertingListDlg::KeepRows(const QList<int>& rows) const {
    QList<QPersistentModelIndex> kept;
    for (const int row : rows) {
        // These are persistent indexes of the list model itself, so they follow rows that the list
        // model moves or removes.
        kept.append(m_list.index(row, 0));
    }
    return kept;
}

// The rows of the selection taken before a modal dialog, as they stand after it.
QList<int> CConvertingListDlg::StillSelected(const QList<QPersistentModelIndex>& rows) const {
    QList<int> now;
    for (const QPersistentModelIndex& index : rows) {
        // A job removed while the dialog was open has an invalid index and drops out; a job that
        // moved reports its new row.
        if (index.isValid()) {
            now.append(index.row());
        }
    }
    return now;
}

void CConvertingListDlg::SelectRows(const QList<int>& rows) {
    QItemSelection selection;
    const int lastColumn = Model::kColumnCount - 1;
    for (const int row : rows) {
        // Each row is selected from column 0 to the last column, matching the view's whole-row
        // selection.
        selection.select(m_display->index(row, 0), m_display->index(row, lastColumn));
    }
    QItemSelectionModel* model = m_view->selectionModel();
    // ClearAndSelect replaces the old selection. The NoUpdate below moves the current index
    // without touching the selection.
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.isEmpty()) {
        const QModelIndex current = m_display->index(rows.front(), 0);
        model->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        m_view->scrollTo(current);
    }
}

void CConvertingListDlg::EnableEveryCommand() {
    // Undoes the per-row disabling done by PrepareContextMenu.
    for (QAction* action : m_actions) {
        action->setEnabled(true);
    }
}

void CConvertingListDlg::PrepareContextMenu(const QPoint& viewportPos) {
    const QModelIndex index = m_view->indexAt(viewportPos);
    // -1 when the right click fell below the last row.
    m_clickedRow = index.isValid() ? index.row() : -1;
    const QList<int> rows = SelectedRows();
    const bool any = !rows.isEmpty();
    const bool clickedDone =
        m_clickedRow >= 0 && m_list.Status(m_clickedRow) == Model::RowStatus::Done;
    const bool clickedFailed =
        m_clickedRow >= 0 &&
        m_list.Image(m_clickedRow, Model::kStatusColumn) == Model::kFailedImage;
    EnableEveryCommand();
    // Change Instrument also needs a selection; for MIDI Option the answer is left to
    // CanChangeOptions alone.
    m_actions[kChangeInstrument]->setEnabled(any && m_list.CanChangeInstrument(rows));
    m_actions[kMidiOption]->setEnabled(m_list.CanChangeOptions(rows));
    // The MIDI file and its folder are offered only on a converted row under the pointer, and View
    // Error Info only on a failed one.
    m_actions[kPlayMidi]->setEnabled(clickedDone);
    m_actions[kOpenMidiFolder]->setEnabled(clickedDone);
    m_actions[kViewErrorInfo]->setEnabled(clickedFailed);
    // These commands need only some selection; every command not named above stays enabled.
    for (Command command : {kPlayWave, kOpenWaveFolder, kRemoveSelected, kMoveUp, kMoveDown}) {
        m_actions[command]->setEnabled(any);
    }
}

void CConvertingListDlg::ChangeInstrument() {
    const QList<int> rows = SelectedRows();
    if (!m_list.CanChangeInstrument(rows)) {
        return;
    }
    const QList<QPersistentModelIndex> kept = KeepRows(rows);
    const int program =
        rows.isEmpty() ? kInstrumentRange.fallback : m_list.RowOptions(rows.front()).Instrument;
    SelectInstrumentDialog dialog(program, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The model refuses the change when a selected job started while the dialog was open.
    const std::vector<InstrumentChangeResult> failures =
        m_list.ChangeInstrument(StillSelected(kept), dialog.program());
    // Each refused job gets its own message box, with the table text as the main text and the
    // model's detail below it.
    for (const InstrumentChangeResult& failure : failures) {
        QMessageBox message(QMessageBox::Critical, TableText(kStrAppTitle),
                            TableText(failure.MessageId()), QMessageBox::Ok, this);
        message.setInformativeText(QString::fromStdString(failure.detail));
        message.exec();
    }
}

void CConvertingListDlg::ChangeOptions() {
    const QList<int> rows = SelectedRows();
    if (!m_list.CanChangeOptions(rows)) {
        return;
    }
    const QList<QPersistentModelIndex> kept = KeepRows(rows);
    // The dialog starts from the topmost selected job's options; OK applies the result to every
    // selected job that is still in the list.
    MidiOptionDialog dialog(m_list.RowOptions(rows.front()), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_list.ChangeOptions(StillSelected(kept), dialog.options());
}

void CConvertingListDlg::OnDoubleClick(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    m_clickedRow = row;
    // The status column opens a failed job's error help. The instrument column opens the
    // instrument dialog for a waiting or done job. Any other column opens its file or folder.
    switch (index.column()) {
        case Model::kStatusColumn:
            if (m_list.Image(row, Model::kStatusColumn) == Model::kFailedImage) {
                ShowErrorHelp(row);
            }
            break;
        case Model::kInstrumentColumn:
            if (m_list.Status(row) == Model::RowStatus::Waiting ||
                m_list.Status(row) == Model::RowStatus::Done) {
                ChangeInstrument();
            }
            break;
        default:
            OpenCell(row, index.column());
            break;
    }
}

void CConvertingListDlg::OpenClickedFile(int column) { OpenCell(m_clickedRow, column); }

// Files open with the desktop's program for them, folders in its file manager.
void CConvertingListDlg::OpenCell(int row, int column) {
    // The row is checked against CountAll, since m_clickedRow can be -1 or refer to a row that was
    // removed since.
    if (row < 0 || row >= m_list.CountAll()) {
        return;
    }
    switch (column) {
        case Model::kWaveFileColumn:
            // The path column's text is joined straight to the file name, with no separator added
            // between them.
            OpenPath(m_list.Text(row, Model::kWaveFilePathColumn) +
                     m_list.Text(row, Model::kWaveFileColumn));
            break;
        case Model::kMidiFileColumn:
            // A job without a MIDI file yet has an empty name, so nothing opens.
            if (!m_list.Text(row, Model::kMidiFileColumn).isEmpty()) {
                OpenPath(m_list.Text(row, Model::kMidiFilePathColumn) +
                         m_list.Text(row, Model::kMidiFileColumn));
            }
            break;
        case Model::kWaveFilePathColumn:
        case Model::kMidiFilePathColumn:
            // The folder columns open the folder itself.
            OpenPath(m_list.Text(row, column));
            break;
        default:
            break;
    }
}

void CConvertingListDlg::OpenPath(const QString& path) {
    if (!path.isEmpty()) {
        // The local path is turned into a file: URL for the desktop.
        m_openUrl(QUrl::fromLocalFile(path));
    }
}

// The failed row's status text names its error; each error has its topic in the help.
void CConvertingListDlg::ShowErrorHelp(int row) {
    if (row < 0 || row >= m_list.CountAll() ||
        m_list.Image(row, Model::kStatusColumn) != Model::kFailedImage) {
        return;
    }
    const int id = m_list.GetStatusId(row);
    // The help topic is the string at the error's id plus kErrorHelpTopicOffset; a negative id
    // opens the help's contents page.
    ShowHelpTopic(id < 0 ? QString() : QString::fromLatin1(StringText(id + kErrorHelpTopicOffset)));
}

void CConvertingListDlg::RemoveSelected() {
    const int select = m_list.RemoveSelected(SelectedRows());
    // The list model returns the row to select after the removal, or a negative value when nothing
    // is to be selected.
    if (select >= 0) {
        SelectRows({select});
    }
}

void CConvertingListDlg::RemoveAll() {
    const int select = m_list.RemoveAll();
    // Works like RemoveSelected, with the row to select chosen by the list model.
    if (select >= 0) {
        SelectRows({select});
    }
}

void CConvertingListDlg::MoveUp() {
    QList<int> rows = SelectedRows();
    // rows is passed as a modifiable list. After a successful move, SelectRows selects the row
    // numbers that rows holds after the call.
    if (!rows.isEmpty() && m_list.MoveUp(rows)) {
        SelectRows(rows);
    }
}

void CConvertingListDlg::MoveDown() {
    QList<int> rows = SelectedRows();
    if (!rows.isEmpty() && m_list.MoveDown(rows)) {
        SelectRows(rows);
    }
}

void CConvertingListDlg::InvertSelection() {
    if (m_list.CountAll() == 0) {
        return;
    }
    // One range covers every row and column, and Toggle flips each row's selection.
    const QItemSelection every(m_display->index(0, 0),
                               m_display->index(m_list.CountAll() - 1, Model::kColumnCount - 1));
    m_view->selectionModel()->select(every,
                                     QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void CConvertingListDlg::UpdateSortIndicator() {
    const int column = m_list.sortIndicatorColumn();
    // Column and direction come from the list model, so header clicks and sorts started in the
    // model show the same indicator.
    m_view->header()->setSortIndicator(
        column, m_list.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CConvertingListDlg::RetranslateTexts() {
    // Each text is fetched again, so the string-table title and the tr() texts follow the
    // translators now installed.
    setWindowTitle(TableText(kStrListWindowTitle));
    SetCommandTexts();
    m_editMenu->setTitle(tr(kEditMenuTitle));
    for (int b = 0; b < kButtonCount; ++b) {
        m_buttons[b]->setToolTip(tr(kButtonTips[b]));
    }
}

// Enter and Escape never close the window; then the main window's accelerators act for it.
bool CConvertingListDlg::HandleKey(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            break;
    }
    const QKeySequence pressed(event->keyCombination());
    // The first enabled main-window action with an exactly matching shortcut is triggered and the
    // key consumed. Null entries and disabled actions are skipped.
    for (QAction* action : m_mainActions) {
        if (action == nullptr || !action->isEnabled()) {
            continue;
        }
        const QList<QKeySequence> shortcuts = action->shortcuts();
        if (std::any_of(shortcuts.begin(), shortcuts.end(), [&](const QKeySequence& key) {
                return key.matches(pressed) == QKeySequence::ExactMatch;
            })) {
            action->trigger();
            return true;
        }
    }
    return false;
}

bool CConvertingListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        // Returning true stops the tree view from seeing the key; keys that HandleKey does not
        // take go on to the view.
        return HandleKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == m_view->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                          event->type() == QEvent::MouseButtonDblClick)) {
        const QModelIndex index =
            m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The row is recorded before the view handles the click, so the double-click and menu
        // handlers see it. The event still goes on to the view.
        m_clickedRow = index.isValid() ? index.row() : -1;
    }
    return QWidget::eventFilter(watched, event);
}

void CConvertingListDlg::keyPressEvent(QKeyEvent* event) {
    // Handles keys that reach the window itself rather than the list view.
    if (!HandleKey(event)) {
        QWidget::keyPressEvent(event);
    }
}

void CConvertingListDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted here; the drop keeps only local files, and their type is
    // not checked in this window.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CConvertingListDlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    // The drop is accepted even when it held no local file.
    event->acceptProposedAction();
    if (!paths.isEmpty()) {
        // Queuing the files is left to whoever connects to filesDropped.
        emit filesDropped(paths);
    }
}

}  // namespace pitchloom
