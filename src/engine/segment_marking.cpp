#include "engine/segment_marking.h"

#include <algorithm>

namespace pitchloom {

namespace {

constexpr double kWeakScore = 4.0;  // a Sustain frame scored below this is WeakSustain
constexpr int kShortestRun = 4;     // frames; shorter voiced runs are silenced
// A rise inside a segment opens a new one only this many frames or more after its start.
constexpr int kAttackDistance = 4;
// Strong volume attack, in level-byte steps above the frame before the rise: the segment's peak
// so far, the rising frame, the frame after it, the frame two after it.
constexpr int kAttackPeakRise = 32;
constexpr int kAttackRise0 = 15;
constexpr int kAttackRise1 = 20;
constexpr int kAttackRise2 = 22;

bool IsNone(const FrameRecord& record) { return record.Phase() == EnvelopePhase::None; }

void Silence(FrameRecord& record, RejectReason reason) {
    record.phase = static_cast<std::uint8_t>(EnvelopePhase::None);
    record.rejectReason = static_cast<std::uint8_t>(reason);
}

void SettleScores(FrameRecord* records, int n) {
    for (int f = 0; f < n; ++f) {
        FrameRecord& record = records[f];
        record.bestScore =
            *std::max_element(record.candidateScores + 1, record.candidateScores + kCandidateCount);
        if (record.Phase() == EnvelopePhase::Sustain && record.bestScore < kWeakScore) {
            record.phase = static_cast<std::uint8_t>(EnvelopePhase::WeakSustain);
        }
    }
}

// A frame that turns voiced must be both louder and spectrally stronger than the unvoiced frame
// before it; otherwise it is most likely the tail of a noise rather than the start of a tone.
void CheckTurnsVoiced(FrameRecord* records, int i) {
    const FrameRecord& before = records[i];
    FrameRecord& after = records[i + 1];
    if (before.voiced == 0 && after.voiced == 1 && !IsNone(after) &&
        (after.levelByte <= before.levelByte || after.peak512 <= before.peak512)) {
        Silence(after, RejectReason::NotLouder);
    }
}

bool RunTooShort(const FrameRecord* records, int i) {
    for (int k = 1; k < kShortestRun; ++k) {
        if (IsNone(records[i + k])) return true;
    }
    return false;
}

// Marks the segment start at i; a start that was not an attack becomes one, together with the
// frames after it whose level keeps rising.
void StartSegment(FrameRecord* records, int n, int i) {
    records[i].onsetMark = 1;
    if (records[i].Phase() == EnvelopePhase::Attack) return;
    records[i].phase = static_cast<std::uint8_t>(EnvelopePhase::Attack);
    for (int j = i + 1; j < n - 1; ++j) {
        if (IsNone(records[j]) || records[j].levelByte >= records[j + 1].levelByte) break;
        records[j].phase = static_cast<std::uint8_t>(EnvelopePhase::Attack);
    }
}

bool IsStrongAttack(const FrameRecord* records, int n, int j, int peak) {
    const int base = records[j - 1].levelByte;
    return peak > base + kAttackPeakRise || records[j].levelByte > base + kAttackRise0 ||
           (j + 1 < n && records[j + 1].levelByte > base + kAttackRise1) ||
           (j + 2 < n && records[j + 2].levelByte > base + kAttackRise2);
}

// Follows the segment that starts at i; returns the frame where the next examination begins: the
// first frame after the segment, the start of a strong attack inside it, or n.
int ScanSegment(const FrameRecord* records, int n, int i) {
    int peak = records[i].levelByte;
    for (int j = i + 1; j < n; ++j) {
        if (IsNone(records[j]) || records[j].voiced == 0) return j;
        peak = std::max(peak, static_cast<int>(records[j].levelByte));
        const bool riseStarts = records[j].Phase() == EnvelopePhase::Attack &&
                                records[j - 1].Phase() != EnvelopePhase::Attack;
        if (riseStarts && j >= i + kAttackDistance && IsStrongAttack(records, n, j, peak)) {
            return j;
        }
    }
    return n;
}

// Returns the frame at which the pass ended; frames from there on belong to no segment.
int MarkRuns(FrameRecord* records, int n) {
    int i = 0;
    if (n <= kShortestRun) return i;
    while (i < n - kShortestRun) {
        CheckTurnsVoiced(records, i);
        if (IsNone(records[i])) {
            ++i;
            continue;
        }
        if (RunTooShort(records, i)) {
            Silence(records[i], RejectReason::TooShort);
            ++i;
            continue;
        }
        StartSegment(records, n, i);
        i = ScanSegment(records, n, i);
    }
    return i;
}

}  // namespace

void MarkSegments(const AnalysisContext& context) {
    FrameRecord* records = context.records;
    const int n = context.frameCount;
    SettleScores(records, n);
    for (int f = MarkRuns(records, n); f < n; ++f) {
        if (!IsNone(records[f])) Silence(records[f], RejectReason::TooShort);
    }
}

}  // namespace pitchloom
