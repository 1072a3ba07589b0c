// MarkSegments on hand-built frame records: runs, onsets, strong attacks, the voicing check and
// the weak-score phase.
#include "engine/segment_marking.h"

#include <gtest/gtest.h>

#include <vector>

namespace pitchloom {
namespace {

constexpr auto kNone = EnvelopePhase::None;
constexpr auto kAttack = EnvelopePhase::Attack;
constexpr auto kSustain = EnvelopePhase::Sustain;
constexpr double kGoodScore = 9.0;

class Frames {
  public:
    explicit Frames(int n) : m_records(n, FrameRecord{}) {}

    // A voiced frame with one candidate scored.
    Frames& Voiced(int f, EnvelopePhase phase, int levelByte, double peak512 = 3.0,
                   double score = kGoodScore) {
        FrameRecord& r = m_records[f];
        r.phase = static_cast<std::uint8_t>(phase);
        r.voiced = 1;
        r.levelByte = static_cast<std::uint8_t>(levelByte);
        r.peak512 = peak512;
        r.candidateScores[3] = score;
        return *this;
    }
    // An attack frame followed by sustained frames, all at one level.
    Frames& Run(int first, int length, int levelByte) {
        Voiced(first, kAttack, levelByte);
        for (int f = first + 1; f < first + length; ++f) Voiced(f, kSustain, levelByte);
        return *this;
    }
    Frames& Unvoiced(int f, int levelByte, double peak512) {
        m_records[f].levelByte = static_cast<std::uint8_t>(levelByte);
        m_records[f].peak512 = peak512;
        return *this;
    }

    void Mark() {
        AnalysisContext context;
        context.records = m_records.data();
        context.frameCount = static_cast<int>(m_records.size());
        MarkSegments(context);
    }

    FrameRecord& operator[](int f) { return m_records[f]; }
    const FrameRecord& operator[](int f) const { return m_records[f]; }
    EnvelopePhase Phase(int f) const { return m_records[f].Phase(); }
    std::vector<int> Onsets() const {
        std::vector<int> onsets;
        for (int f = 0; f < static_cast<int>(m_records.size()); ++f) {
            if (m_records[f].onsetMark == 1) onsets.push_back(f);
        }
        return onsets;
    }
    int SoundingCount() const {
        int count = 0;
        for (const FrameRecord& r : m_records) count += r.IsSounding() ? 1 : 0;
        return count;
    }

  private:
    std::vector<FrameRecord> m_records;
};

struct RunCase {
    int frameCount;
    int first;
    int length;
    bool kept;
};

TEST(MarkSegments, VoicedRunsShorterThanFourFramesOrTrailingTheFileEndSilent) {
    const RunCase cases[] = {
        {12, 2, 3, false},  // three frames: too short
        {12, 2, 4, true},   // four frames: one segment
        {10, 5, 5, true},   // the pass still reaches frame 5 and scans to the end
        {10, 6, 4, false},  // starts within the last four frames: no scan covers it
        {4, 0, 4, false},   // a file of four frames has no segment at all
        {5, 0, 5, true},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frameCount << " frames, run " << c.first << "+" << c.length);
        Frames frames(c.frameCount);
        frames.Run(c.first, c.length, 60);
        frames.Mark();
        if (c.kept) {
            EXPECT_EQ(frames.Onsets(), std::vector<int>{c.first});
            EXPECT_EQ(frames.SoundingCount(), c.length);
        } else {
            EXPECT_TRUE(frames.Onsets().empty());
            EXPECT_EQ(frames.SoundingCount(), 0);
            for (int f = c.first; f < c.first + c.length; ++f) {
                EXPECT_EQ(frames[f].rejectReason, static_cast<int>(RejectReason::TooShort));
            }
        }
    }
}

struct RiseCase {
    int riseOffset;  // frames after the segment start
    int riseLevel;   // level byte of the rising frame; the frame before it is at 60
    bool newOnset;
};

TEST(MarkSegments, SteepRiseAfterFourFramesOpensSecondSegment) {
    const RiseCase cases[] = {
        {4, 76, true},   // 16 steps above the frame before the rise
        {4, 75, false},  // 15 steps: not steep enough
        {3, 76, false},  // too close to the segment start
        {6, 90, true},
    };
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rise at +" << c.riseOffset << " to " << c.riseLevel);
        constexpr int kStart = 2;
        const int rise = kStart + c.riseOffset;
        Frames frames(20);
        frames.Run(kStart, 14, 70);
        frames.Voiced(rise - 1, kSustain, 60);
        frames.Voiced(rise, kAttack, c.riseLevel);
        for (int f = rise + 1; f < 16; ++f) frames.Voiced(f, kSustain, c.riseLevel - 1);
        frames.Mark();
        const std::vector<int> expected =
            c.newOnset ? std::vector<int>{kStart, rise} : std::vector<int>{kStart};
        EXPECT_EQ(frames.Onsets(), expected);
        EXPECT_EQ(frames.SoundingCount(), 14);
    }
}

TEST(MarkSegments, RiseFarAboveTheSegmentPeakOrLaterFramesCountsAsAttack) {
    // The rising frame itself is only 10 steps up, but two frames later the level stands 23 steps
    // above the frame before the rise.
    Frames frames(20);
    frames.Run(1, 16, 50);
    frames.Voiced(8, kAttack, 60).Voiced(9, kAttack, 65).Voiced(10, kAttack, 73);
    frames.Mark();
    EXPECT_EQ(frames.Onsets(), (std::vector<int>{1, 8}));

    // Peak so far 40 steps above the dip: any new rise after the dip starts a segment.
    Frames dip(20);
    dip.Run(1, 16, 90);
    dip.Voiced(6, kSustain, 50).Voiced(7, kAttack, 52).Voiced(8, kSustain, 52);
    dip.Mark();
    EXPECT_EQ(dip.Onsets(), (std::vector<int>{1, 7}));
}

TEST(MarkSegments, NewSegmentShorterThanFourFramesIsSilenced) {
    Frames frames(20);
    frames.Run(2, 8, 50);  // frames 2 ... 9, silence from 10
    frames.Voiced(7, kAttack, 80).Voiced(8, kSustain, 80).Voiced(9, kSustain, 80);
    frames.Mark();
    EXPECT_EQ(frames.Onsets(), std::vector<int>{2});
    for (int f = 7; f <= 9; ++f) {
        EXPECT_EQ(frames.Phase(f), kNone);
        EXPECT_EQ(frames[f].rejectReason, static_cast<int>(RejectReason::TooShort));
    }
    EXPECT_EQ(frames.SoundingCount(), 5);
}

struct TurnCase {
    int levelByte;   // of the frame turning voiced; the unvoiced frame before it has 50
    double peak512;  // against 2.0
    bool silenced;
};

TEST(MarkSegments, FrameTurningVoicedMustBeLouderAndStronger) {
    const TurnCase cases[] = {
        {50, 4.0, true},  // same level, stronger spectrum
        {51, 2.0, true},  // louder, same spectral peak
        {51, 2.01, false},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelByte << " / " << c.peak512);
        Frames frames(16);
        frames.Unvoiced(3, 50, 2.0);
        frames.Run(4, 8, 60);
        frames.Voiced(4, kAttack, c.levelByte, c.peak512);
        frames.Mark();
        if (c.silenced) {
            EXPECT_EQ(frames.Phase(4), kNone);
            EXPECT_EQ(frames[4].rejectReason, static_cast<int>(RejectReason::NotLouder));
            EXPECT_EQ(frames.Onsets(), std::vector<int>{5});
        } else {
            EXPECT_EQ(frames.Onsets(), std::vector<int>{4});
        }
    }
}

TEST(MarkSegments, SegmentStartBecomesAttackWhileLevelRises) {
    Frames frames(12);
    frames.Voiced(1, kSustain, 40).Voiced(2, kSustain, 50).Voiced(3, kSustain, 60);
    frames.Voiced(4, kSustain, 60).Voiced(5, kSustain, 55);
    frames.Mark();
    EXPECT_EQ(frames.Onsets(), std::vector<int>{1});
    EXPECT_EQ(frames.Phase(1), kAttack);
    EXPECT_EQ(frames.Phase(2), kAttack);
    EXPECT_EQ(frames.Phase(3), kSustain);
    EXPECT_EQ(frames.Phase(5), kSustain);
}

TEST(MarkSegments, BestScoreSettlesAndWeakSustainBelowFour) {
    const double scores[] = {4.0, 3.999};
    for (double score : scores) {
        Frames frames(12);
        frames.Run(1, 6, 60);
        frames.Voiced(3, kSustain, 60, 3.0, score);
        frames.Voiced(1, kAttack, 60, 3.0, 1.0);  // an attack stays an attack whatever its score
        frames[3].candidateScores[0] = 50.0;      // entry 0 takes no part
        frames[3].candidateScores[15] = score - 1.0;
        frames.Mark();
        EXPECT_EQ(frames[3].bestScore, score);
        EXPECT_EQ(frames.Phase(3), score < 4.0 ? EnvelopePhase::WeakSustain : kSustain);
        EXPECT_EQ(frames.Phase(1), kAttack);
    }
}

}  // namespace
}  // namespace pitchloom
