#include "conversion/progress_display.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/engine_codes.h"

namespace pitchloom {

namespace {

// The final report carries 100 after a success and 0 after a failure; the middle splits them.
constexpr int kSuccessPercent = 50;

// Stage lamp shown for engine states 1 to 6.
constexpr int kLampOfState[kLastStage + 1] = {0, 1, 1, 1, 2, 3, 3};

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

StageAndBar StageAndBarFor(EngineState state, int percent, const BarWeights& barWeight) {
    if (state == EngineState::Idle) {
        return {percent >= kSuccessPercent ? 4 : 0,
                percent > kSuccessPercent ? kFullProgressBar : 0};
    }
    const int stage = StageNumber(state);
    if (stage < StageNumber(EngineState::Opening) || stage > kLastStage) {
        return {kStageUnchanged, 0};
    }
    // The shares of the stages before this one, then this stage's share of its percentage.
    std::int64_t bar = 0;
    for (int k = 1; k < stage; ++k) {
        bar += barWeight[k];
    }
    bar += static_cast<std::int64_t>(static_cast<double>(barWeight[stage]) * percent * 0.01);
    if (stage == kLastStage) {
        bar = std::min<std::int64_t>(bar, kFullProgressBar);
    }
    return {kLampOfState[stage], ClampToInt(bar)};
}

MinutesSeconds RemainingMinutesSeconds(std::uint32_t remainingMs) {
    constexpr std::uint64_t kHalfSecondMs = 500;
    const std::uint64_t t = remainingMs + kHalfSecondMs;
    return {static_cast<int>(t / 60000), static_cast<int>((t / 1000) % 60)};
}

std::string FormatRemainingTime(MinutesSeconds time) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", time.minutes, time.seconds);
    return text;
}

}  // namespace pitchloom
