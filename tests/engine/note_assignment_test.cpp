// AssignNotes on hand-built sounding runs: best integer notes, bends and their limits, stable
// windows, note transitions in the three onset modes and the octave cut.
#include "engine/note_assignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pitchloom {
namespace {

double HzOfPitch(double midiPitch) { return 27.5 * std::exp2((midiPitch - 21.0) / 12.0); }

int Bend(const FrameRecord& r) { return r.bendMsb * 128 + r.bendLsb; }

class Frames {
  public:
    explicit Frames(int n) : m_records(n, FrameRecord{}) {}

    // Sounding frames first, first + 1, ... at the given pitches, level and level byte.
    Frames& Sing(int first, const std::vector<double>& pitches, double level = -20.0,
                 int levelByte = 60) {
        for (std::size_t i = 0; i < pitches.size(); ++i) {
            FrameRecord& r = m_records[first + i];
            r.phase = static_cast<std::uint8_t>(EnvelopePhase::Sustain);
            r.pitchHz = HzOfPitch(pitches[i]);
            r.level = level;
            r.levelByte = static_cast<std::uint8_t>(levelByte);
        }
        return *this;
    }
    Frames& Level(int f, double level, int levelByte) {
        m_records[f].level = level;
        m_records[f].levelByte = static_cast<std::uint8_t>(levelByte);
        return *this;
    }

    void Assign(int onsetOption = 0) {
        AnalysisContext context;
        context.records = m_records.data();
        context.frameCount = static_cast<int>(m_records.size());
        context.transitionOnsets = onsetOption >= 1 ? 1 : 0;
        context.everyTransitionOnsets = onsetOption == 2 ? 1 : 0;
        AssignNotes(context);
    }

    FrameRecord& operator[](int f) { return m_records[f]; }
    int Note(int f) const { return m_records[f].midiNote; }
    std::vector<int> Onsets() const {
        std::vector<int> onsets;
        for (int f = 0; f < static_cast<int>(m_records.size()); ++f) {
            if (m_records[f].onsetMark == 1) onsets.push_back(f);
        }
        return onsets;
    }

  private:
    std::vector<FrameRecord> m_records;
};

std::vector<double> Repeat(double pitch, int count) { return std::vector<double>(count, pitch); }

TEST(AssignNotes, ShortSpanTakesBestIntegerAndBendsCarryTheRest) {
    Frames frames(8);
    frames.Sing(2, {60.2, 60.4, 60.6});
    frames.Assign();
    const int bends[] = {8329, 8465, 8602};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames.Note(2 + i), 60);
        EXPECT_EQ(Bend(frames[2 + i]), bends[i]);
        EXPECT_NEAR(frames[2 + i].midiPitch, 60.2 + 0.2 * i, 1e-9);
    }
}

TEST(AssignNotes, BendLimitsAndCentre) {
    struct Case {
        double pitch;
        int lsb;
        int msb;
    };
    const Case cases[] = {
        {69.0, 0, 64},                   // on the note: the centre
        {69.0 - 1.0 / 682.67, 127, 63},  // one bend unit below
        {81.0, 127, 127},                // an octave up: 16384 is limited to 16383
        {57.0, 0, 0},                    // an octave down: 0
    };
    Frames frames(20);
    frames.Sing(1, Repeat(69.0, 8));  // 440 Hz: its pitch and octaves are exact
    for (int i = 0; i < 4; ++i) frames.Sing(9 + i, {cases[i].pitch});
    frames.Assign();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].pitch);
        EXPECT_EQ(frames.Note(9 + i), 69);
        EXPECT_EQ(frames[9 + i].bendLsb, cases[i].lsb);
        EXPECT_EQ(frames[9 + i].bendMsb, cases[i].msb);
    }
    EXPECT_EQ(frames.Onsets(), std::vector<int>{});
}

TEST(AssignNotes, SilentFramesGetNoteZeroAndCentreBend) {
    Frames frames(6);
    frames[3].midiNote = 70;
    frames[3].bendLsb = 5;
    frames[3].bendMsb = 3;
    frames[3].midiPitch = 61.0;
    frames[3].pitchHz = 300.0;  // a pitch without a phase stays silent
    frames.Assign();
    EXPECT_EQ(frames.Note(3), 0);
    EXPECT_EQ(frames[3].midiPitch, 0.0);
    EXPECT_EQ(frames[3].bendLsb, 0);
    EXPECT_EQ(frames[3].bendMsb, 64);
}

// A slow glide is only the first steady stretch of a note when it shows movement: a falling level
// or a pitch going both ways. Otherwise the note comes from the steady stretch after it.
TEST(AssignNotes, DriftingWindowNeedsMovementToStartTheNote) {
    struct Case {
        const char* name;
        std::vector<double> window;
        int levelDropAt;  // frame of the window whose level drops by 0.02, or -1
        int note;
    };
    const Case cases[] = {
        {"glide, steady level", {59.9, 60.05, 60.2, 60.35}, -1, 61},
        {"glide, level drops", {59.9, 60.05, 60.2, 60.35}, 2, 60},
        {"pitch down and up", {60.0, 60.25, 60.15, 60.4}, -1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames frames(20);
        frames.Sing(1, c.window).Sing(5, Repeat(61.2, 6));
        if (c.levelDropAt >= 0) frames.Level(1 + c.levelDropAt, -20.02, 60);
        frames.Assign();
        for (int f = 1; f <= 10; ++f) EXPECT_EQ(frames.Note(f), c.note) << f;
        EXPECT_EQ(frames.Onsets(), std::vector<int>{});
    }
}

// A sung step from 60 to 64 in one sounding run: frames 2 ... 11 at 60, the passing frame 12 at
// 62 and the quietest, frames 13 ... 22 at 64.
class NoteStep : public testing::Test {
  protected:
    static constexpr int kDip = 12;
    static constexpr int kLast = 22;

    // dipLevelByte and riseLevelByte: level bytes of the dip and of the frames after it.
    void Build(double levelBeforeDip, int dipLevelByte, int riseLevelByte) {
        frames.Sing(2, Repeat(60.0, 10)).Sing(kDip, {62.0}).Sing(13, Repeat(64.0, 10));
        frames.Level(kDip - 1, levelBeforeDip, 60).Level(kDip, -21.0, dipLevelByte);
        // Falling a little after the rise, so the climb out of the dip ends at frame 13.
        for (int f = kDip + 1; f <= kLast; ++f) {
            frames.Level(f, -20.0 - 0.01 * (f - kDip - 1), riseLevelByte);
        }
    }
    void ExpectOneNote() {
        EXPECT_EQ(frames.Onsets(), std::vector<int>{});
        for (int f = 2; f <= kLast; ++f) EXPECT_EQ(frames.Note(f), 60) << f;
        EXPECT_EQ(Bend(frames[kLast]), 8192 + 2731);  // 4 semitones up
    }
    void ExpectCutAfterDip() {
        EXPECT_EQ(frames.Onsets(), std::vector<int>{kDip + 1});
        for (int f = 2; f <= kDip; ++f) EXPECT_EQ(frames.Note(f), 60) << f;
        for (int f = kDip + 1; f <= kLast; ++f) EXPECT_EQ(frames.Note(f), 64) << f;
        EXPECT_EQ(Bend(frames[kDip]), 8192 + 1365);
        EXPECT_EQ(Bend(frames[kLast]), 8192);
    }

    Frames frames{30};
};

TEST_F(NoteStep, OptionZeroKeepsOneNoteWithGrowingBend) {
    Build(-20.0, 40, 60);
    frames.Assign(0);
    ExpectOneNote();
}

TEST_F(NoteStep, OptionTwoCutsAtTheQuietestFrameWithoutVolumeCondition) {
    Build(-21.0, 60, 60);  // no fall into the dip and no rise out of it
    frames.Assign(2);
    ExpectCutAfterDip();
}

TEST_F(NoteStep, OptionOneCutsOnlyWithFallAndRiseOfFifteen) {
    struct Case {
        double levelBeforeDip;
        int riseLevelByte;  // dip at 40
        bool cut;
    };
    const Case cases[] = {
        {-20.0, 55, true},
        {-20.0, 54, false},  // rises by 14 steps only
        {-21.0, 60, false},  // the dip is no lower than the frame before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelBeforeDip << " / " << c.riseLevelByte);
        frames = Frames(30);
        Build(c.levelBeforeDip, 40, c.riseLevelByte);
        frames.Assign(1);
        if (c.cut) {
            ExpectCutAfterDip();
        } else {
            ExpectOneNote();
        }
    }
}

// In every-transition mode the stable run ends before a frame that lies more than 0.6 semitone
// from the mean of the run before it. A run rising at its end: 60.35 four times, 60.75, then a
// last frame 0.59 or 0.61 above the mean 60.43 of the five before. Kept, the last frame lifts the
// run's mean to 60.53 (note 61); cut away, it leaves 60.43 after the 60.75 frame is tested too
// (0.4 from 60.35, kept), and the note is 60. The other modes never cut the run.
TEST(AssignNotes, EveryTransitionModeEndsTheRunBeforeAFrameOverSixTenthsAway) {
    struct Case {
        double deviation;  // of the last frame from the mean of the run before it
        int onsetOption;
        int note;
    };
    const Case cases[] = {
        {0.59, 2, 61},
        {0.61, 2, 60},
        {0.61, 1, 61},
        {0.61, 0, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deviation << " in mode " << c.onsetOption);
        const double runMean = (4 * 60.35 + 60.75) / 5.0;
        Frames frames(12);
        frames.Sing(2, {60.35, 60.35, 60.35, 60.35, 60.75, runMean + c.deviation});
        frames.Assign(c.onsetOption);
        for (int f = 2; f <= 7; ++f) EXPECT_EQ(frames.Note(f), c.note) << f;
    }
}

TEST(AssignNotes, SpanBeyondAnOctaveIsCutAtTheLargestJump) {
    Frames frames(20);
    frames.Sing(2, Repeat(60.0, 6)).Sing(8, Repeat(80.0, 5));
    frames.Assign(0);
    EXPECT_EQ(frames.Onsets(), std::vector<int>{8});
    for (int f = 2; f <= 7; ++f) EXPECT_EQ(frames.Note(f), 60) << f;
    for (int f = 8; f <= 12; ++f) EXPECT_EQ(frames.Note(f), 80) << f;
}

TEST(AssignNotes, SpanJustBeyondAnOctaveTakesTheSecondBestNote) {
    // 60 and 72.5: the stable run says 60, which leaves 72.5 outside the octave; 61 holds both.
    Frames frames(12);
    frames.Sing(1, Repeat(60.0, 4)).Sing(5, Repeat(72.5, 4));
    frames.Assign(0);
    EXPECT_EQ(frames.Onsets(), std::vector<int>{});
    for (int f = 1; f <= 8; ++f) EXPECT_EQ(frames.Note(f), 61) << f;
}

TEST(AssignNotes, LoneFrameOutsideTheNoteRangeKeepsTheNearestNoteAndLimitedBend) {
    Frames frames(5);
    frames.Sing(1, {145.0}).Sing(3, {-15.0});
    frames.Assign(0);
    EXPECT_EQ(frames.Note(1), 127);
    EXPECT_EQ(Bend(frames[1]), 16383);
    EXPECT_EQ(frames.Note(3), 0);
    EXPECT_EQ(Bend(frames[3]), 0);
    EXPECT_EQ(frames.Onsets(), std::vector<int>{});

    // A steady run up there still gets note numbers a MIDI file can carry.
    Frames run(8);
    run.Sing(1, Repeat(145.0, 5));
    run.Assign(0);
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(run.Note(f), 127) << f;
}

TEST(AssignNotes, OnsetMarkStartsNewSpanWithItsOwnNote) {
    Frames frames(16);
    frames.Sing(1, Repeat(62.1, 5)).Sing(6, Repeat(62.4, 5));
    frames[6].onsetMark = 1;
    frames.Assign(0);
    EXPECT_EQ(frames.Note(5), 62);
    EXPECT_EQ(frames.Note(6), 62);
    frames = Frames(16);
    frames.Sing(1, Repeat(62.1, 5)).Sing(6, Repeat(62.6, 5));
    frames[6].onsetMark = 1;
    frames.Assign(0);
    EXPECT_EQ(frames.Note(5), 62);
    EXPECT_EQ(frames.Note(6), 63);
}

}  // namespace
}  // namespace pitchloom
