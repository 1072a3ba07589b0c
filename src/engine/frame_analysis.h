// AnalyzeFrame: the per-frame pitch analysis. For frame f it fills the frame's record: the
// strongest spectral peaks, levels and level bytes, an envelope phase, three spectral noise floors,
// the voicing decision with its reason, and the fundamental in Hz from FindFundamental. For a frame
// with a fundamental it also keeps the refinement of that pitch and its brightness (ownRefinement),
// for CorrectFramePitch.
//
// Frames must be analysed in increasing order from 0: the analysis reads earlier records as final
// and may revise the phases of earlier frames and the level of frame f - 1; it never writes a
// record after f. It carries noise-floor rings and release references in the process-wide
// AnalysisState, from frame to frame and from one file to the next.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

// Precondition: the records are zero-filled from f on, the analyser holds every frame, and frames
// 0 ... f - 1 have been analysed. A frame whose spectra or samples cannot be read stays silent.
void AnalyzeFrame(const AnalysisContext& context, int frame);

}  // namespace pitchloom
