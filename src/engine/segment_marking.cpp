// Stand-in until this pass exists: the records keep what earlier passes wrote.
#include "engine/segment_marking.h"

namespace pitchloom {

void MarkSegments(const AnalysisContext& context) {
    (void)context;
}

}  // namespace pitchloom
