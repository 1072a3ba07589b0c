// CleanNotes on small runs of frame records as the note assignment leaves them: vibrato splits,
// re-struck and stepped notes, blips and fragments, and note ends where the level falls away.
#include "engine/note_cleaning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/note_assignment.h"

namespace pitchloom {
namespace {

constexpr double kHeldLevel = -20.0;             // 20 * ln(amplitude) of a held note
constexpr double kVibratoFramesPerCycle = 15.0;  // about 5.7 Hz at 11.6 ms per frame

struct NoteSpan {
    int start;
    int end;
    int note;
};

class Frames {
  public:
    explicit Frames(int n) : m_records(n, FrameRecord{}) {
        for (FrameRecord& r : m_records) SetFrameNote(r, 0);
    }

    // Frames first ... first + pitches.size() - 1 sound at these pitches as one note of the given
    // number, with an onset mark on its first frame, at the held level.
    Frames& Note(int first, const std::vector<double>& pitches, int number) {
        for (std::size_t i = 0; i < pitches.size(); ++i) {
            FrameRecord& r = m_records[first + static_cast<int>(i)];
            r.phase = static_cast<std::uint8_t>(EnvelopePhase::Sustain);
            r.voiced = 1;
            r.onsetMark = i == 0 ? 1 : 0;
            r.midiPitch = pitches[i];
            r.level = kHeldLevel;
            SetFrameNote(r, number);
        }
        return *this;
    }
    Frames& Level(int f, double level) {
        m_records[f].level = level;
        return *this;
    }

    Frames& Unvoiced(int f) {
        m_records[f].voiced = 0;
        return *this;
    }

    void Clean() { CleanNotes(m_records.data(), static_cast<int>(m_records.size())); }

    // The notes as the MIDI file builder reads them.
    std::vector<NoteSpan> Notes() const {
        std::vector<NoteSpan> notes;
        for (int f = 0; f < static_cast<int>(m_records.size()); ++f) {
            const FrameRecord& r = m_records[f];
            if (!r.IsSounding()) continue;
            if (f == 0 || !m_records[f - 1].IsSounding() || r.onsetMark == 1) {
                notes.push_back({f, f, r.midiNote});
            } else {
                EXPECT_EQ(r.midiNote, notes.back().note) << "frame " << f;
                notes.back().end = f;
            }
        }
        return notes;
    }

    // Note + bend gives back every sounding frame's pitch; silent frames carry note 0 and the
    // centre bend.
    void ExpectPitchesKept() const {
        for (const FrameRecord& r : m_records) {
            const int bend = r.bendMsb * 128 + r.bendLsb;
            if (r.IsSounding()) {
                EXPECT_NEAR(r.midiNote + (bend - 8192) / (8192.0 / 12.0), r.midiPitch, 0.001);
            } else {
                EXPECT_EQ(r.midiNote, 0);
                EXPECT_EQ(bend, 8192);
            }
        }
    }

    const FrameRecord& operator[](int f) const { return m_records[f]; }

  private:
    std::vector<FrameRecord> m_records;
};

bool operator==(const NoteSpan& a, const NoteSpan& b) {
    return a.start == b.start && a.end == b.end && a.note == b.note;
}

void PrintTo(const NoteSpan& n, std::ostream* os) {
    *os << "{" << n.start << "-" << n.end << " note " << n.note << "}";
}

// Pitches around centre swinging with a vibrato of the given depth (semitones, peak), frames
// first ... first + count - 1 of one continuous sung tone.
std::vector<double> Vibrato(double centre, double depth, int first, int count) {
    std::vector<double> pitches;
    for (int f = first; f < first + count; ++f) {
        pitches.push_back(centre +
                          depth * std::sin(2.0 * std::numbers::pi * f / kVibratoFramesPerCycle));
    }
    return pitches;
}

std::vector<double> Steady(double pitch, int count) { return std::vector<double>(count, pitch); }

TEST(NoteCleaning, VibratoSplitAtTheRoundingEdgeBecomesOneNote) {
    // A tone held at 60.45 with a vibrato of 0.4 semitones: the assignment cut it where the swing
    // settled above 60.5 for a while and named that stretch 61.
    Frames frames(80);
    frames.Note(5, Vibrato(60.45, 0.4, 5, 30), 60).Note(35, Vibrato(60.45, 0.4, 35, 30), 61);
    frames.Clean();
    EXPECT_EQ(frames.Notes(), (std::vector<NoteSpan>{{5, 64, 60}}));
    frames.ExpectPitchesKept();
}

TEST(NoteCleaning, NotesThatAreReallyNewStayApart) {
    struct Case {
        const char* what;
        double secondPitch;
        bool dip;  // the level sinks at the joint, as when a note is struck again
    };
    const Case cases[] = {
        {"a repeated note struck again after a dip", 60.0, true},
        {"a legato step of a semitone", 61.0, false},
        {"a legato step of a tone", 62.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frames frames(80);
        const int second = static_cast<int>(std::floor(c.secondPitch + 0.5));
        frames.Note(5, Steady(60.0, 30), 60).Note(35, Steady(c.secondPitch, 30), second);
        // 25 level units are about 11 dB: deeper than any vibrato, bow or chorus swing.
        if (c.dip) frames.Level(34, kHeldLevel - 20.0).Level(35, kHeldLevel - 25.0);
        frames.Clean();
        EXPECT_EQ(frames.Notes(), (std::vector<NoteSpan>{{5, 34, 60}, {35, 64, second}}));
        frames.ExpectPitchesKept();
    }
}

TEST(NoteCleaning, NoteChangeStartsAtTheChangeoverDipBeforeThePitchMoves) {
    // A legato step from 48 to 55 whose pitch reads the new note only at frame 40, five frames
    // after the level dipped 10 dB at frame 35 where the old note faded and the new one set in.
    Frames frames(70);
    frames.Note(5, Steady(48.0, 35), 48).Note(40, Steady(55.0, 25), 55);
    frames.Level(34, kHeldLevel - 12.0).Level(35, kHeldLevel - 23.0).Level(36, kHeldLevel - 12.0);
    frames.Clean();
    EXPECT_EQ(frames.Notes(), (std::vector<NoteSpan>{{5, 34, 48}, {35, 64, 55}}));
    frames.ExpectPitchesKept();

    // The same step without a dip keeps the start where the pitch moves.
    Frames legato(70);
    legato.Note(5, Steady(48.0, 35), 48).Note(40, Steady(55.0, 25), 55);
    legato.Clean();
    EXPECT_EQ(legato.Notes(), (std::vector<NoteSpan>{{5, 39, 48}, {40, 64, 55}}));
}

TEST(NoteCleaning, BlipsTooShortForANoteAreDroppedOrFolded) {
    Frames frames(100);
    // A lone blip of four frames between silences: dropped.
    frames.Note(5, Steady(72.0, 4), 72);
    // A scoop fragment of three frames straight into a held note: part of that note.
    frames.Note(30, Steady(62.2, 3), 62).Note(33, Steady(64.0, 30), 64);
    frames.Clean();
    EXPECT_EQ(frames.Notes(), (std::vector<NoteSpan>{{30, 62, 64}}));
    for (int f = 5; f < 9; ++f) {
        EXPECT_FALSE(frames[f].IsSounding()) << "frame " << f;
    }
    frames.ExpectPitchesKept();
}

TEST(NoteCleaning, NoteEndsWhereTheLevelFallsAway) {
    // A held note whose level falls by 3 level units a frame from frame 40 on (a release), and
    // which the analysis kept sounding to frame 59.
    Frames frames(70);
    frames.Note(10, Steady(67.0, 50), 67);
    for (int f = 40; f < 60; ++f) frames.Level(f, kHeldLevel - 3.0 * (f - 39));
    frames.Clean();
    // 6 decibels are 13.8 level units: frame 43 (12 below) is the last within them.
    EXPECT_EQ(frames.Notes(), (std::vector<NoteSpan>{{10, 43, 67}}));
    frames.ExpectPitchesKept();
}

TEST(NoteCleaning, NoteEndsWhereVoicingEnds) {
    Frames frames(50);
    frames.Note(10, Steady(55.0, 30), 55);
    for (int f = 33; f < 40; ++f) frames.Unvoiced(f);
    frames.Clean();
    EXPECT_EQ(frames.Notes(), (std::vector<NoteSpan>{{10, 32, 55}}));
}

TEST(NoteCleaning, EmptyAndSilentRunsAreLeftAlone) {
    CleanNotes(nullptr, 0);
    Frames frames(20);
    frames.Clean();
    EXPECT_TRUE(frames.Notes().empty());
    frames.ExpectPitchesKept();
}

}  // namespace
}  // namespace pitchloom
