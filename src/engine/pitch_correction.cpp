// Stand-in until this pass exists: the records keep what earlier passes wrote.
#include "engine/pitch_correction.h"

namespace pitchloom {

void CorrectFramePitch(const AnalysisContext& context, int frame) {
    (void)context; (void)frame;
}

}  // namespace pitchloom
