// MarkSegments: voiced segments and note onsets over all frames.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void MarkSegments(const AnalysisContext& context);

}  // namespace pitchloom
