// AssignNotes: note numbers and pitch bends over all frames.
//
// Runs once after the pitch correction. Every sounding frame gets the fractional MIDI pitch of its
// pitchHz (midiPitch), the note number of its note (midiNote) and a 14-bit pitch bend (bendLsb,
// bendMsb) carrying the rest of its pitch, 8192/12 units per semitone around 8192. A span, a run
// of sounding frames up to the next silent frame or onset mark, becomes one note: its number comes
// from the span's first stable run of pitches. In the transition onset modes the span is cut where
// the pitch settles on another note (at the quietest frame between the two stable runs); in every
// mode it is cut where pitches stray more than an octave from the note. A cut sets onsetMark on the
// first frame of the new span. Silent frames get note 0, pitch 0 and the centre bend.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void AssignNotes(const AnalysisContext& context);

// Gives one frame the note number `note` and the bend that carries the rest of its midiPitch:
// 8192 + RoundHalfUp((midiPitch - note) * 8192 / 12), limited to 0 ... 16383.
void SetFrameNote(FrameRecord& record, int note);

}  // namespace pitchloom
