// CorrectFramePitch: pitch repair, refinement and brightness of one frame.
//
// Called for every frame in increasing order after MarkSegments. For a sounding frame it
//  1. repairs an unreliable fundamental (bestScore below 7) by borrowing the pitchHz of a reliable
//     neighbour in the same voiced segment, unless the frame agrees with its neighbours;
//  2. refines the fundamental on the 512-, 2048- or 8192-point spectrum by its height and stores
//     it in pitchHz (with refinedPitch and pitchSpread);
//  3. computes its brightness.
// When the repair settles on the frame's own pitch, steps 2 and 3 take the refinement and the
// brightness that AnalyzeFrame kept for that pitch, which are the same bits, instead of reading
// the frame's spectra again.
// Frames before the current one already carry refined pitches, frames after it not yet. The
// segment bounds are kept in the context between calls, so one context must serve the whole
// stage. Silent frames are left untouched.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void CorrectFramePitch(const AnalysisContext& context, int frame);

}  // namespace pitchloom
