// ComputeBrightness: the brightness controller value of a sounding frame, from its 512-point
// spectrum and its refined pitchHz.
//
// Counts how many harmonic bands below a cut-off reach halfway between the spectrum's peak and
// its mean, and how many bands spaced by the strongest bin do so in a row; each count gives up to
// 64. The cut-off comes down from bin 256 to bin 32 as the brightness gain (brightnessIndex 1 ...
// 16) goes up, so fewer bands need to be strong for a bright value. A fundamental or strongest bin
// at or above the cut-off, or a full score of 128, gives 121. Writes brightness.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

void ComputeBrightness(const AnalysisContext& context, int frame);
// The value ComputeBrightness writes when the frame's pitchHz is pitchHz, without writing it; -1
// when the 512-point spectrum cannot be read (the brightness stays as it is).
int BrightnessOf(const AnalysisContext& context, int frame, double pitchHz);

}  // namespace pitchloom
