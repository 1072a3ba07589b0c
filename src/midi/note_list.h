// The notes of a completed run as the MIDI file carries them: where each starts and ends, its
// note number, how far the sung pitch strayed from it on average and how loud it was.
//
// A note starts on a sounding frame after silence, or on a sounding frame with an onset mark, and
// ends on the next frame that is silent or starts another note (or with the last frame): the
// MIDI file builder's note-on and note-off places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/conversion_engine.h"

namespace pitchloom {

// The velocity of every note-on the builder writes.
inline constexpr std::uint8_t kNoteOnVelocity = 127;

struct FoundNote {
    int firstFrame = 0;
    int endFrame = 0;  // one past the last frame
    int note = 0;      // MIDI note number
    // Mean of the frames' pitch bend in cents (a bend range of 12 semitones): how far the sung
    // pitch lay from the note.
    double meanCents = 0.0;
    double meanLevel = 0.0;  // mean of the frames' volume-controller values, 1-127
};

// Every note of the engine's last run, in order.
std::vector<FoundNote> FindNotes(IConversionEngine& engine);

// Seconds from the start of the recording to the start of `frame`.
double FrameSeconds(int frame);

// "C4" for 60, "F#5" for 78.
std::string NoteName(int note);

}  // namespace pitchloom
