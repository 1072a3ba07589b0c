#include "engine/pitch_correction.h"

#include <algorithm>
#include <cmath>

#include "engine/brightness.h"
#include "engine/fundamental_refinement.h"
#include "engine/pitch_math.h"
#include "engine/signal_layout.h"

namespace pitchloom {

namespace {

constexpr double kReliableScore = 7.0;  // bestScore of a pitch trusted as it is
constexpr double kUsableScore = 4.0;    // bestScore a reference run must reach
constexpr double kCloseSemitones = 6.0;
constexpr int kAgreementFrames = 4;
// Lengths of the reference walks, tried in turn.
constexpr int kShortestWalk = 4;
constexpr int kLongestWalk = 6;
constexpr int kAfterWalk = 4;  // length of the walks from references after the frame
constexpr int kAfterReferences = 3;

// Fractional MIDI pitch of a frequency in Hz, in the form the closeness tests were made with.
double PitchOfHz(double hz) { return layout::HzToMidiPitchViaLn(hz); }

class PitchRepair {
  public:
    PitchRepair(const FrameRecord* records, int f, int s, int e)
        : m_records(records), m_f(f), m_s(s), m_e(e) {}

    // The frequency the frame should be refined from.
    double Candidate() const {
        const double own = Hz(m_f);
        if (Score(m_f) >= kReliableScore) return own;
        if (AgreesAhead() || AgreesBehind()) return own;
        int r = 0;
        if (ReferenceBefore(r) || ReferencePrevious(r) || ReferenceAfter(r)) return Hz(r);
        return ByPhase();
    }

  private:
    double Hz(int k) const { return m_records[k].pitchHz; }
    double Score(int k) const { return m_records[k].bestScore; }
    EnvelopePhase Phase(int k) const { return m_records[k].Phase(); }
    bool Close(int a, int b) const {
        const double pa = PitchOfHz(Hz(a));
        const double pb = PitchOfHz(Hz(b));
        return pb - kCloseSemitones <= pa && pa <= pb + kCloseSemitones;
    }

    // The frame is close to the four frames from a little before it (or just after a segment
    // start), each held at the segment end.
    bool AgreesAhead() const {
        const int r = m_s == m_f ? m_f + 1 : std::max(m_s, m_f - 2);
        for (int i = 0; i < kAgreementFrames; ++i) {
            if (!Close(m_f, std::min(r + i, m_e))) return false;
        }
        return true;
    }

    bool AgreesBehind() const {
        if (m_f < m_s + kAgreementFrames) return false;
        for (int q = m_f - kAgreementFrames; q < m_f; ++q) {
            if (!Close(m_f, q)) return false;
        }
        return true;
    }

    // Walks the frames `frames` (in order, stopping once a reliable score is seen) and tells
    // whether they all stay close to r with a usable best score among them and r.
    template <typename Frames>
    bool RunHolds(int r, Frames frames) const {
        double m = Score(r);
        bool holds = true;
        frames([&](int q) {
            m = std::max(m, Score(q));
            if (!Close(q, r)) {
                holds = false;
                return false;
            }
            return m < kReliableScore;
        });
        return holds && m >= kUsableScore;
    }

    // A reference shortly before the frame (or at the segment start) whose following frames agree.
    bool ReferenceBefore(int& r) const {
        if (m_s + 2 < m_f) {
            r = m_f - 2;
        } else {
            r = m_s == m_f ? m_s + 1 : m_s;
        }
        const int ref = r;
        if (ref > m_e) return false;  // a segment of one frame has no frame after its start
        for (int length = kShortestWalk; length <= kLongestWalk; ++length) {
            const int last = std::min(ref + length, m_e);
            const bool holds = RunHolds(ref, [&](auto examine) {
                for (int q = ref + 1; q <= last; ++q) {
                    if (q == m_f) continue;  // the frame itself counts as a step only
                    if (!examine(q)) return;
                }
            });
            if (holds) return true;
        }
        return false;
    }

    // The previous frame, when the frames before it agree with it.
    bool ReferencePrevious(int& r) const {
        r = m_f - 1;
        for (int length = kShortestWalk; length <= kLongestWalk; ++length) {
            if (!(m_s < m_f - length - 1)) continue;
            const bool holds = RunHolds(r, [&](auto examine) {
                for (int q = m_f - 1; q >= m_f - length; --q) {
                    if (!examine(q)) return;
                }
            });
            if (holds) return true;
        }
        return false;
    }

    // One of the next three frames, when the frames after it agree with it.
    bool ReferenceAfter(int& r) const {
        if (Phase(m_f) == EnvelopePhase::Release) return false;
        for (int k = 1; k <= kAfterReferences; ++k) {
            if (m_f + k + 3 > m_e) continue;
            const int ref = m_f + k;
            const int last = std::min(ref + kAfterWalk, m_e);
            const bool holds = RunHolds(ref, [&](auto examine) {
                for (int q = ref + 1; q <= last; ++q) {
                    if (!examine(q)) return;
                }
            });
            if (holds) {
                r = ref;
                return true;
            }
        }
        return false;
    }

    double ByPhase() const {
        switch (Phase(m_f)) {
            case EnvelopePhase::Attack:
                return FromAttackTarget();
            case EnvelopePhase::Release:
                return m_f > 0 ? Hz(m_f - 1) : Hz(m_f);
            case EnvelopePhase::WeakSustain:
                return m_f > 0 && !Close(m_f, m_f - 1) ? Hz(m_f - 1) : Hz(m_f);
            default:
                return Hz(m_f);
        }
    }

    // An attack takes the pitch the note is heading for: the first reliable frame after it, else
    // the best scored one; when that is far off, the pitch is followed back towards the attack.
    double FromAttackTarget() const {
        int t = m_f;
        for (int q = m_f + 1; q <= m_e; ++q) {
            if (Score(q) >= kReliableScore) {
                t = q;
                break;
            }
            if (Score(q) > Score(t)) t = q;
        }
        double c = Hz(t);
        if (!Close(t, m_f) && t - 1 > m_f) {
            double reference = PitchOfHz(Hz(t));
            for (int q = t - 1; q > m_f; --q) {
                const double pq = PitchOfHz(Hz(q));
                if (std::fabs(pq - reference) <= kCloseSemitones) {
                    reference = pq;
                    c = Hz(q);
                }
            }
        }
        return c;
    }

    const FrameRecord* m_records;
    int m_f;
    int m_s;
    int m_e;
};

void UpdateSegmentBounds(const AnalysisContext& context, int f) {
    const FrameRecord* records = context.records;
    const int n = context.frameCount;
    if (context.segmentEnd < 0) context.segmentEnd = n - 1;
    if (records[f].onsetMark != 1) return;
    context.segmentStart = f;
    // An onset on the last frame makes a segment of that frame alone, never one past the end.
    int e = std::min(f + 1, n - 1);
    while (e + 1 < n && records[e + 1].onsetMark != 1 && records[e + 1].IsSounding()) ++e;
    context.segmentEnd = e;
}

// The analysis kept the refinement of the frame's own pitch: it serves when c is that pitch.
bool OwnRefinementServes(const FrameRecord& record, double c) {
    return record.ownRefinement != 0 && c == record.pitchHz;
}

}  // namespace

void CorrectFramePitch(const AnalysisContext& context, int frame) {
    FrameRecord& record = context.records[frame];
    if (!record.IsSounding()) return;
    UpdateSegmentBounds(context, frame);
    const double c =
        PitchRepair(context.records, frame, context.segmentStart, context.segmentEnd).Candidate();
    if (!(c > 0.0)) {
        record.pitchHz = c;  // nothing to refine
    } else if (OwnRefinementServes(record, c)) {
        const FundamentalRefinement kept{static_cast<RefinementOutcome>(record.ownRefinement),
                                         record.ownMid, record.ownHigh};
        record.pitchHz = WriteRefinement(record, c, kept);
        record.brightness = record.ownBrightness;
        return;
    } else {
        record.pitchHz = WriteRefinement(record, c, RefineFrequency(context, frame, c));
    }
    ComputeBrightness(context, frame);
}

}  // namespace pitchloom
