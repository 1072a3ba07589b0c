// CorrectFramePitch: pitch repair, refinement and brightness of one frame.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void CorrectFramePitch(const AnalysisContext& context, int frame);

}  // namespace pitchloom
