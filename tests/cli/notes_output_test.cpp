// What --notes writes, read back and compared with the notes of the MIDI file of the same run as
// an independent reader (mido) sees them; and what --no-bend and --no-volume leave out.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/midi_test_support.h"
#include "support/process.h"
#include "support/sung_melody.h"
#include "support/wave_writer.h"

namespace pitchloom::test {
namespace {

// A frame is 512 samples at 44100 Hz split into 256 ticks, so tick 256 is 512 / 44100 ≈ 0.01161 s.
constexpr double kSecondsPerTick = 512.0 / 44100.0 / 256.0;

// One note as the listing gives it, fields in the CSV's column order. NotesOfMidiFile fills the
// same struct from the MIDI file and leaves name empty.
struct ListedNote {
    double onset = 0.0;
    double offset = 0.0;
    int note = 0;
    std::string name;
    double cents = 0.0;
    int velocity = 0;
    double level = 0.0;
};

// Checks the header, then parses each row with >>, using `comma` to swallow each separator. The
// name is read up to the next comma because it is text such as "A#3".
std::vector<ListedNote> ReadNotesCsv(const std::string& text) {
    std::vector<ListedNote> notes;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "onset,offset,note,name,cents,velocity,level");
    while (std::getline(in, line)) {
        std::istringstream row(line);
        ListedNote n;
        char comma = 0;
        row >> n.onset >> comma >> n.offset >> comma >> n.note >> comma;
        std::getline(row, n.name, ',');
        row >> n.cents >> comma >> n.velocity >> comma >> n.level;
        // A short or non-numeric row fails here but is still added, so the size checks in the test
        // see it.
        EXPECT_FALSE(row.fail()) << line;
        notes.push_back(n);
    }
    return notes;
}

// The notes of the MIDI file's note track as mido reports them, with the mean pitch bend (in
// cents, over a 12-semitone range) and volume-controller value of the frames each note spans.
std::vector<ListedNote> NotesOfMidiFile(const std::string& path) {
    // a and b are the first two numbers after the channel: note and velocity, or controller and
    // value. For a pitch-wheel event, a is the value and b stays 0.
    struct Event {
        long tick;
        std::string type;
        int a, b;
    };
    std::vector<Event> events;
    for (const std::string& line : TrackEvents(ReadWithMido(path), 1)) {
        std::istringstream in(line);
        Event e{0, "", 0, 0};
        int channel = 0;
        in >> e.tick >> e.type >> channel >> e.a >> e.b;
        events.push_back(e);
    }
    std::vector<ListedNote> notes;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Only note-ons with nonzero velocity start a note.
        if (events[i].type != "note_on" || events[i].b == 0) continue;
        ListedNote n;
        n.note = events[i].a;
        n.velocity = events[i].b;
        const long on = events[i].tick;
        long off = -1;
        // The end is the first later note_off of the same note number; a note_on of velocity 0
        // does not count as an end here.
        for (std::size_t j = i + 1; j < events.size() && off < 0; ++j) {
            if (events[j].type == "note_off" && events[j].a == n.note) off = events[j].tick;
        }
        EXPECT_GE(off, 0) << "note at tick " << on << " never ends";
        double cents = 0.0, level = 0.0;
        int bends = 0, levels = 0;
        for (const Event& e : events) {
            // The span is [on, off), so an event at the note-off tick belongs to whatever follows.
            if (e.tick < on || e.tick >= off) continue;
            // 8192 is no bend, and 8192 steps make 1200 cents. For example, a value of 8397 gives
            // 205 * 1200 / 8192 ≈ 30.0 cents.
            if (e.type == "pitchwheel") cents += (e.a - 8192) * 1200.0 / 8192, ++bends;
            if (e.type == "control_change" && e.a == 11) level += e.b, ++levels;
        }
        n.onset = on * kSecondsPerTick;
        n.offset = off * kSecondsPerTick;
        n.cents = bends > 0 ? cents / bends : 0.0;
        n.level = levels > 0 ? level / levels : 0.0;
        notes.push_back(n);
    }
    return notes;
}

// All tests share one suite-wide folder and melody, made once. Each test converts into its own
// subfolder, so runs do not overwrite each other's files.
class NotesOutput : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_dir = new ScratchDir();
        // 64.3 lists as E4 and 57.8 as A#3, the nearest note numbers 64 and 58. The third note
        // glides from 67 to 72 at 2.55 s with no dip.
        const std::vector<MelodyNote> melody = {
            {0.30, 0.90, 60},
            {1.10, 1.70, 64.3},
            {1.95, 3.15, 67, 72, 2.55, Dip::None},
            {3.40, 3.90, 57.8},
        };
        WriteWave(*s_dir / "melody.wav", SingMelody(melody, 4.2));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // Appends -q, -o outDir and the melody after the given options. The MIDI file lands at
    // outDir/melody.mid, and with -q the "--notes -" listing is the only thing on stdout.
    CliResult Convert(const std::vector<std::string>& options, const std::string& outDir) {
        std::filesystem::create_directory(*s_dir / outDir);
        std::vector<std::string> args = options;
        args.insert(args.end(),
                    {"-q", "-o", (*s_dir / outDir).string(), (*s_dir / "melody.wav").string()});
        return RunCli(args, *s_dir / outDir);
    }
    static ScratchDir* s_dir;
};

ScratchDir* NotesOutput::s_dir = nullptr;

TEST_F(NotesOutput, ListsTheNotesOfTheMidiFile) {
    // Mode 2 turns the glide into a note of its own: four sung notes plus C5 give the five rows
    // checked next.
    const CliResult result = Convert({"--onsets", "2", "--notes", "-"}, "csv");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<ListedNote> listed = ReadNotesCsv(result.out);
    const std::vector<ListedNote> inFile = NotesOfMidiFile((*s_dir / "csv/melody.mid").string());
    ASSERT_EQ(listed.size(), 5u) << result.out;
    ASSERT_EQ(listed.size(), inFile.size());
    const char* names[] = {"C4", "E4", "G4", "C5", "A#3"};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i);
        EXPECT_EQ(listed[i].note, inFile[i].note);
        EXPECT_EQ(listed[i].name, names[i]);
        // Onsets must agree within 1e-6 s of the times computed from the MIDI file's ticks.
        EXPECT_NEAR(listed[i].onset, inFile[i].onset, 1e-6);
        EXPECT_NEAR(listed[i].offset, inFile[i].offset, 1e-6);
        // The 0.051 tolerance lets through values rounded to one decimal, the precision the JSON
        // comparison prints cents and level with.
        EXPECT_NEAR(listed[i].cents, inFile[i].cents, 0.051);
        EXPECT_EQ(listed[i].velocity, inFile[i].velocity);
        EXPECT_NEAR(listed[i].level, inFile[i].level, 0.051);
    }
    // The second note was sung 30 cents sharp, the last 20 flat.
    EXPECT_NEAR(listed[1].cents, 30.0, 10.0);
    EXPECT_NEAR(listed[4].cents, -20.0, 10.0);
}

TEST_F(NotesOutput, JsonHoldsTheSameNotes) {
    // Same options apart from the format, so both runs should list the same notes.
    const CliResult csv = Convert({"--notes", "-"}, "json-csv");
    const CliResult json = Convert({"--notes", "-", "--notes-format", "json"}, "json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // Python's own JSON reader turns the list back into the CSV rows.
    const std::string jsonPath = (*s_dir / "json/notes.json").string();
    WriteFile(jsonPath, json.out);
    // Prints the header and each note with the formats given here. Matching csv.out exactly pins
    // the CSV to six decimals for times and one for cents and level.
    const std::string command =
        ShellQuoted(PITCHLOOM_PYTHON) +
        " -c 'import json,sys; print(\"onset,offset,note,name,cents,velocity,level\"); "
        "[print(\"%.6f,%.6f,%d,%s,%.1f,%d,%.1f\" % (n[\"onset\"], n[\"offset\"], n[\"note\"], "
        "n[\"name\"], n[\"cents\"], n[\"velocity\"], n[\"level\"])) for n in "
        "json.load(open(sys.argv[1]))[\"notes\"]]' " +
        ShellQuoted(jsonPath) + " > " + ShellQuoted(jsonPath + ".csv");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadText(jsonPath + ".csv"), csv.out);
}

// Without bend every pitch-bend event is the centre; without volume no volume controller is
// written; the notes stay where they were.
struct EventCounts {
    int bent = 0;                    // pitch-bend events off the centre
    int volume = 0;                  // volume-controller events
    std::vector<std::string> notes;  // note-on and note-off events
};

// Reads tick, type, channel and the first number after it: the value for pitch-wheel events, the
// controller number for controller events.
EventCounts CountEvents(const std::string& midiPath) {
    EventCounts counts;
    for (const std::string& event : TrackEvents(ReadWithMido(midiPath), 1)) {
        std::istringstream in(event);
        long tick = 0;
        std::string type;
        int channel = 0, a = 0;
        in >> tick >> type >> channel >> a;
        if (type == "pitchwheel" && a != 8192) ++counts.bent;
        if (type == "control_change" && a == 11) ++counts.volume;
        // Note events are kept as whole lines, tick included, so the comparison also checks their
        // timing.
        if (type == "note_on" || type == "note_off") counts.notes.push_back(event);
    }
    return counts;
}

TEST_F(NotesOutput, NoBendAndNoVolumeLeaveThemOut) {
    ASSERT_EQ(Convert({}, "plain").exitCode, 0);
    ASSERT_EQ(Convert({"--no-bend", "--no-volume"}, "bare").exitCode, 0);
    const EventCounts plain = CountEvents((*s_dir / "plain/melody.mid").string());
    const EventCounts bare = CountEvents((*s_dir / "bare/melody.mid").string());
    // The plain run must have bends and volume events, so the zero counts of the bare run show the
    // two options at work.
    EXPECT_GT(plain.bent, 0);
    EXPECT_GT(plain.volume, 0);
    EXPECT_EQ(bare.bent, 0);
    EXPECT_EQ(bare.volume, 0);
    // The note events of both runs must be identical, line for line.
    EXPECT_EQ(bare.notes, plain.notes);
}

}  // namespace
}  // namespace pitchloom::test
