/*
 * Groups the engine's frame records into notes in one pass. Each run of sounding frames becomes an
 * OpenNote, which sums each frame's bend in cents and its level. The run is closed into a
 * FoundNote when a silent frame comes, when a frame carries onset mark 1, or when the frames run
 * out. Bend and level bytes are clamped to 0x7F, as MIDI data bytes are.
 */
#include "midi/note_list.h"

#include <algorithm>

#include "engine/signal_layout.h"

namespace pitchloom {

namespace {

constexpr int kBendCentre = 8192;
constexpr double kCentsPerBendUnit = 1200.0 / kBendCentre;  // 12 semitones over half the range
constexpr std::uint8_t kDataByteMax = 0x7F;

// A record's byte as a MIDI data byte, the way the builder writes it.
int DataByte(std::uint8_t value) { return std::min(value, kDataByteMax); }

double BendCents(const FrameRecord& record) {
    // For example, MSB 0x40 and LSB 0 give 8192, which is 0 cents.
    const int bend = DataByte(record.bendMsb) << 7 | DataByte(record.bendLsb);
    return (bend - kBendCentre) * kCentsPerBendUnit;
}

// The sums of a note's frames while it sounds.
struct OpenNote {
    FoundNote note;
    double cents = 0.0;
    double level = 0.0;

    OpenNote(int firstFrame, const FrameRecord& record) {
        note.firstFrame = firstFrame;
        note.note = DataByte(record.midiNote);
    }
    void Add(const FrameRecord& record) {
        cents += BendCents(record);
        level += DataByte(record.levelByte);
    }
    FoundNote Close(int endFrame) const {
        FoundNote closed = note;
        closed.endFrame = endFrame;
        // Never zero: a note opens on a frame, and it closes only at a later frame or at
        // frameCount.
        const double frames = endFrame - note.firstFrame;
        closed.meanCents = cents / frames;
        closed.meanLevel = level / frames;
        return closed;
    }
};

}  // namespace

std::vector<FoundNote> FindNotes(IConversionEngine& engine) {
    std::vector<FoundNote> notes;
    const int frameCount = std::max(engine.GetFrameCount(), 0);
    // Holds at most one note.
    std::vector<OpenNote> open;  // the sounding note, if any
    for (int f = 0; f < frameCount; ++f) {
        const FrameRecord* record = engine.GetFrameRecord(f);
        const bool sounding = record != nullptr && record->IsSounding();
        // A frame with an onset mark closes the current note, and the lines below open a new note
        // on that same frame.
        if (!open.empty() && (!sounding || record->onsetMark == 1)) {
            notes.push_back(open.back().Close(f));
            open.clear();
        }
        if (!sounding) continue;
        if (open.empty()) open.emplace_back(f, *record);
        open.back().Add(*record);
    }
    if (!open.empty()) notes.push_back(open.back().Close(frameCount));
    return notes;
}

double FrameSeconds(int frame) {
    return static_cast<double>(frame) * layout::kHop / layout::kSampleRate;
}

std::string NoteName(int note) {
    static constexpr const char* kNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
    constexpr int kOctave = 12;
    // For 60: 60 % 12 = 0 gives "C", and 60 / 12 - 1 gives 4, so the result is "C4".
    return kNames[note % kOctave] + std::to_string(note / kOctave - 1);
}

}  // namespace pitchloom
