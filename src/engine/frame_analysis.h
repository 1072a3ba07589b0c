// AnalyzeFrame: per-frame pitch analysis: levels, envelope phase, voicing and pitch of one frame.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void AnalyzeFrame(const AnalysisContext& context, int frame);

}  // namespace pitchloom
