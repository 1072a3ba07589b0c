/*
 * Computes millisecond estimates from a saved profile and learns progress-bar shares from measured
 * stage times. The arithmetic is done in doubles and then brought back into the clock's range or
 * the int range. A result that cannot be computed is an empty optional, so callers keep their
 * previous value.
 */
#include "conversion/conversion_timing.h"

#include <cmath>
#include <limits>

#include "job/settings_keys.h"

namespace pitchloom {

namespace {

// Truncates toward zero into the clock's range; none for a value that is not a number.
std::optional<std::uint32_t> TruncateToMilliseconds(double value) {
    // NaN has no result. Values at or above the maximum saturate, and values at or below zero
    // become 0.
    if (std::isnan(value)) {
        return std::nullopt;
    }
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    if (value >= kMax) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return value <= 0.0 ? 0u : static_cast<std::uint32_t>(value);
}

// Rounds half up, then saturates to the int range.
std::int32_t RoundHalfUpToInt(double value) {
    // Rounds half up: 2.5 gives 3 and 2.49 gives 2.
    double whole = std::trunc(value);
    if (value - whole >= 0.5) {
        whole += 1.0;
    }
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    return whole >= kMax ? std::numeric_limits<std::int32_t>::max()
                         : static_cast<std::int32_t>(whole);
}

}  // namespace

std::optional<std::uint32_t> ProfileEstimate(std::uint32_t savedTotal, double frameRatio) {
    // An infinite ratio, which comes from a reference of zero frames, has no estimate.
    if (!std::isfinite(frameRatio)) {
        return std::nullopt;
    }
    return TruncateToMilliseconds(static_cast<double>(savedTotal) * frameRatio);
}

std::optional<std::uint32_t> RebasedEstimate(std::uint32_t savedTotal, std::uint32_t measuredSum,
                                             std::uint32_t savedSum, double frameRatio) {
    const double denominator = static_cast<double>(savedSum) * frameRatio;
    // A zero saved sum or a zero ratio would divide by zero.
    if (denominator == 0.0 || !std::isfinite(denominator)) {
        return std::nullopt;
    }
    const double numerator =
        static_cast<double>(savedTotal) * static_cast<double>(measuredSum) * frameRatio;
    return TruncateToMilliseconds(numerator / denominator);
}

std::optional<BarWeights> LearnedBarWeights(const StageTimes& measured) {
    const std::uint32_t total = SumOfTimedStages(measured);
    if (total == 0) {
        return std::nullopt;
    }
    BarWeights weights{};
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        // Each stage's share is its part of the measured total, scaled to kTimedBarShare and
        // rounded on its own. Because each share is rounded separately, the shares need not add up
        // exactly to kTimedBarShare.
        weights[k] = RoundHalfUpToInt(static_cast<double>(measured[k]) * kTimedBarShare /
                                      static_cast<double>(total));
    }
    return weights;
}

BarWeights DefaultBarWeights() {
    BarWeights weights{};
    // Opening is fixed at 1; stages below the timed range other than Opening stay at 0.
    weights[StageNumber(EngineState::Opening)] = 1;
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        weights[k] = settings::kBarWeight[k - kFirstTimedStage].fallback;
    }
    return weights;
}

std::uint32_t SumOfTimedStages(const StageTimes& times) {
    std::uint32_t sum = 0;
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        sum += times[k];
    }
    return sum;
}

}  // namespace pitchloom
