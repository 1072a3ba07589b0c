#include "engine/note_cleaning.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/note_assignment.h"
#include "engine/pitch_math.h"

namespace pitchloom {

namespace {

// Levels are 20 * ln(amplitude): one decibel is 20 / (20 * log10(e)) = 2.3026 level units.
constexpr double kLevelUnitsPerDecibel = 2.302585092994046;

// Vibrato band of the running note: half the spread of its middle 80 % of pitches (so a few
// stray frames do not widen it), plus a margin for the slow drift of a held pitch. A sung
// vibrato swings up to about a semitone peak to peak; the band never shrinks below half a
// semitone (the rounding edge of a steady note) nor grows past the 0.9 semitone under which a
// real step of one semitone still stands out.
constexpr double kBandLowQuantile = 0.1;
constexpr double kBandHighQuantile = 0.9;
constexpr double kBandMargin = 0.2;     // semitones
constexpr double kNarrowestBand = 0.5;  // semitones either side of the note's centre
constexpr double kWidestBand = 0.9;     // semitones either side of the note's centre
constexpr double kOctave = 12.0;        // the furthest a frame's pitch may lie from its note

// A level dip: the quietest frame around the joint lies this far below the quieter of the two
// notes' held levels. Re-struck, tongued or re-bowed notes dip by more; the level swing of a
// vibrato, a bow or the beating of a chorus stays within it.
constexpr double kDipDecibels = 8.0;
// A voice or instrument settles into its note within about 120 ms of the onset, often with an
// overshoot and a dip on the way; a restart at the same pitch before then is part of the attack.
constexpr int kAttackFrames = 10;
constexpr int kDipReach = 3;    // frames either side of the joint searched for the dip
constexpr int kHeldFrames = 8;  // frames next to the joint whose loudest gives a held level

// The shortest note that is sung or played: about 70 ms (six frames of 11.6 ms). Anything shorter
// is a glide, a scoop, an articulation noise or a stray detection.
constexpr int kShortestNoteFrames = 6;

// A note change is heard at the changeover, where the old note fades and the new one sets in,
// while the pitch of a frame, read from a window of 8192 samples (186 ms) around it, follows up to
// half a window later. So a note that follows another straight on starts at the quietest frame of
// the last half window before its pitch change, when that frame lies this far below the loudest
// frame before it in the window (a legato change without a dip keeps its start).
constexpr int kPitchLagFrames = 8;
constexpr double kChangeoverDipDecibels = 3.0;

// The end of a note: the last frame no more than this far below the note's held level (the level
// most of the note holds, its 75th percentile), and voiced. A release falls steadily past it;
// reverberation trails far below it.
constexpr double kReleaseDecibels = 6.0;
constexpr double kHeldLevelQuantile = 0.75;
// A note that runs straight into the next one keeps its end unless the sound falls away for at
// least this long (about 46 ms, a break one hears as a gap); a shorter sag is the changeover.
constexpr int kAudibleGapFrames = 4;

struct Note {
    int start;  // first frame
    int end;    // last frame
};

// The q-quantile (0 ... 1) of values, by the nearest rank at or below it; a value that is not a
// number takes no part (it has no place in the order), and none at all gives 0.
double Quantile(std::vector<double> values, double q) {
    std::erase_if(values, [](double v) { return std::isnan(v); });
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

class NoteCleaner {
  public:
    NoteCleaner(FrameRecord* records, int frameCount) : m_records(records), m_n(frameCount) {}

    void Run() {
        std::vector<Note> notes = FindNotes();
        notes = MergeSplits(notes);
        notes = FoldFragments(notes);
        for (std::size_t i = 1; i < notes.size(); ++i) {
            if (Touch(notes[i - 1], notes[i])) StartAtChangeover(notes[i - 1], notes[i]);
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const bool runsOn = i + 1 < notes.size() && Touch(notes[i], notes[i + 1]);
            EndWhereSoundEnds(notes[i], runsOn);
        }
        notes = DropShortNotes(notes);
        Write(notes);
    }

  private:
    const FrameRecord& R(int k) const { return m_records[k]; }
    double P(int k) const { return m_records[k].midiPitch; }
    double Level(int k) const { return m_records[k].level; }

    std::vector<Note> FindNotes() const {
        std::vector<Note> notes;
        for (int k = 0; k < m_n; ++k) {
            if (!R(k).IsSounding()) continue;
            if (k == 0 || !R(k - 1).IsSounding() || R(k).onsetMark == 1) {
                notes.push_back({k, k});
            } else {
                notes.back().end = k;
            }
        }
        return notes;
    }

    std::vector<double> Pitches(const Note& note) const {
        std::vector<double> pitches;
        for (int k = note.start; k <= note.end; ++k) pitches.push_back(P(k));
        return pitches;
    }

    std::vector<double> Levels(int first, int last) const {
        std::vector<double> levels;
        for (int k = std::max(first, 0); k <= std::min(last, m_n - 1); ++k) {
            levels.push_back(Level(k));
        }
        return levels;
    }

    // The pitch a note holds: the median of its frames.
    double CentrePitch(const Note& note) const { return Quantile(Pitches(note), 0.5); }

    double BandHalfWidth(const Note& note) const {
        const std::vector<double> pitches = Pitches(note);
        const double spread =
            Quantile(pitches, kBandHighQuantile) - Quantile(pitches, kBandLowQuantile);
        return std::clamp(spread / 2.0 + kBandMargin, kNarrowestBand, kWidestBand);
    }

    int NoteNumber(const Note& note) const {
        return static_cast<int>(std::clamp(RoundHalfUp(CentrePitch(note)), 0.0, 127.0));
    }

    bool AllWithinOctave(const Note& note, int number) const {
        for (int k = note.start; k <= note.end; ++k) {
            if (std::fabs(number - P(k)) > kOctave) return false;
        }
        return true;
    }

    static int Length(const Note& note) { return note.end - note.start + 1; }

    static bool Touch(const Note& first, const Note& second) {
        return second.start == first.end + 1;
    }

    // Whether the level sinks at the joint before `second` well below both notes' held levels.
    bool DipBetween(const Note& first, const Note& second) const {
        const int joint = second.start;
        const std::vector<double> before =
            Levels(std::max(first.start, joint - kHeldFrames), joint - 1);
        const std::vector<double> after =
            Levels(joint, std::min(second.end, joint + kHeldFrames - 1));
        const std::vector<double> around = Levels(joint - kDipReach, joint + kDipReach);
        const double held = std::min(*std::max_element(before.begin(), before.end()),
                                     *std::max_element(after.begin(), after.end()));
        const double quietest = *std::min_element(around.begin(), around.end());
        return held - quietest > kDipDecibels * kLevelUnitsPerDecibel;
    }

    bool IsSplit(const Note& running, const Note& next) const {
        if (!Touch(running, next)) return false;
        if (Length(running) >= kAttackFrames && DipBetween(running, next)) return false;
        if (std::fabs(CentrePitch(next) - CentrePitch(running)) > BandHalfWidth(running)) {
            return false;
        }
        const Note merged{running.start, next.end};
        return AllWithinOctave(merged, NoteNumber(merged));
    }

    std::vector<Note> MergeSplits(const std::vector<Note>& notes) const {
        std::vector<Note> merged;
        for (const Note& note : notes) {
            if (!merged.empty() && IsSplit(merged.back(), note)) {
                merged.back().end = note.end;
            } else {
                merged.push_back(note);
            }
        }
        return merged;
    }

    // A fragment shorter than a note joins the note it touches, the nearer in pitch when it
    // touches two; a lone fragment stays for DropShortNotes.
    std::vector<Note> FoldFragments(std::vector<Note> notes) const {
        for (std::size_t i = 0; i < notes.size();) {
            const Note fragment = notes[i];
            const bool joinsBefore = i > 0 && Touch(notes[i - 1], fragment);
            const bool joinsAfter = i + 1 < notes.size() && Touch(fragment, notes[i + 1]);
            if (Length(fragment) >= kShortestNoteFrames || (!joinsBefore && !joinsAfter)) {
                ++i;
                continue;
            }
            bool intoBefore = joinsBefore;
            if (joinsBefore && joinsAfter) {
                const double centre = CentrePitch(fragment);
                intoBefore = std::fabs(CentrePitch(notes[i - 1]) - centre) <=
                             std::fabs(CentrePitch(notes[i + 1]) - centre);
            }
            const Note& into = intoBefore ? notes[i - 1] : notes[i + 1];
            const Note merged{std::min(into.start, fragment.start),
                              std::max(into.end, fragment.end)};
            if (!AllWithinOctave(merged, NoteNumber(merged))) {
                ++i;
                continue;
            }
            if (intoBefore) {
                notes[i - 1] = merged;
            } else {
                notes[i + 1] = merged;
            }
            notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return notes;
    }

    void StartAtChangeover(Note& before, Note& after) const {
        const int first =
            std::max(before.start + kShortestNoteFrames, after.start - kPitchLagFrames);
        if (first >= after.start || NoteNumber(before) == NoteNumber(after)) return;
        int trough = first;
        double loudest = Level(first);
        for (int k = first + 1; k <= after.start; ++k) {
            if (Level(k) < Level(trough)) trough = k;
        }
        for (int k = first; k < trough; ++k) loudest = std::max(loudest, Level(k));
        if (loudest - Level(trough) <= kChangeoverDipDecibels * kLevelUnitsPerDecibel) return;
        // The frames that change hands keep their pitch through the bend, so they must lie within
        // its range of the new note.
        if (!AllWithinOctave({trough, after.start - 1}, NoteNumber(after))) return;
        before.end = trough - 1;
        after.start = trough;
    }

    void EndWhereSoundEnds(Note& note, bool runsOn) const {
        const double held = Quantile(Levels(note.start, note.end), kHeldLevelQuantile);
        const double floor = held - kReleaseDecibels * kLevelUnitsPerDecibel;
        int end = note.end;
        while (end > note.start && (Level(end) < floor || R(end).voiced == 0)) --end;
        if (!runsOn || note.end - end >= kAudibleGapFrames) note.end = end;
    }

    static std::vector<Note> DropShortNotes(const std::vector<Note>& notes) {
        std::vector<Note> kept;
        for (const Note& note : notes) {
            if (Length(note) >= kShortestNoteFrames) kept.push_back(note);
        }
        return kept;
    }

    // Lays the kept notes into the records with their numbers, onset marks and bends, and silences
    // every sounding frame outside them.
    void Write(const std::vector<Note>& notes) {
        std::vector<int> numbers;
        for (const Note& note : notes) numbers.push_back(NoteNumber(note));
        std::size_t next = 0;
        for (int k = 0; k < m_n; ++k) {
            FrameRecord& r = m_records[k];
            while (next < notes.size() && notes[next].end < k) ++next;
            if (next == notes.size() || k < notes[next].start) {
                if (r.IsSounding()) Silence(r);
                continue;
            }
            r.onsetMark = k == notes[next].start ? 1 : 0;
            SetFrameNote(r, numbers[next]);
        }
    }

    static void Silence(FrameRecord& r) {
        r.phase = static_cast<std::uint8_t>(EnvelopePhase::None);
        r.onsetMark = 0;
        r.midiPitch = 0.0;
        SetFrameNote(r, 0);
    }

    FrameRecord* m_records;
    int m_n;
};

}  // namespace

void CleanNotes(FrameRecord* records, int frameCount) {
    if (records == nullptr || frameCount <= 0) return;
    NoteCleaner(records, frameCount).Run();
}

}  // namespace pitchloom
