/*
 * Checks how a conversion job is built from a wave path and the stored options: the path splits
 * into folder and name, and a range rule resets each out-of-range field to its default before the
 * instrument is named. The detection mode sets the two engine onset flags, while cleanNotes
 * reaches the engine but is left out of the packed row. Instrument names are looked up by program,
 * family, whole name or number, and by part of a name.
 */
#include <gtest/gtest.h>

#include "job/conversion_job.h"
#include "job/instrument_names.h"
#include "job/midi_options.h"
#include "job/row_value.h"

namespace pitchloom {
namespace {

TEST(MidiOptions, NewJobHasTheDefaults) {
    // The path splits after its last slash, and the slash stays on the folder; default program 72
    // is shown as its number plus one, "073 Piccolo".
    const ConversionJob job = MakeConversionJob("/home/user/Wave Sample/song.wav", MidiOptions{});
    EXPECT_EQ(job.waveFolder, "/home/user/Wave Sample/");
    EXPECT_EQ(job.waveName, "song.wav");
    EXPECT_EQ(job.instrumentName, "073 Piccolo");
    const MidiOptions& o = job.options;
    EXPECT_EQ(o.Instrument, 72);
    EXPECT_EQ(o.Channel, 0);
    EXPECT_EQ(o.OnsetDetection, 0);
    EXPECT_EQ(o.pitchBendOn, 1);
    EXPECT_EQ(o.volumeOn, 1);
    EXPECT_EQ(o.VolumeChange, 0);
    EXPECT_EQ(o.Brightness, 0);
    EXPECT_EQ(o.BrightnessGain, 8);
}

TEST(MidiOptions, RangeRuleReplacesEachOutOfRangeValueByItsDefault) {
    struct Case {
        // A pointer to member lets one loop set any single field: stored goes into default options
        // and read is what ApplyRangeRule must leave, e.g. Channel 16 or -1 becomes 0, Instrument
        // 200 becomes 72 and BrightnessGain 16 becomes 8.
        std::int32_t MidiOptions::*field;
        int stored;
        int read;
    };
    const Case cases[] = {
        {&MidiOptions::Channel, 16, 0},        {&MidiOptions::Channel, 15, 15},
        {&MidiOptions::Channel, -1, 0},        {&MidiOptions::Instrument, 200, 72},
        {&MidiOptions::Instrument, 127, 127},  {&MidiOptions::Instrument, 0, 0},
        {&MidiOptions::OnsetDetection, 3, 0},  {&MidiOptions::OnsetDetection, 2, 2},
        {&MidiOptions::pitchBendOn, 0, 0},     {&MidiOptions::pitchBendOn, 2, 1},
        {&MidiOptions::volumeOn, -5, 1},       {&MidiOptions::VolumeChange, 1, 1},
        {&MidiOptions::VolumeChange, 7, 0},    {&MidiOptions::Brightness, 2, 0},
        {&MidiOptions::BrightnessGain, 16, 8}, {&MidiOptions::BrightnessGain, 0, 0},
    };
    for (const Case& c : cases) {
        MidiOptions stored;
        stored.*c.field = c.stored;
        // Comparing whole structs also proves that the other fields stay at their defaults.
        MidiOptions expected;
        expected.*c.field = c.read;
        EXPECT_EQ(ApplyRangeRule(stored), expected) << "stored " << c.stored;
    }
    // A job made from stored values applies the rule and names the resulting program.
    MidiOptions stored;
    stored.Instrument = 200;
    // 200 is reset to 72 before the lookup, so the name is that of the program the job will use.
    EXPECT_EQ(MakeConversionJob("a.wav", stored).instrumentName, "073 Piccolo");
}

TEST(MidiOptions, EngineOnsetFlagsFollowTheDetectionMode) {
    // For modes 0, 1 and 2, mode 1 turns on only TransitionOnsets and mode 2 turns on both flags.
    const int expected[3][2] = {{0, 0}, {0, 1}, {1, 1}};
    for (int mode = 0; mode <= 2; ++mode) {
        MidiOptions o;
        o.OnsetDetection = mode;
        EXPECT_EQ(o.EveryTransitionOnsets(), expected[mode][0]) << mode;
        EXPECT_EQ(o.TransitionOnsets(), expected[mode][1]) << mode;
    }
}

// Cleaning the notes is a choice of the run: off for a new job, handed to the engine when on,
// and never part of a stored list row.
TEST(MidiOptions, CleanNotesIsOffByDefaultReachesTheEngineAndIsNotPacked) {
    EXPECT_FALSE(MidiOptions{}.cleanNotes);
    EXPECT_FALSE(EngineOptionsFor(MakeConversionJob("a.wav", MidiOptions{}), true).cleanNotes);
    MidiOptions clean;
    clean.cleanNotes = true;
    EXPECT_TRUE(EngineOptionsFor(MakeConversionJob("a.wav", clean), true).cleanNotes);
    // cleanNotes has no bits, so it packs like the defaults and unpacks as false.
    EXPECT_EQ(PackOptions(clean), PackOptions(MidiOptions{}));
    EXPECT_FALSE(UnpackOptions(PackOptions(clean)).cleanNotes);
}

TEST(ConversionJob, BareNameLiesInTheCurrentFolder) {
    // A name with no slash gets "./" as its folder, and the non-ASCII name is kept as it is.
    const ConversionJob job = MakeConversionJob("노래 1.wav", MidiOptions{});
    EXPECT_EQ(job.waveFolder, "./");
    EXPECT_EQ(job.waveName, "노래 1.wav");
}

TEST(InstrumentNames, ProgramsFamiliesAndLookUp) {
    // Programs 0 to 127 have names and other programs give empty text; family 16 has no name.
    EXPECT_EQ(InstrumentName(0), "001 Acoustic Grand Piano");
    EXPECT_EQ(InstrumentName(127), "128 Gun Shot");
    EXPECT_EQ(InstrumentName(128), "");
    EXPECT_EQ(InstrumentName(-1), "");
    EXPECT_EQ(FamilyName(FamilyOfProgram(72)), "Pipe");
    EXPECT_EQ(FamilyName(FamilyOfProgram(40)), "Orchestra");
    EXPECT_EQ(FamilyName(16), "");

    // A name matches with any case and with or without its printed number, which is one more than
    // the program; a bare number is the program itself, and "128", unknown text and empty text
    // give -1.
    EXPECT_EQ(ProgramFromName("Flute"), 73);
    EXPECT_EQ(ProgramFromName("074 flute"), 73);
    EXPECT_EQ(ProgramFromName("gun shot"), 127);
    EXPECT_EQ(ProgramFromName("40"), 40);
    EXPECT_EQ(ProgramFromName("128"), -1);
    EXPECT_EQ(ProgramFromName("Kazoo"), -1);
    EXPECT_EQ(ProgramFromName(""), -1);
}

// A part of a name picks the programs that contain it; a whole name or number wins outright, so
// "flute" is Flute although Pan Flute contains it too.
TEST(InstrumentNames, ProgramsMatchingAPartOfTheirName) {
    const struct {
        const char* text;
        std::vector<int> programs;
    } cases[] = {
        {"flute", {73}},
        {"FLUTE", {73}},
        {"074 Flute", {73}},
        {"73", {73}},
        {"grand piano", {0, 2}},
        {"acoustic grand", {0}},
        {"pan fl", {75}},
        {"sax", {64, 65, 66, 67}},
        {"(steel)", {25}},
        {"kazoo", {}},
        {"", {}},
        {"  ", {}},
        {"128", {}},
    };
    for (const auto& c : cases) {
        // In these cases the matches come in ascending program order, and blank text matches
        // nothing.
        EXPECT_EQ(ProgramsMatching(c.text), c.programs) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace pitchloom
