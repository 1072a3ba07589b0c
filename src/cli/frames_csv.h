// The frame records of a conversion as CSV: one row per frame, the record's fields in order
// (candidateScores as 16 columns), doubles in full precision, for study and regression checks.
#pragma once

#include <string>

#include "engine/conversion_engine.h"

namespace pitchloom::cli {

std::string FramesCsv(IConversionEngine& engine);

}  // namespace pitchloom::cli
