// AssignNotes: note numbers and pitch bends over all frames.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void AssignNotes(const AnalysisContext& context);

}  // namespace pitchloom
