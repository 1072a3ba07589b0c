// MarkSegments: voiced segments and note onsets over all frames.
//
// Runs once after every frame has been analysed. It settles each frame's bestScore (the best of
// its candidate scores) and turns weakly scored Sustain frames into WeakSustain; silences voiced
// runs shorter than four frames (TooShort), frames that turn voiced without being louder and
// spectrally stronger than the unvoiced frame before them (NotLouder) and the trailing frames no
// segment reaches; and marks the first frame of every segment with onsetMark 1, starting a new
// segment inside a sounding run wherever the volume rises steeply again.
//
// Afterwards every sounding frame lies in a run of sounding frames that begins with an onset mark,
// which the pitch correction relies on. Reads phase, voiced, levelByte, peak512 and
// candidateScores; writes bestScore, phase, rejectReason and onsetMark.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void MarkSegments(const AnalysisContext& context);

}  // namespace pitchloom
