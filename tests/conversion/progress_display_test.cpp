/*
 * Tests how an engine state and percent become a stage lamp and a bar position, and how remaining
 * milliseconds are formatted. The bar is the sum of the shares of the states before the current
 * one, plus the truncated share x percent of the current one, capped at kFullProgressBar. States 1
 * to 3 light lamp 1, state 4 lamp 2, and states 5 and 6 lamp 3. In the final report (state 0),
 * percent above 50 fills the bar.
 */
#include "conversion/progress_display.h"

#include <gtest/gtest.h>

namespace pitchloom {
namespace {

// Stage shares 1, 2, 3, 90, 20, 1: their sum, 117, is more than the bar holds.
constexpr BarWeights kOverfullWeights = {0, 1, 2, 3, 90, 20, 1};

TEST(StageAndBarFor, EachStateLightsItsLampAndFillsItsShare) {
    struct Case {
        int state;
        int percent;
        int stage;
        int bar;
    };
    const Case cases[] = {
        // The final report: success carries 100, failure 0; the middle decides.
        {0, 50, 4, 0},
        {0, 51, 4, kFullProgressBar},
        {0, 0, 0, 0},
        {0, 100, 4, kFullProgressBar},
        {1, 100, 1, 1},
        {2, 50, 1, 1 + 1},      // trunc(2 x 0.5)
        {3, 99, 1, 1 + 2 + 2},  // trunc(3 x 0.99)
        {4, 0, 2, 6},
        {4, 50, 2, 6 + 45},
        {5, 100, 3, 6 + 90 + 20},
        // 1 + 2 + 3 + 90 + 20 + 1 = 117, capped at the bar's end.
        {6, 100, 3, kFullProgressBar},
        {6, 0, 3, kFullProgressBar},  // 116 before the cap
        {7, 100, kStageUnchanged, 0},
        {-1, 100, kStageUnchanged, 0},
    };
    // For example, state 4 at 50% gives 1 + 2 + 3 + trunc(90 x 0.5) = 51.
    for (const Case& c : cases) {
        const StageAndBar shown =
            StageAndBarFor(static_cast<EngineState>(c.state), c.percent, kOverfullWeights);
        EXPECT_EQ(shown.stage, c.stage) << "state " << c.state << " at " << c.percent << "%";
        EXPECT_EQ(shown.bar, c.bar) << "state " << c.state << " at " << c.percent << "%";
    }
}

// With the default shares, state 6 at 100% lands on 1 + 1 + 3 + 85 + 20 + 1 = 111, which the cap
// leaves untouched, and state 4 at 100% on 1 + 1 + 3 + 85 = 90.
TEST(StageAndBarFor, DefaultSharesEndAtOneHundredEleven) {
    const BarWeights defaults = {0, 1, 1, 3, 85, 20, 1};
    EXPECT_EQ(StageAndBarFor(EngineState::Deciding, 100, defaults).bar, 111);
    EXPECT_EQ(StageAndBarFor(EngineState::Transforming, 100, defaults).bar, 90);
}

// 500 ms is added before whole seconds are taken, and minutes never roll into hours: 0xFFFFFFFF +
// 500 ms is 4294967 s, which is 71582 minutes and 47 seconds.
TEST(RemainingTime, RoundsToTheNearestSecondHalfUp) {
    struct Case {
        std::uint32_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00"},     {499, "0:00"},   {500, "0:01"},     {59499, "0:59"},
        {59500, "1:00"}, {11000, "0:11"}, {725000, "12:05"}, {0xFFFFFFFFu, "71582:47"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRemainingTime(RemainingMinutesSeconds(c.ms)), c.text) << c.ms;
    }
}

}  // namespace
}  // namespace pitchloom
