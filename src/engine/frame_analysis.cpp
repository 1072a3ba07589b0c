// Stand-in until this pass exists: the records keep what earlier passes wrote.
#include "engine/frame_analysis.h"

namespace pitchloom {

void AnalyzeFrame(const AnalysisContext& context, int frame) {
    (void)context; (void)frame;
}

}  // namespace pitchloom
