#include "joblist/conversion_list_model.h"

#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "job/instrument_names.h"
#include "job/row_value.h"
#include "job/settings_keys.h"
#include "job/string_table.h"
#include "joblist/qt_settings_store.h"
#include "midi/midi_file_builder.h"
#include "support/fake_engine.h"
#include "support/qt_test_app.h"
#include "support/wave_writer.h"

// Failures show the text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace pitchloom {
namespace {

using Status = ConversionListModel::RowStatus;

// A list over a settings file and wave files in a scratch folder.
struct ListRig {
    test::QtTestApp m_app;  // first: before the settings store

    ListRig()
        : m_settings(QString::fromStdString((m_scratch / "settings.ini").string())),
          m_model(m_settings) {}

    QString Folder() const { return QString::fromStdString(m_scratch.path().string()) + "/"; }

    // Adds a row for each name (the files are created); true when every one was added.
    bool Add(const std::vector<std::string>& names) {
        bool all = true;
        for (const std::string& name : names) {
            test::WriteFile(m_scratch / name, "RIFF");
            all = m_model.AddWaveFile(Folder() + QString::fromStdString(name)) && all;
        }
        return all;
    }

    // Rows named "r0", "r1" ... in the given statuses ('W'aiting, 'C'onverting, 'P'aused,
    // 'D'one, 'F'ailed), then the current row. Converting and paused rows are set up last.
    void MakeRows(const std::string& statuses, int current) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < statuses.size(); ++i)
            names.push_back(std::string("r").append(std::to_string(i)).append(".wav"));
        ASSERT_TRUE(Add(names));
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < static_cast<int>(statuses.size()); ++row) {
                const char s = statuses[row];
                const bool running = s == 'C' || s == 'P';
                if (s == 'W' || running != (pass == 1)) continue;
                m_model.SetCurrentRow(row);
                m_model.SetConverting();
                if (s == 'D') m_model.SetDone(m_scratch.path().string() + "/", "r.mid");
                if (s == 'F') m_model.SetError(kStrNotWaveFile);
                if (s == 'P') m_model.SetPaused();
            }
        }
        m_model.SetCurrentRow(current);
    }

    // The rows' first letters of status and their wave file names, e.g. "D:r0 C:r1".
    std::string Rows() const {
        std::string out;
        for (int row = 0; row < m_model.CountAll(); ++row) {
            static const char kLetters[] = "WCDPF";
            if (!out.empty()) out += ' ';
            out += kLetters[static_cast<int>(m_model.Status(row))];
            const QString name = m_model.Text(row, ConversionListModel::kWaveFileColumn);
            out += ':' + name.chopped(4).toStdString();  // without ".wav"
        }
        return out;
    }

    std::string Column(int column) const {
        std::string out;
        for (int row = 0; row < m_model.CountAll(); ++row) {
            if (row > 0) out += ' ';
            out += m_model.Text(row, column).toStdString();
        }
        return out;
    }

    test::ScratchDir m_scratch;
    QtSettingsStore m_settings;
    ConversionListModel m_model;
};

class ListTest : public ::testing::Test, public ListRig {};

TEST_F(ListTest, OnlyExistingWaveFilesAreQueued) {
    test::WriteFile(m_scratch / "c.mp3", "x");
    std::filesystem::create_directory(m_scratch / "folder.wav");
    ASSERT_TRUE(Add({"a.WAV", "b.wav", "노래.Wav"}));
    EXPECT_FALSE(m_model.AddWaveFile(Folder() + "c.mp3"));
    EXPECT_FALSE(m_model.AddWaveFile(Folder() + "missing.wav"));
    EXPECT_FALSE(m_model.AddWaveFile(Folder() + "folder.wav"));
    EXPECT_FALSE(m_model.AddWaveFile(Folder() + "a.WAV.bak"));
    // No duplicate check.
    EXPECT_TRUE(m_model.AddWaveFile(Folder() + "a.WAV"));
    EXPECT_EQ(Column(0), "a.WAV b.wav 노래.Wav a.WAV");

    using M = ConversionListModel;
    const QString expected[] = {"b.wav", "Waiting", "073 Piccolo", "", Folder(), ""};
    for (int column = 0; column < M::kColumnCount; ++column) {
        EXPECT_EQ(m_model.data(m_model.index(1, column)).toString(), expected[column]) << column;
    }
    EXPECT_EQ(m_model.data(m_model.index(1, 0), M::kImageRole).toInt(), M::kWaveImage);
    EXPECT_EQ(m_model.data(m_model.index(1, 1), M::kImageRole).toInt(), M::kWaitingImage);
    EXPECT_FALSE(m_model.data(m_model.index(1, 3), M::kImageRole).isValid());
    EXPECT_EQ(m_model.RowValue(1), MakeRowValue(1, MidiOptions{}));
    EXPECT_EQ(m_model.headerData(0, Qt::Horizontal).toString(), "Wave file");
    EXPECT_EQ(m_model.headerData(5, Qt::Horizontal).toString(), "MIDI file path");
    EXPECT_EQ(M::ColumnWidth(2), 180);
}

TEST_F(ListTest, NewJobsTakeTheStoredOptionsAfterTheReadersChecks) {
    struct Case {
        int instrument;
        int channel;
        int readInstrument;
        int readChannel;
    };
    const Case cases[] = {{200, -1, 72, 0}, {5, 16, 5, 0}, {0, 15, 0, 15}};
    for (const Case& c : cases) {
        m_settings.Write(settings::kInstrument, c.instrument);
        m_settings.Write(settings::kChannel, c.channel);
        m_settings.Write(settings::kBrightness, 1);
        const ConversionJob job = m_model.LoadDefaultOptions();
        EXPECT_EQ(job.options.Instrument, c.readInstrument) << c.instrument;
        EXPECT_EQ(job.options.Channel, c.readChannel) << c.channel;
        EXPECT_EQ(job.options.Brightness, 1);
        EXPECT_EQ(job.waveName, "");
        EXPECT_EQ(job.instrumentName, InstrumentName(c.readInstrument));
    }
    m_settings.Write(settings::kInstrument, 5);
    ASSERT_TRUE(Add({"a.wav"}));
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kInstrumentColumn), "006 Electric Piano 2");
    EXPECT_EQ(m_model.RowOptions(0).Instrument, 5);
}

TEST_F(ListTest, StatusOperationsActOnTheCurrentRowInItsExpectedStatus) {
    ASSERT_TRUE(Add({"a.wav", "b.wav"}));
    struct Step {
        const char* operation;
        Status status;
        int runState;
    };
    const Step steps[] = {
        {"paused", Status::Waiting, 1},  // not converting: only the run state follows
        {"converting", Status::Converting, 0}, {"paused", Status::Paused, 1},
        {"done", Status::Paused, 2},           {"converting", Status::Converting, 0},
        {"error", Status::Failed, 2},          {"converting", Status::Failed, 0},
        {"done", Status::Failed, 2},
    };
    m_model.SetCurrentRow(1);
    for (const Step& s : steps) {
        const std::string op = s.operation;
        if (op == "converting") m_model.SetConverting();
        if (op == "paused") m_model.SetPaused();
        if (op == "done") m_model.SetDone("/out/", "b.mid");
        if (op == "error") m_model.SetError(kStrUnsupportedWaveFormat);
        EXPECT_EQ(m_model.Status(1), s.status) << op;
        EXPECT_EQ(m_model.runState(), s.runState) << op;
    }
    EXPECT_EQ(m_model.Text(1, ConversionListModel::kStatusColumn), "Unsupported wave format");
    EXPECT_EQ(m_model.Image(1, ConversionListModel::kStatusColumn),
              ConversionListModel::kFailedImage);
    EXPECT_EQ(m_model.Text(1, ConversionListModel::kMidiFileColumn), "");
    EXPECT_EQ(m_model.Status(0), Status::Waiting);
}

TEST_F(ListTest, DoneRowNamesItsMidiFile) {
    MakeRows("DW", 0);
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kMidiFileColumn), "r.mid");
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kMidiFilePathColumn).toStdString(),
              m_scratch.path().string() + "/");
    EXPECT_EQ(m_model.Image(0, ConversionListModel::kMidiFileColumn),
              ConversionListModel::kMidiImage);
    EXPECT_EQ(m_model.Image(0, ConversionListModel::kStatusColumn),
              ConversionListModel::kDoneImage);
    EXPECT_EQ(m_model.CountDone(), 1);
    EXPECT_EQ(m_model.CountWaiting(), 1);
    EXPECT_EQ(m_model.CountAll(), 2);
}

TEST_F(ListTest, StopOnRowFourMovesTheCurrentRowAboveIt) {
    MakeRows("DDDDCW", 4);
    m_model.SetStopped();
    EXPECT_EQ(m_model.currentRow(), 3);
    EXPECT_EQ(m_model.Status(4), Status::Waiting);
    EXPECT_EQ(m_model.runState(), ConversionListModel::kRunIdle);
    // The stopped job is the next one again, from the top.
    ConversionJob job;
    EXPECT_EQ(m_model.GetNextWaitingJob(job), 4);
    EXPECT_EQ(job.waveName, "r4.wav");
    EXPECT_EQ(job.waveFolder, m_scratch.path().string() + "/");
    EXPECT_EQ(job.instrumentName, "073 Piccolo");
}

TEST_F(ListTest, NextWaitingJobIsTheFirstFromTheTop) {
    MakeRows("DWFW", 2);
    ConversionJob job;
    EXPECT_EQ(m_model.GetNextWaitingJob(job), 1);
    m_model.SetCurrentRow(3);  // the current row below the waiting row changes nothing
    EXPECT_EQ(m_model.GetNextWaitingJob(job), 1);
    ConversionListModel empty(m_settings);
    ConversionJob untouched;
    untouched.waveName = "keep";
    EXPECT_EQ(empty.GetNextWaitingJob(untouched), -1);
    EXPECT_EQ(untouched.waveName, "keep");
}

// Done, Converting, Waiting, Waiting with the current row 1.
TEST_F(ListTest, MovesAroundTheRunningJobAndClearDone) {
    MakeRows("DCWW", 1);
    QList<int> selection{2};
    EXPECT_FALSE(m_model.MoveUp(selection));
    EXPECT_EQ(Rows(), "D:r0 C:r1 W:r2 W:r3");
    EXPECT_TRUE(m_model.MoveDown(selection));
    EXPECT_EQ(Rows(), "D:r0 C:r1 W:r3 W:r2");
    EXPECT_EQ(selection, QList<int>{3});
    m_model.ClearDone();
    EXPECT_EQ(Rows(), "C:r1 W:r3 W:r2");
    EXPECT_EQ(m_model.currentRow(), 0);
}

TEST(ConversionListModel, MoveRefusals) {
    struct Case {
        const char* statuses;
        int current;
        QList<int> selection;
        bool up;
        bool refused;
    };
    const Case cases[] = {
        {"DCWW", 1, {2}, true, true},     // the row above is the running row
        {"DCWW", 1, {0, 2}, true, true},  // the running row inside the selection
        {"DCWW", 1, {3}, true, false},
        {"DCWW", 1, {0}, false, true},  // the row below is the running row
        {"DPWW", 1, {0}, false, true},
        {"DCWW", 1, {1}, false, true},     // the running row itself
        {"DDWW", 1, {0}, false, false},    // idle: finished rows may swap
        {"DDDW", 2, {1, 2}, true, false},  // idle: the current row may end a run going up
        {"DDWW", 1, {1, 2}, true, true},   // idle: but not start one
        {"DDWW", 1, {1, 2}, false, true},
        {"WWWW", -1, {0}, true, true},  // first - 1 = -1 = the current row
        {"WWWW", -1, {1}, true, false},
        {"WWWW", -1, {}, true, true},  // no selection
    };
    for (const Case& c : cases) {
        ListRig rig;
        rig.MakeRows(c.statuses, c.current);
        const std::string before = rig.Rows();
        QList<int> selection = c.selection;
        const bool moved = c.up ? rig.m_model.MoveUp(selection) : rig.m_model.MoveDown(selection);
        EXPECT_EQ(moved, !c.refused) << c.statuses << " " << (c.up ? "up" : "down");
        EXPECT_EQ(rig.Rows() == before, c.refused) << c.statuses;
    }
}

TEST_F(ListTest, RunsMoveWithTheirOptionsAndOnlyTheReinsertedRowIsRenumbered) {
    ASSERT_TRUE(Add({"r0.wav", "r1.wav", "r2.wav", "r3.wav", "r4.wav", "r5.wav"}));
    for (int program : {10, 11, 12}) {
        m_model.ChangeOptions({program - 9}, [&] {
            MidiOptions o;
            o.Instrument = program;
            o.Channel = program - 10;
            return o;
        }());
    }
    const std::uint32_t values[] = {m_model.RowValue(1), m_model.RowValue(2), m_model.RowValue(3)};
    QList<int> selection{1, 2, 3};
    ASSERT_TRUE(m_model.MoveDown(selection));
    EXPECT_EQ(Column(0), "r0.wav r4.wav r1.wav r2.wav r3.wav r5.wav");
    EXPECT_EQ(selection, (QList<int>{2, 3, 4}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_model.RowValue(2 + i), values[i]) << "a moved row keeps its value";
        EXPECT_EQ(m_model.RowOptions(2 + i).Instrument, 10 + i);
    }
    EXPECT_EQ(m_model.RowValue(1), MakeRowValue(1, MidiOptions{}));
    EXPECT_EQ(Column(2),
              "073 Piccolo 073 Piccolo 011 Music Box 012 Vibraphone "
              "013 Marimba 073 Piccolo");

    // Two runs; the one at the bottom edge stays.
    selection = {0, 4, 5};
    ASSERT_TRUE(m_model.MoveDown(selection));
    EXPECT_EQ(Column(0), "r4.wav r0.wav r1.wav r2.wav r3.wav r5.wav");
    EXPECT_EQ(selection, (QList<int>{1, 4, 5}));
    selection = {0, 1, 3};
    ASSERT_TRUE(m_model.MoveDown(selection));
    selection = {1, 2, 4};
    ASSERT_TRUE(m_model.MoveUp(selection));
    EXPECT_EQ(Column(0), "r4.wav r0.wav r1.wav r2.wav r3.wav r5.wav");
}

TEST_F(ListTest, RemoveAllLeavesOnlyTheRunningJob) {
    MakeRows("DWCWF", 2);
    EXPECT_EQ(m_model.RemoveAll(), 0);
    EXPECT_EQ(Rows(), "C:r2");
    EXPECT_EQ(m_model.currentRow(), 0);
    ListRig paused;
    paused.MakeRows("WPW", 1);
    paused.m_model.RemoveAll();
    EXPECT_EQ(paused.Rows(), "P:r1");
}

TEST_F(ListTest, RemoveSelectedKeepsTheCurrentRowOnItsJobAndSelectsTheNextRow) {
    MakeRows("DDFWWW", 2);
    EXPECT_EQ(m_model.RemoveSelected({4, 0}), 3);  // r4 was last deleted, at index 3
    EXPECT_EQ(Rows(), "D:r1 F:r2 W:r3 W:r5");
    EXPECT_EQ(m_model.currentRow(), 1);
    EXPECT_EQ(m_model.RemoveSelected({3}), 2) << "past the end: the last row";
    EXPECT_EQ(m_model.RemoveSelected({1}), 1);  // the current row itself
    EXPECT_EQ(m_model.currentRow(), 0);
    EXPECT_EQ(Rows(), "D:r1 W:r3");
    m_model.ClearError();
    m_model.ClearDone();
    EXPECT_EQ(Rows(), "W:r3");
    EXPECT_EQ(m_model.currentRow(), -1);
    EXPECT_EQ(m_model.RemoveSelected({0}), -1) << "no row left to select";
}

TEST_F(ListTest, ClearErrorRemovesFailedRowsAboveAndBelow) {
    MakeRows("FDFCWF", 3);
    m_model.ClearError();
    EXPECT_EQ(Rows(), "D:r1 C:r3 W:r4");
    EXPECT_EQ(m_model.currentRow(), 1);
}

TEST_F(ListTest, SortingKeepsTheCurrentRowAsADivider) {
    ASSERT_TRUE(Add({"b.wav", "A.wav", "x.wav", "d.wav", "C.wav"}));
    m_model.SetCurrentRow(2);
    m_model.SetConverting();
    const QPersistentModelIndex followed(m_model.index(0, 0));  // "b.wav"

    // The first click on "Wave file" counts as a repeated click: descending.
    m_model.SortByColumn(ConversionListModel::kWaveFileColumn);
    EXPECT_FALSE(m_model.sortAscending());
    EXPECT_EQ(m_model.sortIndicatorColumn(), 0);
    EXPECT_EQ(Column(0), "b.wav A.wav x.wav d.wav C.wav");
    m_model.SortByColumn(ConversionListModel::kWaveFileColumn);
    EXPECT_EQ(Column(0), "A.wav b.wav x.wav C.wav d.wav");
    EXPECT_EQ(followed.row(), 1);
    EXPECT_EQ(m_model.Status(2), Status::Converting);

    // Idle, the current row sorts with the rows above it.
    m_model.SetDone("/out/", "x.mid");
    m_model.SortByColumn(ConversionListModel::kWaveFileColumn);
    EXPECT_EQ(Column(0), "x.wav b.wav A.wav d.wav C.wav");
    // Another column starts ascending; adding a file takes the sort mark away.
    m_model.SortByColumn(ConversionListModel::kStatusColumn);
    EXPECT_TRUE(m_model.sortAscending());
    EXPECT_EQ(Column(1), "Done Waiting Waiting Waiting Waiting");
    ASSERT_TRUE(Add({"e.wav"}));
    EXPECT_EQ(m_model.sortIndicatorColumn(), -1);

    // With no job started yet every row is sorted.
    ListRig fresh;
    ASSERT_TRUE(fresh.Add({"b.wav", "c.wav", "a.wav"}));
    fresh.m_model.SortByColumn(ConversionListModel::kWaveFileColumn);
    EXPECT_EQ(fresh.Column(0), "c.wav b.wav a.wav");
}

TEST_F(ListTest, ChangeInstrumentPatchesDoneFilesAndRenamesWaitingRows) {
    MakeRows("WDDCW", 3);
    const std::string folder = m_scratch.path().string() + "/";
    test::FakeEngine engine({});  // no frames: enough for a file with its program change
    MidiFileBuilder builder;
    builder.WriteHeader(MidiOptions{});
    builder.WriteEvents(engine);
    ASSERT_TRUE(builder.Save(folder + "r.mid"));
    // Both done rows name r.mid; it is away for the first change.
    std::filesystem::rename(folder + "r.mid", folder + "kept.mid");

    // A converting row in the selection: nothing happens.
    EXPECT_FALSE(m_model.CanChangeInstrument({0, 3}));
    EXPECT_TRUE(m_model.ChangeInstrument({0, 3}, 40).empty());
    EXPECT_EQ(m_model.RowOptions(0).Instrument, 72);

    EXPECT_TRUE(m_model.CanChangeInstrument({}));
    const std::vector<InstrumentChangeResult> failed = m_model.ChangeInstrument({0, 1}, 40);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error, InstrumentChangeError::OpenFailure);
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kInstrumentColumn), "041 Violin");
    // The failed row's column stays, its stored program changes.
    EXPECT_EQ(m_model.Text(1, ConversionListModel::kInstrumentColumn), "073 Piccolo");
    EXPECT_EQ(m_model.RowOptions(1).Instrument, 40);
    EXPECT_EQ(m_model.RowValue(1) >> kRowIndexShift, 1u);

    std::filesystem::rename(folder + "kept.mid", folder + "r.mid");
    EXPECT_TRUE(m_model.ChangeInstrument({2}, 41).empty());
    EXPECT_EQ(m_model.Text(2, ConversionListModel::kInstrumentColumn), "042 Viola");
    const std::string bytes = [&] {
        std::ifstream in(folder + "r.mid", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(bytes.find("\xC0\x29"), std::string::npos) << "program change to 41";
}

// The language switch's operations: each row's status text back to its string, a status text
// set by string, and the Instrument column re-read for the program it names.
TEST_F(ListTest, StatusTextsMapBackToTheirStringsAndAreSetByString) {
    MakeRows("WDFCP", 4);
    const std::vector<int> ids{kStrWaiting, kStrDone, kStrNotWaveFile, kStrConverting, kStrPaused};
    EXPECT_EQ(m_model.StatusIds(), ids);
    EXPECT_EQ(m_model.GetStatusId(-1), -1);
    EXPECT_EQ(m_model.GetStatusId(5), -1);

    // A failed row's text is looked for among the error strings only, the others' among the
    // status words only.
    m_model.SetStatusText(2, kStrDone);
    EXPECT_EQ(m_model.GetStatusId(2), -1);
    m_model.SetStatusText(1, kStrCannotRead);
    EXPECT_EQ(m_model.GetStatusId(1), -1);
    // A number without a string gives an empty text; the status itself never changes.
    m_model.SetStatusText(0, 12345);
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kStatusColumn), "");
    EXPECT_EQ(m_model.Status(0), Status::Waiting);

    m_model.RefreshTexts(ids);
    EXPECT_EQ(m_model.StatusIds(), ids);
    EXPECT_EQ(m_model.Text(2, ConversionListModel::kStatusColumn), "This is not a wave file");
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kStatusColumn), "Waiting");
}

TEST_F(ListTest, RefreshedInstrumentKeepsNamingTheProgramItsFileHas) {
    MakeRows("D", 0);
    // The done row's MIDI file is missing, so the change fails and the column keeps its name.
    EXPECT_EQ(m_model.ChangeInstrument({0}, 40).size(), 1u);
    EXPECT_EQ(m_model.RowOptions(0).Instrument, 40);
    m_model.RefreshInstrumentText(0);
    EXPECT_EQ(m_model.Text(0, ConversionListModel::kInstrumentColumn), "073 Piccolo");
}

TEST_F(ListTest, OptionsOfSelectedWaitingRows) {
    MakeRows("DWWW", 0);
    MidiOptions options;
    options.Instrument = 0;
    options.Channel = 9;
    options.Brightness = 1;
    EXPECT_FALSE(m_model.ChangeOptions({}, options));
    EXPECT_FALSE(m_model.ChangeOptions({0, 1}, options));
    EXPECT_TRUE(m_model.ChangeOptions({3, 1}, options));
    EXPECT_EQ(m_model.RowValue(1), MakeRowValue(1, options));
    EXPECT_EQ(m_model.RowValue(3), MakeRowValue(3, options));
    EXPECT_EQ(m_model.RowOptions(2), MidiOptions{});
    EXPECT_EQ(Column(2),
              "073 Piccolo 001 Acoustic Grand Piano 073 Piccolo "
              "001 Acoustic Grand Piano");
    // The stored defaults of new jobs stay as they were.
    EXPECT_EQ(m_settings.Read(settings::kInstrument), 72);
}

TEST_F(ListTest, EditsAnnounceThatTheNextJobMayHaveChanged) {
    int announced = 0;
    QObject::connect(&m_model, &ConversionListModel::jobsChanged, [&] { ++announced; });
    test::WriteFile(m_scratch / "a.wav", "RIFF");
    EXPECT_EQ(m_model.AddWaveFiles({Folder() + "a.wav", Folder() + "a.wav", Folder() + "b.mp3"}),
              2);
    EXPECT_EQ(announced, 1);
    QList<int> selection{1};
    m_model.MoveUp(selection);
    m_model.RemoveSelected({0});
    m_model.ClearDone();
    EXPECT_EQ(announced, 4);
}

}  // namespace
}  // namespace pitchloom
