/*
 * Keeps the conversion queue as a Qt table model. Each Row caches its wave name and folder, its
 * status and translated status text, the shown program and its text, the written MIDI name and
 * folder, and a packed value holding the row's index and its MIDI options. GetNextWaitingJob hands
 * out the first waiting row as a ConversionJob. SetConverting, SetPaused, SetDone, SetError and
 * SetStopped then move the row named by m_currentRow through its statuses and set m_runState.
 * Removal shifts m_currentRow along with its job, moves too close to it are refused, and sorting
 * never carries a row across it. Texts are translated when set, so a language switch needs
 * StatusIds() before the new translator is installed and RefreshTexts() after.
 */
#include "joblist/conversion_list_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "job/instrument_names.h"
#include "job/row_value.h"
#include "job/settings_keys.h"
#include "job/string_table.h"

namespace pitchloom {

namespace {

// Title string and default width of one column; ColumnTitleId and ColumnWidth expose them, and
// headerData reads the title by section.
struct ColumnInfo {
    int titleId;
    int width;  // pixels
};

// Indexed by column number, while Text and Image switch on the named column constants, so this
// order must follow those constants or the headers label the wrong data.
constexpr ColumnInfo kColumns[ConversionListModel::kColumnCount] = {
    {kStrColumnWaveFile, 200}, {kStrColumnStatus, 120},       {kStrColumnInstrument, 180},
    {kStrColumnMidiFile, 200}, {kStrColumnWaveFilePath, 100}, {kStrColumnMidiFilePath, 100},
};

// Compared with the upper-cased extension, so "song.wav" and "SONG.Wav" both match.
constexpr char kWaveExtension[] = ".WAV";

// With no translation installed, or none for this text, translate returns the English source; an
// id without a table entry gives an empty string.
QString Translated(int id) {
    return QCoreApplication::translate(kStringTableContext, StringText(id));
}

// The program number is zero-based: 0 gives 57431, "001 Acoustic Grand Piano", and 127 gives
// 57558, "128 Gun Shot".
QString InstrumentText(int program) { return Translated(kStrFirstInstrument + program); }

// The string of a status word; a failed row's text is its error's string instead.
int StatusWordId(ConversionListModel::RowStatus status) {
    // Failed maps to kStrNone by falling out of the switch; SetCurrentStatus never targets Failed,
    // and SetError supplies the failure's own text id.
    switch (status) {
        case ConversionListModel::RowStatus::Waiting:
            return kStrWaiting;
        case ConversionListModel::RowStatus::Converting:
            return kStrConverting;
        case ConversionListModel::RowStatus::Done:
            return kStrDone;
        case ConversionListModel::RowStatus::Paused:
            return kStrPaused;
        case ConversionListModel::RowStatus::Failed:
            break;
    }
    return kStrNone;
}

// The strings a status text may be, by the row's status image.
constexpr int kFirstStatusWord = kStrWaiting;
// GetStatusId scans every id from kFirstStatusWord to kLastStatusWord, so the four status words
// must stay consecutive in the string table, 57388 to 57391.
constexpr int kLastStatusWord = kStrPaused;

// File names as the file system spells them, and back.
std::string FileSystemText(const QString& text) { return QFile::encodeName(text).toStdString(); }
// The engine works with std::string paths in the local file-name encoding, while the model keeps
// QStrings; FileSystemText goes one way and this goes back.
QString FromFileSystem(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

// The selection's rows in ascending order, each once.
QList<int> SortedRows(QList<int> rows) {
    // std::unique drops only adjacent duplicates, so sorting must come first: {3, 1, 3} becomes
    // {1, 3, 3} and then {1, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

// Out-of-range columns give kStrNone, which StringText turns into an empty title.
int ConversionListModel::ColumnTitleId(int column) {
    return column >= 0 && column < kColumnCount ? kColumns[column].titleId : kStrNone;
}

// Out-of-range columns give a width of 0.
int ConversionListModel::ColumnWidth(int column) {
    return column >= 0 && column < kColumnCount ? kColumns[column].width : 0;
}

// Only a reference to the settings is kept, so the store must outlive the model;
// LoadDefaultOptions reads it each time a file is added.
ConversionListModel::ConversionListModel(SettingsStore& settings, QObject* parent)
    : QAbstractTableModel(parent), m_settings(settings) {}

// A flat table: any valid parent has no children.
int ConversionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : CountAll();
}

int ConversionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ConversionListModel::data(const QModelIndex& index, int role) const {
    // Guards against stale indexes, since Text and Image use std::vector::at, which throws on a
    // bad row.
    if (!index.isValid() || index.row() >= CountAll() || index.column() >= kColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Text(index.row(), index.column());
    }
    // The image is an int id for the view to draw; kNoImage becomes an invalid QVariant, so no
    // icon appears.
    if (role == kImageRole) {
        const int image = Image(index.row(), index.column());
        return image == kNoImage ? QVariant() : QVariant(image);
    }
    return {};
}

// Translated on every call, so headers follow a language change once RefreshHeaders emits
// headerDataChanged; vertical headers get nothing.
QVariant ConversionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    return Translated(kColumns[section].titleId);
}

// Returns cached strings; the status and instrument texts were translated when they were set, not
// here.
QString ConversionListModel::Text(int row, int column) const {
    const Row& r = m_rows.at(row);
    switch (column) {
        case kWaveFileColumn:
            return r.waveName;
        case kStatusColumn:
            return r.statusText;
        case kInstrumentColumn:
            return r.instrumentText;
        case kMidiFileColumn:
            return r.midiName;
        case kWaveFilePathColumn:
            return r.waveFolder;
        case kMidiFilePathColumn:
            return r.midiFolder;
        default:
            return {};
    }
}

// The MIDI column shows its image only after SetDone has filled midiName.
int ConversionListModel::Image(int row, int column) const {
    const Row& r = m_rows.at(row);
    switch (column) {
        case kWaveFileColumn:
            return kWaveImage;
        case kStatusColumn:
            switch (r.status) {
                case RowStatus::Waiting:
                    return kWaitingImage;
                case RowStatus::Converting:
                    return kConvertingImage;
                case RowStatus::Done:
                    return kDoneImage;
                case RowStatus::Paused:
                    return kPausedImage;
                case RowStatus::Failed:
                    return kFailedImage;
            }
            return kNoImage;
        case kMidiFileColumn:
            return r.midiName.isEmpty() ? kNoImage : kMidiImage;
        default:
            return kNoImage;
    }
}

// The options live packed in value next to the row index, so they are unpacked on each call.
MidiOptions ConversionListModel::RowOptions(int row) const {
    return UnpackOptions(m_rows.at(row).value);
}

// Splits at the last '/', keeping it in the folder: "/music/Song.wav" gives folder "/music/" and
// name "Song.wav", whose ".wav" upper-cases to ".WAV"; a bare "Song.wav" gets folder "./". A name
// with no dot, another extension, or a path that is not an existing regular file is rejected
// before the model changes. Emits no jobsChanged itself; AddWaveFiles does that once per batch.
bool ConversionListModel::AddWaveFile(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    Row row;
    row.waveFolder = slash < 0 ? QStringLiteral("./") : path.left(slash + 1);
    row.waveName = path.mid(slash + 1);
    const int dot = row.waveName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || row.waveName.mid(dot).toUpper() != QLatin1String(kWaveExtension) ||
        !QFileInfo(path).isFile()) {
        return false;
    }
    // Defaults are read from settings for each file, so a batch takes whatever is stored at that
    // moment.
    const ConversionJob defaults = LoadDefaultOptions();
    SetRowStatus(row, RowStatus::Waiting, kStrWaiting);
    ShowProgram(row, defaults.options.Instrument);
    // The row count before insertion is the new row's index, which goes into the packed value.
    const int index = CountAll();
    row.value = MakeRowValue(index, defaults.options);
    beginInsertRows(QModelIndex(), index, index);
    m_rows.push_back(std::move(row));
    endInsertRows();
    // An appended row can break the shown sort order, so the indicator is cleared.
    HideSortMark();
    return true;
}

int ConversionListModel::AddWaveFiles(const QStringList& paths) {
    int added = 0;
    for (const QString& path : paths) {
        added += AddWaveFile(path) ? 1 : 0;
    }
    // Emitted once per batch, even when no path was accepted.
    emit jobsChanged();
    return added;
}

// Scans from the top, so the uppermost waiting row goes first. The row's status is left unchanged,
// and the returned index, or -1 when none waits, is all that ties the job to its row.
int ConversionListModel::GetNextWaitingJob(ConversionJob& job) {
    for (int row = 0; row < CountAll(); ++row) {
        const Row& r = m_rows[row];
        if (r.status == RowStatus::Waiting) {
            job.waveName = FileSystemText(r.waveName);
            job.waveFolder = FileSystemText(r.waveFolder);
            job.options = UnpackOptions(r.value);
            job.instrumentName = std::string(InstrumentName(job.options.Instrument));
            return row;
        }
    }
    return -1;
}

// Only options and instrumentName are filled; the file fields stay empty.
ConversionJob ConversionListModel::LoadDefaultOptions() {
    ConversionJob job;
    job.options = ReadDefaultMidiOptions(m_settings);
    job.instrumentName = std::string(InstrumentName(job.options.Instrument));
    return job;
}

// The status changes only from one listed in from; any other status, or an m_currentRow outside
// the list, leaves the row as it is.
void ConversionListModel::SetCurrentStatus(std::initializer_list<RowStatus> from, RowStatus to) {
    if (m_currentRow < 0 || m_currentRow >= CountAll()) {
        return;
    }
    Row& r = m_rows[m_currentRow];
    if (std::find(from.begin(), from.end(), r.status) != from.end()) {
        SetRowStatus(r, to, StatusWordId(to));
        RowChanged(m_currentRow);
    }
}

void ConversionListModel::SetConverting() {
    SetCurrentStatus({RowStatus::Waiting, RowStatus::Paused}, RowStatus::Converting);
    // The run state is set even when the row refused the change.
    m_runState = kRunConverting;
}

void ConversionListModel::SetPaused() {
    SetCurrentStatus({RowStatus::Converting}, RowStatus::Paused);
    m_runState = kRunPaused;
}

// The MIDI name and folder are stored only for a converting row, which also makes Image show the
// MIDI icon; the run state returns to idle either way.
void ConversionListModel::SetDone(const std::string& folder, const std::string& name) {
    if (m_currentRow >= 0 && m_currentRow < CountAll() &&
        m_rows[m_currentRow].status == RowStatus::Converting) {
        Row& r = m_rows[m_currentRow];
        r.midiName = FromFileSystem(name);
        r.midiFolder = FromFileSystem(folder);
        SetRowStatus(r, RowStatus::Done, kStrDone);
        RowChanged(m_currentRow);
    }
    m_runState = kRunIdle;
}

// textId is normally what EngineErrorStringId gave; kStrNone leaves an empty status text, for
// which GetStatusId later finds no id.
void ConversionListModel::SetError(int textId) {
    if (m_currentRow >= 0 && m_currentRow < CountAll() &&
        m_rows[m_currentRow].status == RowStatus::Converting) {
        SetRowStatus(m_rows[m_currentRow], RowStatus::Failed, textId);
        RowChanged(m_currentRow);
    }
    m_runState = kRunIdle;
}

// Converting or paused rows go back to waiting, and m_currentRow steps back one, e.g. 4 to 3 or 0
// to -1; MoveRefused and SortByColumn then treat that earlier row as current.
void ConversionListModel::SetStopped() {
    SetCurrentStatus({RowStatus::Converting, RowStatus::Paused}, RowStatus::Waiting);
    m_runState = kRunIdle;
    if (m_currentRow >= 0) {
        --m_currentRow;
    }
}

int ConversionListModel::CountWaiting() const {
    return static_cast<int>(std::count_if(
        m_rows.begin(), m_rows.end(), [](const Row& r) { return r.status == RowStatus::Waiting; }));
}

int ConversionListModel::CountDone() const {
    return static_cast<int>(std::count_if(
        m_rows.begin(), m_rows.end(), [](const Row& r) { return r.status == RowStatus::Done; }));
}

// All columns, since a status change alters the status text and image, and SetDone also the MIDI
// name, path and image.
void ConversionListModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

// Keeps the current row on the same job: a deletion at or above it moves it up one.
void ConversionListModel::RemoveRowAt(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Deleting the current row itself also counts: with current row 5, removing 5 leaves it at 4,
    // and removing 7 leaves it at 5.
    if (row <= m_currentRow) {
        --m_currentRow;
    }
}

template <typename Predicate>
void ConversionListModel::RemoveRowsWhere(Predicate shouldRemove) {
    // Walks from the bottom so each removal shifts only rows already visited.
    for (int row = CountAll() - 1; row >= 0; --row) {
        if (shouldRemove(m_rows[row])) {
            RemoveRowAt(row);
        }
    }
    emit jobsChanged();
}

int ConversionListModel::RemoveSelected(QList<int> rows) {
    // Indices refer to rows before any deletion, and each removal shifts later rows up, hence
    // selected - removed. For {1, 2, 5}: row 1 goes, then 2 - 1 = 1, then 5 - 2 = 3.
    rows = SortedRows(std::move(rows));
    int removed = 0;
    int lastDeletion = -1;
    for (const int selected : rows) {
        const int row = selected - removed;
        if (row < 0 || row >= CountAll()) {
            continue;
        }
        const RowStatus status = m_rows[row].status;
        // Converting and paused rows are kept and do not count as removed.
        if (status == RowStatus::Converting || status == RowStatus::Paused) {
            continue;
        }
        RemoveRowAt(row);
        lastDeletion = row;
        ++removed;
    }
    emit jobsChanged();
    if (lastDeletion < 0 || m_rows.empty()) {
        return -1;
    }
    // The row to select next: the last deletion's position, clamped to the new last row. With 5
    // rows and {3, 4}, both removals happen at 3, leaving 3 rows, so min(3, 2) gives 2; -1 means
    // nothing was removed or the list is now empty.
    return std::min(lastDeletion, CountAll() - 1);
}

// Converting and paused rows survive this too, through RemoveSelected's status check.
int ConversionListModel::RemoveAll() {
    QList<int> every(CountAll());
    std::iota(every.begin(), every.end(), 0);
    return RemoveSelected(std::move(every));
}

void ConversionListModel::ClearDone() {
    RemoveRowsWhere([](const Row& r) { return r.status == RowStatus::Done; });
}

void ConversionListModel::ClearError() {
    RemoveRowsWhere([](const Row& r) { return r.status == RowStatus::Failed; });
}

// rows must be sorted and non-empty. Moving up is refused when the block sits just below the
// current row, or covers it while running; when idle, a current row inside the block other than
// its last refuses it. E.g. current 3, rows {2, 3}: idle, neither test holds and the move is
// allowed; running or paused, it is refused.
bool ConversionListModel::MoveRefused(const QList<int>& rows, bool up) const {
    const int first = rows.front();
    const int last = rows.back();
    const int current = m_currentRow;
    const bool running = m_runState == kRunConverting || m_runState == kRunPaused;
    if (up) {
        return first - 1 == current || (running && first <= current && current <= last) ||
               (!running && first <= current && current < last);
    }
    // Moving down is refused when the block ends on or contains the current row, or, while running
    // or paused, sits just above it.
    return last == current || (running && last + 1 == current) ||
           (first <= current && current <= last);
}

// The row at `from` ends at index `to`; its value takes the new index.
void ConversionListModel::MoveRow(int from, int to) {
    // Qt's destination is the row before which the moved row lands, counted before the move, so a
    // downward move adds one: from 2 to 5 passes 6.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < to ? to + 1 : to);
    if (from < to) {
        // Shifts rows from + 1 through to up one and puts the moved row at to; the else branch
        // shifts to through from - 1 down one.
        std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
    } else {
        std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
    }
    endMoveRows();
    std::uint32_t& value = m_rows[to].value;
    // Keeps the option bits under kPackedOptionsMask and writes the new index above
    // kRowIndexShift.
    value = (static_cast<std::uint32_t>(to) << kRowIndexShift) | (value & kPackedOptionsMask);
}

// rows comes back sorted and rewritten to the rows' new positions, so the caller can select them
// again.
bool ConversionListModel::MoveUp(QList<int>& rows) {
    rows = SortedRows(std::move(rows));
    if (rows.empty() || rows.front() < 0 || rows.back() >= CountAll() || MoveRefused(rows, true)) {
        return false;
    }
    // Each run of adjacent rows [start, end] takes the row above it to below its end.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) {
            ++j;
        }
        // A run already starting at row 0 stays. For {2, 3, 6}: row 1 moves to 3 and the run
        // becomes {1, 2}, then row 5 moves to 6, giving {1, 2, 5}.
        if (rows[i] > 0) {
            MoveRow(rows[i] - 1, rows[j]);
            for (qsizetype k = i; k <= j; ++k) {
                --rows[k];
            }
        }
        i = j + 1;
    }
    HideSortMark();
    emit jobsChanged();
    return true;
}

// Same contract as MoveUp: rows comes back holding the new positions.
bool ConversionListModel::MoveDown(QList<int>& rows) {
    rows = SortedRows(std::move(rows));
    if (rows.empty() || rows.front() < 0 || rows.back() >= CountAll() || MoveRefused(rows, false)) {
        return false;
    }
    // Each run of adjacent rows [start, end] takes the row below it to above its start.
    for (qsizetype j = rows.size() - 1; j >= 0;) {
        qsizetype i = j;
        while (i > 0 && rows[i - 1] == rows[i] - 1) {
            --i;
        }
        // A run ending on the last row stays. Runs go from the bottom: with 7 rows and {1, 2, 5},
        // row 6 moves to 5 giving {6}, then row 3 moves to 1 giving {2, 3}.
        if (rows[j] < CountAll() - 1) {
            MoveRow(rows[j] + 1, rows[i]);
            for (qsizetype k = i; k <= j; ++k) {
                ++rows[k];
            }
        }
        j = i - 1;
    }
    HideSortMark();
    emit jobsChanged();
    return true;
}

// Emits only when the indicator was showing.
void ConversionListModel::HideSortMark() {
    if (m_sortMarkShown) {
        m_sortMarkShown = false;
        emit sortIndicatorChanged();
    }
}

// Sorts order[begin, end) (row numbers) by the rows' upper-cased text in `column`, compared byte
// by byte; rows of equal text keep their order.
void ConversionListModel::SortRange(int begin, int end, int column, bool ascending,
                                    std::vector<int>& order) const {
    if (end - begin < 2) {
        return;
    }
    // Indexed by row number over all rows, though only those in the range are filled; upper-casing
    // makes the order case-insensitive, and toStdString gives UTF-8 bytes.
    std::vector<std::string> keys(m_rows.size());
    for (int i = begin; i < end; ++i) {
        keys[order[i]] = Text(order[i], column).toUpper().toStdString();
    }
    std::stable_sort(order.begin() + begin, order.begin() + end, [&](int a, int b) {
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
}

void ConversionListModel::SortByColumn(int column) {
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    // The same column again flips the direction; another column starts ascending.
    m_ascending = column == m_previousSortColumn ? !m_ascending : 1;
    m_previousSortColumn = column;
    m_sortColumn = column;
    m_sortMarkShown = true;
    emit sortIndicatorChanged();

    const int count = CountAll();
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // With no current row the whole list sorts as one range.
    if (m_currentRow < 0 || m_currentRow >= count) {
        SortRange(0, count, column, m_ascending != 0, order);
    } else {
        // No row crosses the current row. Idle, the current row sorts within the upper part: with
        // 6 rows and current 2, ranges 0–2 and 3–5. Running or paused, row 2 stays fixed while 0–1
        // and 3–5 sort.
        const int upperEnd = m_runState == kRunIdle ? m_currentRow + 1 : m_currentRow;
        SortRange(0, upperEnd, column, m_ascending != 0, order);
        SortRange(m_currentRow + 1, count, column, m_ascending != 0, order);
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(count);
    std::vector<Row> sorted;
    sorted.reserve(count);
    for (int i = 0; i < count; ++i) {
        // newRowOf maps each old row number to its new position, which the persistent index remap
        // needs.
        newRowOf[order[i]] = i;
        sorted.push_back(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        after.append(index(newRowOf[old.row()], old.column()));
    }
    // Done between layoutAboutToBeChanged and layoutChanged, so selections and the view's current
    // index follow their rows.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The first waiting row may be another one now.
    emit jobsChanged();
}

// An empty list passes; any out-of-range row fails.
bool ConversionListModel::AllSelected(const QList<int>& rows,
                                      std::initializer_list<RowStatus> allowed) const {
    return std::all_of(rows.begin(), rows.end(), [&](int row) {
        return row >= 0 && row < CountAll() &&
               std::find(allowed.begin(), allowed.end(), m_rows[row].status) != allowed.end();
    });
}

bool ConversionListModel::CanChangeInstrument(const QList<int>& rows) const {
    return AllSelected(rows, {RowStatus::Waiting, RowStatus::Done});
}

std::vector<InstrumentChangeResult> ConversionListModel::ChangeInstrument(const QList<int>& rows,
                                                                          int program) {
    // Only failures are returned; an empty result also covers a refused call.
    std::vector<InstrumentChangeResult> failures;
    if (!CanChangeInstrument(rows) || !kInstrumentRange.Contains(program)) {
        return failures;
    }
    for (const int row : SortedRows(rows)) {
        Row& r = m_rows[row];
        MidiOptions options = UnpackOptions(r.value);
        options.Instrument = program;
        // A waiting job has no file yet, so only the shown text changes; a done job's written MIDI
        // file is rewritten first, and its shown program changes only when that succeeds.
        if (r.status == RowStatus::Waiting) {
            ShowProgram(r, program);
        } else {
            InstrumentChangeResult result =
                ChangeMidiInstrument(FileSystemText(r.midiFolder + r.midiName), program);
            if (result.Succeeded()) {
                ShowProgram(r, program);
            } else {
                failures.push_back(std::move(result));
            }
        }
        // The stored options take the new program even when the file change failed, while
        // shownProgram keeps the file's program; the index bits take the row's current number.
        r.value = MakeRowValue(row, options);
        RowChanged(row);
    }
    emit jobsChanged();
    return failures;
}

bool ConversionListModel::CanChangeOptions(const QList<int>& rows) const {
    // Unlike CanChangeInstrument, an empty selection is refused here, and only waiting rows
    // qualify.
    return !rows.empty() && AllSelected(rows, {RowStatus::Waiting});
}

bool ConversionListModel::ChangeOptions(const QList<int>& rows, const MidiOptions& options) {
    if (!CanChangeOptions(rows)) {
        return false;
    }
    for (const int row : SortedRows(rows)) {
        Row& r = m_rows[row];
        // The whole option set is replaced, instrument included, so the shown program is read back
        // from the newly packed value.
        r.value = MakeRowValue(row, options);
        ShowProgram(r, UnpackOptions(r.value).Instrument);
        RowChanged(row);
    }
    emit jobsChanged();
    return true;
}

void ConversionListModel::SetRowStatus(Row& r, RowStatus status, int textId) {
    r.status = status;
    // Translated now, under the current language; a later language change needs RefreshTexts.
    r.statusText = Translated(textId);
}

void ConversionListModel::ShowProgram(Row& r, int program) {
    // Kept so RefreshInstrumentText can translate the same program again.
    r.shownProgram = program;
    r.instrumentText = InstrumentText(program);
}

// Reverse lookup by comparing with the current translation, so it must run before a new translator
// is installed. Failed rows search the error texts 57362 to 57369, others the status words; -1
// means out of range or no match, e.g. a failure with empty text.
int ConversionListModel::GetStatusId(int row) const {
    if (row < 0 || row >= CountAll()) {
        return -1;
    }
    const Row& r = m_rows[row];
    const bool failed = Image(row, kStatusColumn) == kFailedImage;
    const int first = failed ? kStrFirstErrorText : kFirstStatusWord;
    const int last = failed ? kStrLastErrorText : kLastStatusWord;
    for (int id = first; id <= last; ++id) {
        if (Translated(id) == r.statusText) {
            return id;
        }
    }
    return -1;
}

void ConversionListModel::SetStatusText(int row, int id) {
    if (row < 0 || row >= CountAll()) {
        return;
    }
    // An id of -1 has no table entry, so the cell becomes empty; long translations are cut to
    // kMaxStatusTextLength characters.
    m_rows[row].statusText = Translated(id).left(kMaxStatusTextLength);
    emit dataChanged(index(row, kStatusColumn), index(row, kStatusColumn));
}

void ConversionListModel::RefreshInstrumentText(int row) {
    if (row < 0 || row >= CountAll()) {
        return;
    }
    // The column keeps naming the program it named: a done job whose file could not be changed
    // still shows the instrument its file has.
    ShowProgram(m_rows[row], m_rows[row].shownProgram);
    emit dataChanged(index(row, kInstrumentColumn), index(row, kInstrumentColumn));
}

void ConversionListModel::RefreshHeaders() {
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    // The sort indicator is redrawn with the titles.
    emit sortIndicatorChanged();
}

// One id per row, in row order, for RefreshTexts.
std::vector<int> ConversionListModel::StatusIds() const {
    std::vector<int> ids;
    ids.reserve(m_rows.size());
    for (int row = 0; row < CountAll(); ++row) {
        ids.push_back(GetStatusId(row));
    }
    return ids;
}

void ConversionListModel::RefreshTexts(const std::vector<int>& statusIds) {
    // Stops at the shorter of the two, so rows added between StatusIds and this call keep their
    // text.
    for (int row = 0; row < CountAll() && row < static_cast<int>(statusIds.size()); ++row) {
        SetStatusText(row, statusIds[row]);
        RefreshInstrumentText(row);
    }
    RefreshHeaders();
}

}  // namespace pitchloom
