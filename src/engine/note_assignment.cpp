// Stand-in until this pass exists: the records keep what earlier passes wrote.
#include "engine/note_assignment.h"

namespace pitchloom {

void AssignNotes(const AnalysisContext& context) {
    (void)context;
}

}  // namespace pitchloom
