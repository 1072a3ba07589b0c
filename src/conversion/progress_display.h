// What the main view shows of a running conversion: the stage indicator and the progress bar for
// an engine report, and the remaining time as minutes and seconds.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/conversion_timing.h"
#include "engine/engine_codes.h"

namespace pitchloom {

// The progress bar is 112 units of 2 pixels.
inline constexpr int kFullProgressBar = 112;
// The stage indicator's lamps: 0 (the activity icon alone) to 4.
inline constexpr int kStageUnchanged = -1;

struct StageAndBar {
    int stage;  // the stage to show, or kStageUnchanged
    int bar;    // the progress-bar value
};

// The stage indicator and bar value for a report of engine state `state` at `percent` percent.
// The final report (state Idle) shows a full bar and the last lamp after a success and an empty
// indicator after a failure; stage 6 caps the bar at its full width.
StageAndBar StageAndBarFor(EngineState state, int percent, const BarWeights& barWeight);

struct MinutesSeconds {
    int minutes;
    int seconds;
    bool operator==(const MinutesSeconds&) const = default;
};

// The remaining time rounded to the nearest second (half a second up).
MinutesSeconds RemainingMinutesSeconds(std::uint32_t remainingMs);

// "%d:%02d": "0:59", "1:00", "12:05".
std::string FormatRemainingTime(MinutesSeconds time);

}  // namespace pitchloom
