// ConversionListModel: the queue of conversion jobs, one row per queued wave file, as a Qt table
// model that the conversion list window shows.
//
// A row holds a job's texts in six columns (wave file, status, instrument, MIDI file, wave folder,
// MIDI folder), its status with the status image, and its MidiOptions packed into the row value.
// Jobs are converted strictly from the top: the next job is always the first waiting row. The
// current row (the job being or last converted) divides the list: the rows above it are
// finished, the rows below it are still to come; editing keeps the running job's row in place.
//
// Texts are looked up in the string table through Qt's translation system when they are shown,
// so rows follow a change of language. The Image role gives each cell's image number (0 wave,
// 1 MIDI, 2 waiting, 3 converting, 4 done, 5 failed, 6 paused); the window maps them to icons.
// Operations on "selected rows" take the rows the window has selected, in any order.
//
// Used on the user-interface thread only.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "conversion/conversion_job_list.h"
#include "conversion/settings_store.h"
#include "job/conversion_job.h"
#include "midi/midi_instrument_change.h"

namespace pitchloom {

class ConversionListModel final : public QAbstractTableModel, public ConversionJobList {
    Q_OBJECT

  public:
    enum Column {
        kWaveFileColumn,
        kStatusColumn,
        kInstrumentColumn,
        kMidiFileColumn,
        kWaveFilePathColumn,
        kMidiFilePathColumn,
        kColumnCount,
    };

    enum class RowStatus { Waiting, Converting, Done, Paused, Failed };

    // runState: what the current row's job is doing.
    enum RunState { kRunConverting = 0, kRunPaused = 1, kRunIdle = 2 };

    // Cell image numbers.
    enum Image {
        kNoImage = -1,
        kWaveImage = 0,
        kMidiImage = 1,
        kWaitingImage = 2,
        kConvertingImage = 3,
        kDoneImage = 4,
        kFailedImage = 5,
        kPausedImage = 6,
    };
    static constexpr int kImageRole = Qt::UserRole + 1;

    // A column's title string and initial width in pixels.
    static int ColumnTitleId(int column);
    static int ColumnWidth(int column);

    // New jobs take their options from `settings`, which must outlive the model.
    explicit ConversionListModel(SettingsStore& settings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Appends a waiting row for the wave file at path, with the stored options of new jobs. Only
    // an existing file whose name ends in ".wav" (any case) is added; others are skipped without
    // a word. The same file may be queued any number of times.
    bool AddWaveFile(const QString& path);
    // AddWaveFile for each path in order, then jobsChanged once; returns how many were added.
    int AddWaveFiles(const QStringList& paths);

    // ConversionJobList.
    int GetNextWaitingJob(ConversionJob& job) override;
    // Empty file texts and the MidiOption settings after their readers' checks.
    ConversionJob LoadDefaultOptions() override;
    int currentRow() const override { return m_currentRow; }
    void SetCurrentRow(int row) override { m_currentRow = row; }
    void SetConverting() override;
    void SetPaused() override;
    void SetDone(const std::string& folder, const std::string& name) override;
    void SetError(int textId) override;
    void SetStopped() override;
    int CountWaiting() const override;
    int CountDone() const override;
    int CountAll() const override { return static_cast<int>(m_rows.size()); }

    int runState() const { return m_runState; }

    // One row's parts.
    RowStatus Status(int row) const { return m_rows.at(row).status; }
    QString Text(int row, int column) const;
    int Image(int row, int column) const;
    std::uint32_t RowValue(int row) const { return m_rows.at(row).value; }
    MidiOptions RowOptions(int row) const;

    // Deletes the selected rows that are neither converting nor paused. Returns the row to select
    // afterwards (the index of the last deletion, or the last row), or -1 when nothing was
    // deleted or no row is left.
    int RemoveSelected(QList<int> rows);
    // Remove Selected over every row: only a converting or paused job stays.
    int RemoveAll();
    // Deletes every Done row; every failed row.
    void ClearDone();
    void ClearError();

    // Moves each run of adjacent selected rows one row up (down); a run at the top (bottom) edge
    // stays. Refused (false, nothing changes) when it would move the current row's job while it
    // runs, or carry a row across the current row. `rows` becomes the selection's new rows.
    bool MoveUp(QList<int>& rows);
    bool MoveDown(QList<int>& rows);

    // A click on a column header: sorts by that column's upper-cased text, descending when the
    // column was the last one clicked and was ascending. The current row stays in place and
    // divides the rows into two groups sorted separately; when no job runs, the current row
    // belongs to the upper group.
    void SortByColumn(int column);
    // The column whose header shows the sort mark (-1: none) and the mark's direction.
    int sortIndicatorColumn() const { return m_sortMarkShown ? m_sortColumn : -1; }
    bool sortAscending() const { return m_ascending != 0; }

    // Whether Change Instrument may act: every selected row is waiting or done.
    bool CanChangeInstrument(const QList<int>& rows) const;
    // Gives every selected row the program; a done row's MIDI file is changed too, and its
    // Instrument column only when that worked. Returns the failed file changes.
    std::vector<InstrumentChangeResult> ChangeInstrument(const QList<int>& rows, int program);

    // Whether the selected rows may be re-optioned: at least one, all waiting.
    bool CanChangeOptions(const QList<int>& rows) const;
    // Gives every selected row these options (the settings are not written). False when refused.
    bool ChangeOptions(const QList<int>& rows, const MidiOptions& options);

    // The language switch. Status texts are kept as shown, in the language they were set in, so
    // a switch first collects each row's string with StatusIds() (which compares against the
    // texts of the language still in use), then changes the language, then RefreshTexts().
    //
    // The status text's string: for a failed row the first error string (57362-57369) whose text
    // it is, otherwise the first status word (57388-57391); -1 when none is.
    int GetStatusId(int row) const;
    // Sets the status text to string id in the language now in use (cut to 127 characters; an id
    // without a string gives an empty text). The row's status itself does not change.
    void SetStatusText(int row, int id);
    // Re-reads the Instrument column's name in the language now in use.
    void RefreshInstrumentText(int row);
    // Re-reads the column titles and re-applies the sort mark.
    void RefreshHeaders();
    // GetStatusId of every row, in row order.
    std::vector<int> StatusIds() const;
    // SetStatusText with the ids collected before the switch, RefreshInstrumentText for every row,
    // then RefreshHeaders.
    void RefreshTexts(const std::vector<int>& statusIds);

  signals:
    // The rows changed in a way that may change the next job or the counts.
    void jobsChanged();
    // The sort mark moved or went away.
    void sortIndicatorChanged();

  private:
    struct Row {
        QString waveName;
        QString waveFolder;
        QString midiName;
        QString midiFolder;
        RowStatus status = RowStatus::Waiting;
        QString statusText;    // as shown, in the language it was set in
        int shownProgram = 0;  // the program named in the Instrument column
        QString instrumentText;
        std::uint32_t value = 0;
    };

    // The longest status text a row keeps.
    static constexpr int kMaxStatusTextLength = 127;

    static void SetRowStatus(Row& r, RowStatus status, int textId);
    static void ShowProgram(Row& r, int program);
    void SetCurrentStatus(std::initializer_list<RowStatus> from, RowStatus to);
    void RowChanged(int row);
    void RemoveRowAt(int row);
    template <typename Predicate>
    void RemoveRowsWhere(Predicate shouldRemove);
    bool MoveRefused(const QList<int>& rows, bool up) const;
    void MoveRow(int from, int to);
    void SortRange(int begin, int end, int column, bool ascending, std::vector<int>& order) const;
    void HideSortMark();
    bool AllSelected(const QList<int>& rows, std::initializer_list<RowStatus> allowed) const;

    SettingsStore& m_settings;
    std::vector<Row> m_rows;
    int m_currentRow = -1;
    int m_runState = kRunIdle;
    int m_sortColumn = -1;  // none until the first header click
    int m_previousSortColumn = 0;
    int m_ascending = 1;
    bool m_sortMarkShown = false;
};

}  // namespace pitchloom
