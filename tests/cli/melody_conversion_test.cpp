// A sung melody from end to end: synthesized into a WAV file, converted by pitchloom-cli in each
// onset mode, and read back with an independent MIDI reader. Every note must come out with its
// note number, starting within two frames of where it was sung; with the notes cleaned, it must
// also end within two frames of where it was sung.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/midi_test_support.h"
#include "support/process.h"
#include "support/sung_melody.h"
#include "support/wave_writer.h"

namespace pitchloom::test {
namespace {

constexpr int kTicksPerFrame = 256;
constexpr double kSecondsPerFrame = 512.0 / 44100.0;
constexpr int kOnsetTolerance = 2;  // frames

// Rests between the notes; the third to fifth move legato to a second note, the third with a
// glide at steady volume, the fourth through a deep volume break, the fifth through a soft dip;
// a low note for the 8192-point spectrum and a high one for the 512-point one.
const std::vector<MelodyNote>& Melody() {
    static const std::vector<MelodyNote> melody = {
        {0.30, 0.90, 60},
        {1.10, 1.70, 64},
        {1.95, 3.15, 67, 72, 2.55, Dip::None},
        {3.40, 4.60, 65, 62, 4.00, Dip::Deep},
        {4.85, 5.45, 45},
        {5.70, 6.30, 81},
        {6.55, 7.75, 69, 74, 7.15, Dip::Soft},
    };
    return melody;
}
constexpr double kMelodySeconds = 8.0;

struct SungNote {
    double frame;  // where it starts, in frames
    int note;
};

// What each onset mode should make of the melody: a legato change is a new note after a deep
// break in every mode, after a soft dip from mode 1 on, and after a mere glide in mode 2.
std::vector<SungNote> Expected(int mode) {
    std::vector<SungNote> notes;
    for (const MelodyNote& m : Melody()) {
        notes.push_back({m.start / kSecondsPerFrame, static_cast<int>(m.pitch)});
        if (m.nextPitch == 0.0) continue;
        const int needs = m.dip == Dip::Deep ? 0 : m.dip == Dip::Soft ? 1 : 2;
        if (mode >= needs) {
            notes.push_back({m.changeAt / kSecondsPerFrame, static_cast<int>(m.nextPitch)});
        }
    }
    return notes;
}

// The note-ons (or the note-offs) of the note track as the independent reader sees them: frame
// and note. The builder's gap events are note-offs of note 0 and are left out.
std::vector<std::pair<int, int>> NoteEvents(const std::string& midiPath, bool offs = false) {
    std::vector<std::pair<int, int>> events;
    for (const std::string& event : TrackEvents(ReadWithMido(midiPath), 1)) {
        std::istringstream in(event);
        int tick = 0;
        std::string type;
        int channel = 0, note = 0, velocity = 0;
        in >> tick >> type;
        if (!(in >> channel >> note >> velocity)) continue;
        const bool on = type == "note_on" && velocity != 0;
        const bool off = (type == "note_off" || type == "note_on") && !on && note != 0;
        if (offs ? !off : !on) continue;
        EXPECT_EQ(tick % kTicksPerFrame, 0) << event;
        events.emplace_back(tick / kTicksPerFrame, note);
    }
    return events;
}
std::vector<std::pair<int, int>> NoteOns(const std::string& midiPath) {
    return NoteEvents(midiPath);
}

class MelodyConversion : public testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        s_dir = new ScratchDir();
        WriteWave(*s_dir / "melody.wav", SingMelody(Melody(), kMelodySeconds));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static ScratchDir* s_dir;
};

ScratchDir* MelodyConversion::s_dir = nullptr;

// Every note of `mode` in the file at midiPath, with its number, within the tolerance of where it
// was sung.
void ExpectNotesStartAsSung(const std::string& midiPath, int mode) {
    const std::vector<std::pair<int, int>> got = NoteOns(midiPath);
    const std::vector<SungNote> expected = Expected(mode);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i << " sung at frame " << expected[i].frame);
        EXPECT_EQ(got[i].second, expected[i].note);
        EXPECT_LE(std::fabs(got[i].first - expected[i].frame), kOnsetTolerance)
            << "starts at frame " << got[i].first;
    }
}

// Converts the melody into the folder `name` with these options; returns the MIDI file's path.
std::string ConvertMelody(const ScratchDir& dir, const std::string& name,
                          std::vector<std::string> options) {
    const std::string out = (dir / name).string();
    std::filesystem::create_directory(out);
    for (const std::string& more :
         {std::string("-q"), std::string("-o"), out, (dir / "melody.wav").string()}) {
        options.push_back(more);
    }
    const CliResult result = RunCli(options, out);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return out + "/melody.mid";
}

TEST_P(MelodyConversion, EveryNoteStartsWhereItWasSung) {
    const int mode = GetParam();
    const std::string midi =
        ConvertMelody(*s_dir, "mode" + std::to_string(mode), {"--onsets", std::to_string(mode)});
    ExpectNotesStartAsSung(midi, mode);
}

// Cleaning keeps every note of every transition mode and ends the notes before a rest where the
// singing stops, not where the analysis last heard the fading voice.
TEST_F(MelodyConversion, CleanedNotesStartAndEndWhereTheyWereSung) {
    const std::string midi = ConvertMelody(*s_dir, "clean", {"--onsets", "2", "--clean-notes"});
    ExpectNotesStartAsSung(midi, 2);
    // Each sung end has a note-off within the tolerance.
    const std::vector<std::pair<int, int>> offs = NoteEvents(midi, true);
    for (const MelodyNote& m : Melody()) {
        const double end = m.end / kSecondsPerFrame;
        const auto closest = std::min_element(offs.begin(), offs.end(), [&](auto& a, auto& b) {
            return std::fabs(a.first - end) < std::fabs(b.first - end);
        });
        ASSERT_NE(closest, offs.end());
        EXPECT_LE(std::fabs(closest->first - end), kOnsetTolerance)
            << "note sung to frame " << end << " ends at frame " << closest->first;
    }
}

INSTANTIATE_TEST_SUITE_P(OnsetModes, MelodyConversion, testing::Values(0, 1, 2));

}  // namespace
}  // namespace pitchloom::test
