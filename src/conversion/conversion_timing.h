// ConversionTiming: the clock readings and durations behind the remaining-time estimate, and the
// arithmetic that turns a saved timing profile into an estimate and a complete job's stage times
// into progress-bar shares.
//
// All times are milliseconds of the multimedia clock. Arrays are indexed by engine stage number
// (1 Opening ... 6 Deciding); the timed stages are 2 to 6, stage 1 only has a bar share. The
// products and quotients are taken in double precision from the unsigned 32-bit values, as the
// profile was learned; where a divisor is zero the result is "none" and the caller keeps what it
// had.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/engine_codes.h"

namespace pitchloom {

inline constexpr int kFirstTimedStage = StageNumber(EngineState::Reading);
inline constexpr int kLastStage = StageNumber(EngineState::Deciding);
// Share of the progress bar given to the timed stages together.
inline constexpr int kTimedBarShare = 110;

using StageTimes = std::array<std::uint32_t, kLastStage + 1>;  // [2..6] used
using BarWeights = std::array<std::int32_t, kLastStage + 1>;   // [1..6] used

struct ConversionTiming {
    std::uint32_t stageStart = 0;    // when the current stage began
    std::uint32_t stageEnd = 0;      // when the last stage ended
    std::uint32_t stageElapsed = 0;  // net duration of the last ended stage
    BarWeights barWeight{};          // bar share of stages 1-6; barWeight[1] is always 1
    std::uint32_t frameCount = 0;    // the job's frame count, asked when stage 2 begins
    std::uint32_t refFrames = 0;     // frame count of the job the saved times were measured on
    double frameRatio = 0.0;         // frameCount / refFrames
    std::uint32_t estimate = 0;      // estimated net duration of the whole job
    std::uint32_t jobStart = 0;      // when stage 2 began
    std::uint32_t netElapsed = 0;    // time since jobStart less all pause time
    std::uint32_t remaining = 0;     // the remaining time shown
    std::uint32_t measuredTotal = 0;
    StageTimes measured{};  // net duration of stages 2-6 of the current job
    std::uint32_t savedTotal = 0;
    StageTimes saved{};            // the profile's stage times, read when stage 2 begins
    std::uint32_t stagePause = 0;  // pause time since the current stage began
    std::uint32_t pauseStart = 0;  // when the last pause began
    StageTimes stagePaused{};      // pause time of each ended stage

    bool operator==(const ConversionTiming&) const = default;
};

// The estimate from the saved profile: savedTotal x frameRatio, truncated.
std::optional<std::uint32_t> ProfileEstimate(std::uint32_t savedTotal, double frameRatio);

// The estimate re-based on measured stages: (savedTotal x measuredSum x frameRatio) /
// (savedSum x frameRatio), truncated, where the sums cover the same stages (4, or 4 and 5).
// None when savedSum x frameRatio is zero.
std::optional<std::uint32_t> RebasedEstimate(std::uint32_t savedTotal, std::uint32_t measuredSum,
                                             std::uint32_t savedSum, double frameRatio);

// Bar shares of stages 2-6 learned from their measured times: measured[k] x 110 / total, rounded
// half up. None when the total is zero. Entries 0 and 1 are left 0.
std::optional<BarWeights> LearnedBarWeights(const StageTimes& measured);

// The bar shares a new installation starts with: 1 for stage 1 and the stored defaults of stages
// 2-6 (1, 3, 85, 20, 1).
BarWeights DefaultBarWeights();

// The sum of stages 2-6 modulo 2^32.
std::uint32_t SumOfTimedStages(const StageTimes& times);

}  // namespace pitchloom
