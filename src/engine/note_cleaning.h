// CleanNotes: an optional pass after the note assignment that makes the notes read as a player
// would write them.
//
// It works on the frame records alone, after AssignNotes has set every sounding frame's
// midiPitch, midiNote, bend and onset marks, and it rewrites only the fields the MIDI file is made
// of: phase (a frame it silences becomes None), onsetMark, midiNote and the bend bytes. A note is a
// run of sounding frames that starts after a silent frame or at an onset mark. The pass
// - merges a note into the one before it when they touch, its pitch stays within the running
//   note's vibrato band and the level shows no dip between them (a split, not a new note);
// - folds a fragment too short to be a note into the note it touches (a glide or a scoop);
// - starts a note that follows another straight on at the level dip of the changeover, which the
//   frames' pitch trails by up to half its analysis window;
// - ends each note where the level falls away from the note's held level or the frames stop being
//   voiced (the release and any room sound after it are not the note);
// - drops a note too short to be sung or played that stands alone between silences.
// Every note it keeps gets the note number of its held pitch and bends recomputed against it, so
// note + bend still gives each frame's pitch.
#pragma once

#include "engine/frame_record.h"

namespace pitchloom {

void CleanNotes(FrameRecord* records, int frameCount);

}  // namespace pitchloom
