#include "engine/note_assignment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/pitch_math.h"
#include "engine/signal_layout.h"

namespace pitchloom {

namespace {

constexpr double kBendCentre = 8192.0;
constexpr double kBendUnitsPerSemitone = 8192.0 / 12.0;  // receivers use a 12-semitone range
constexpr double kBendHighest = 16383.0;
constexpr int kNoteCount = 128;
constexpr double kOctave = 12.0;  // semitones a frame may lie from its note

// Stable window: four frames whose pitches hold still, in semitones.
constexpr int kWindow = 4;
constexpr double kWindowStep = 0.3;    // between neighbours
constexpr double kWindowSpread = 0.5;  // between any two
constexpr double kWindowDrift = 0.3;   // first to last, beyond which the window must show movement
constexpr double kMovement = 0.01;     // level (log dB) or pitch step that counts as movement
// Stable run after a stable window.
constexpr double kRunStep = 0.5;
constexpr double kRunDeviation = 0.8;         // from the mean of the run so far
constexpr double kTransitionDeviation = 0.6;  // trims the run's end in every-transition mode
constexpr double kNextRunDeviation = 0.5;     // runs after the first, mean including the frame
constexpr int kShortestCutSpan = 4;           // frames the new note must keep after a dip
constexpr int kAttackRise = 15;               // level-byte steps after a dip that make it an attack

class NoteAssigner {
  public:
    explicit NoteAssigner(const AnalysisContext& context)
        : m_records(context.records),
          m_n(context.frameCount),
          m_transitionOnsets(context.transitionOnsets != 0),
          m_everyTransitionOnsets(context.everyTransitionOnsets != 0) {}

    void Run() {
        SetPitches();
        int s = 0;
        while (s < m_n) {
            if (!m_records[s].IsSounding()) {
                ++s;
                continue;
            }
            int e = SpanEnd(s);
            int note = NoteOfSpan(s, e);
            note = CheckOctave(s, e, note);
            AssignSpan(s, e, note);
            s = e + 1;
        }
    }

  private:
    double P(int k) const { return m_records[k].midiPitch; }
    double Level(int k) const { return m_records[k].level; }

    void SetPitches() {
        for (int k = 0; k < m_n; ++k) {
            FrameRecord& r = m_records[k];
            if (r.IsSounding()) {
                r.midiPitch = layout::HzToMidiPitch(r.pitchHz);
            } else {
                r.midiPitch = 0.0;
                SetFrameNote(r, 0);
            }
        }
    }

    int SpanEnd(int s) const {
        int e = s;
        while (e + 1 < m_n && m_records[e + 1].IsSounding() && m_records[e + 1].onsetMark != 1) {
            ++e;
        }
        return e;
    }

    // The note of span s ... e from its first stable run; in the transition modes the span may be
    // cut short (e moves back) where a later stable run settles on another note.
    int NoteOfSpan(int s, int& e) {
        const int j = FindStableWindow(s, e, true);
        if (j < 0) return BestInteger(s, e);
        int t = StableRunEnd(j, e);
        if (m_everyTransitionOnsets) {
            while (t > j && std::fabs(MeanOfRun(j, t - 1) - P(t)) > kTransitionDeviation) --t;
        }
        const int note = ClampNote(RoundHalfUp(MeanOfRun(j, t)));
        if (m_transitionOnsets) SearchTransitions(t, e, note);
        return note;
    }

    bool IsStableWindow(int j) const {
        return std::fabs(P(j) - P(j + 1)) <= kWindowStep &&
               std::fabs(P(j + 1) - P(j + 2)) <= kWindowStep &&
               std::fabs(P(j + 2) - P(j + 3)) <= kWindowStep &&
               std::fabs(P(j) - P(j + 2)) <= kWindowSpread &&
               std::fabs(P(j + 1) - P(j + 3)) <= kWindowSpread &&
               std::fabs(P(j) - P(j + 3)) <= kWindowSpread;
    }

    // A window that drifts must show a sung movement, a falling level or a pitch going both ways,
    // to count as the first steady stretch of a note rather than a slow glide.
    bool ShowsMovement(int j) const {
        bool levelDrops = false;
        bool pitchDrops = false;
        bool pitchRises = false;
        for (int i = j; i < j + kWindow - 1; ++i) {
            levelDrops = levelDrops || Level(i + 1) + kMovement < Level(i);
            pitchDrops = pitchDrops || P(i + 1) + kMovement < P(i);
            pitchRises = pitchRises || P(i + 1) - kMovement > P(i);
        }
        return levelDrops || (pitchDrops && pitchRises);
    }

    // The first stable window j with from <= j <= e - 3, or -1.
    int FindStableWindow(int from, int e, bool firstOfSpan) const {
        for (int j = from; j <= e - (kWindow - 1); ++j) {
            if (!IsStableWindow(j)) continue;
            if (firstOfSpan && std::fabs(P(j) - P(j + 3)) > kWindowDrift && !ShowsMovement(j)) {
                continue;
            }
            return j;
        }
        return -1;
    }

    // Extends the stable run from window j as far as its pitches stay near their running mean;
    // keeps the running sums in m_runSums for the means of the run's prefixes.
    int StableRunEnd(int j, int e) {
        m_runSums.assign(1, P(j));
        int t = j;
        for (int k = j + 1; k <= e; ++k) {
            if (std::fabs(P(k) - P(k - 1)) > kRunStep ||
                std::fabs(MeanOfRun(j, k - 1) - P(k)) > kRunDeviation) {
                break;
            }
            t = k;
            m_runSums.push_back(m_runSums.back() + P(k));
        }
        return t;
    }

    // Mean of p(j ... k) for a prefix of the run last measured from j.
    double MeanOfRun(int j, int k) const { return m_runSums[k - j] / (k - j + 1); }

    // Looks for later stable runs after t; cuts the span at the dip before the first that settles
    // on a note other than `note`, when the dip counts as a note transition.
    void SearchTransitions(int t, int& e, int note) {
        while (t + 1 <= e - (kWindow - 1)) {
            const int k = FindStableWindow(t + 1, e, false);
            if (k < 0) return;
            double sum = P(k);
            int u = k;
            for (int m = k + 1; m <= e; ++m) {
                const double withM = sum + P(m);
                if (std::fabs(P(m) - P(m - 1)) > kRunStep ||
                    std::fabs(withM / (m - k + 1) - P(m)) > kNextRunDeviation) {
                    break;
                }
                u = m;
                sum = withM;
            }
            const int d = QuietestFrame(t - 1, k + 1);
            if (e - d < kShortestCutSpan) return;
            if (DipCounts(d) && RoundHalfUp(sum / (u - k + 1)) != note) {
                e = d;
                m_records[d + 1].onsetMark = 1;
                return;
            }
            t = u;
        }
    }

    // The frame of lowest level in first ... last, the last one among equals.
    int QuietestFrame(int first, int last) const {
        int d = first;
        for (int i = first + 1; i <= last; ++i) {
            if (Level(i) <= Level(d)) d = i;
        }
        return d;
    }

    // In volume-and-note mode a dip only marks a transition when the level falls into it and the
    // level byte then climbs at least 15 steps out of it.
    bool DipCounts(int d) const {
        if (m_everyTransitionOnsets) return true;
        if (d < 1 || !(Level(d) < Level(d - 1))) return false;
        int r = d + 1;
        while (r + 1 < m_n && Level(r + 1) >= Level(r)) ++r;
        return m_records[r].levelByte >= m_records[d].levelByte + kAttackRise;
    }

    bool AllWithinOctave(int s, int e, int note) const {
        for (int k = s; k <= e; ++k) {
            if (std::fabs(note - P(k)) > kOctave) return false;
        }
        return true;
    }

    // Sum over s ... e of |n - p(k)| for every note n.
    void DistanceSums(int s, int e, double (&sums)[kNoteCount]) const {
        for (int n = 0; n < kNoteCount; ++n) {
            double sum = 0.0;
            for (int k = s; k <= e; ++k) sum += std::fabs(n - P(k));
            sums[n] = sum;
        }
    }

    // The note with the smallest sum of distances to p(s ... e), the lowest among equals.
    int BestInteger(int s, int e) const {
        double sums[kNoteCount];
        DistanceSums(s, e, sums);
        return static_cast<int>(std::min_element(sums, sums + kNoteCount) - sums);
    }

    // Makes every frame of the span lie within an octave of its note: tries the two notes of
    // smallest distance sum, else cuts the span where the distance to the note jumps most.
    int CheckOctave(int s, int& e, int note) {
        if (AllWithinOctave(s, e, note)) return note;
        double sums[kNoteCount];
        DistanceSums(s, e, sums);
        int best1 = 0;
        int best2 = 0;
        for (int n = 1; n < kNoteCount; ++n) {
            if (sums[n] < sums[best1]) {
                best1 = n;
            } else if (sums[n] < sums[best2]) {
                best2 = n;
            }
        }
        if (AllWithinOctave(s, e, best1)) return best1;
        if (AllWithinOctave(s, e, best2)) return best2;
        note = best1;
        // A single frame cannot be cut further; its bend is limited instead.
        while (e > s && !AllWithinOctave(s, e, note)) {
            const int cut = LargestDistanceJump(s, e, note);
            e = s + cut - 1;
            m_records[s + cut].onsetMark = 1;
            note = BestInteger(s, e);
        }
        return note;
    }

    // The first i >= 1 where |note - p(s + i)| changes most from i - 1.
    int LargestDistanceJump(int s, int e, int note) const {
        int best = 1;
        double largest = -1.0;
        for (int i = 1; i <= e - s; ++i) {
            const double jump =
                std::fabs(std::fabs(note - P(s + i)) - std::fabs(note - P(s + i - 1)));
            if (jump > largest) {
                largest = jump;
                best = i;
            }
        }
        return best;
    }

    void AssignSpan(int s, int e, int note) {
        for (int k = s; k <= e; ++k) SetFrameNote(m_records[k], note);
    }

    static int ClampNote(double note) {
        return static_cast<int>(std::clamp(note, 0.0, static_cast<double>(kNoteCount - 1)));
    }

    FrameRecord* m_records;
    int m_n;
    bool m_transitionOnsets;
    bool m_everyTransitionOnsets;
    std::vector<double> m_runSums;
};

}  // namespace

void SetFrameNote(FrameRecord& r, int note) {
    const double bend = kBendCentre + RoundHalfUp((r.midiPitch - note) * kBendUnitsPerSemitone);
    // Written so that a pitch that is not a number ends at the lowest bend, not past it.
    const int value = static_cast<int>(std::max(0.0, std::min(bend, kBendHighest)));
    r.midiNote = static_cast<std::uint8_t>(note);
    r.bendLsb = static_cast<std::uint8_t>(value % 128);
    r.bendMsb = static_cast<std::uint8_t>(value / 128);
}

void AssignNotes(const AnalysisContext& context) { NoteAssigner(context).Run(); }

}  // namespace pitchloom
