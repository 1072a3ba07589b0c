/*
 * Tests for the timing arithmetic, each feeding fixed numbers and comparing exact results.
 * ClockDifference subtracts across the 32-bit counter wrap. ProfileEstimate scales a saved total
 * by a frame ratio, and RebasedEstimate scales from the stages measured so far. LearnedBarWeights
 * turns measured stage times into shares of 110, and each function returns std::nullopt when its
 * input gives no usable ratio.
 */
#include "conversion/conversion_timing.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/multimedia_clock.h"

namespace pitchloom {
namespace {

// When later is below earlier, the counter is taken to have wrapped and the result is later +
// (0xFFFFFFFF - earlier), one less than modular subtraction: 4 after 0xFFFFFFFE gives 4 + 1 = 5,
// and 0 after 0xFFFFFFFF gives 0.
TEST(ClockDifference, WrapsOneMillisecondShortOfModular) {
    struct Case {
        std::uint32_t later;
        std::uint32_t earlier;
        std::uint32_t difference;
    };
    const Case cases[] = {
        {10, 5, 5},          {5, 5, 0}, {0xFFFFFFFFu, 0, 0xFFFFFFFFu},
        {4, 0xFFFFFFFEu, 5},  // 6 ms on the modular counter
        {0, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClockDifference(c.later, c.earlier), c.difference)
            << c.later << " - " << c.earlier;
    }
}

TEST(ProfileEstimate, ScalesTheSavedTotalByTheFrameRatio) {
    EXPECT_EQ(ProfileEstimate(110, 800.0 / 8), 11000u);
    EXPECT_EQ(ProfileEstimate(110, 7.0 / 8), 96u);              // 96.25 truncated
    // 0xFFFFFFFF x 2 does not fit in 32 bits, so the product is clamped rather than wrapped.
    EXPECT_EQ(ProfileEstimate(0xFFFFFFFFu, 2.0), 0xFFFFFFFFu);  // held at the clock's range
    EXPECT_EQ(ProfileEstimate(110, std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(RebasedEstimate, FollowsTheMeasuredStagesAndRefusesAZeroBase) {
    // The profile's stage 4 took 8500 ms at this frame count; this job took 17000.
    EXPECT_EQ(RebasedEstimate(110, 17000, 85, 100.0), 22000u);
    // Stages 4 and 5 together: 110 x 19000 / 105 = 19904.76...
    EXPECT_EQ(RebasedEstimate(110, 19000, 105, 100.0), 19904u);
    // A zero in either the third or the fourth argument refuses the estimate instead of dividing
    // by it.
    EXPECT_EQ(RebasedEstimate(110, 17000, 0, 100.0), std::nullopt);
    EXPECT_EQ(RebasedEstimate(110, 17000, 85, 0.0), std::nullopt);
}

// Each share is measured x 110 / total, rounded half up: in the first case the total is 1100, so
// 850 gives 85 and 30 gives 3.
TEST(LearnedBarWeights, SharesOfOneHundredTenRoundedHalfUp) {
    struct Case {
        StageTimes measured;
        BarWeights weights;
    };
    const Case cases[] = {
        {{0, 0, 10, 30, 850, 200, 10}, {0, 0, 1, 3, 85, 20, 1}},
        // 5 x 110 / 1100 = 0.5 rounds up; 1045 x 110 / 1100 = 104.5 rounds up; 50 -> 5.
        {{0, 0, 5, 0, 1045, 50, 0}, {0, 0, 1, 0, 105, 5, 0}},
        // 3 x 110 / 1000 = 0.33 rounds down.
        {{0, 0, 3, 0, 997, 0, 0}, {0, 0, 0, 0, 110, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LearnedBarWeights(c.measured), c.weights);
    }
    // All-zero times have no total to divide by, so there are no weights.
    EXPECT_EQ(LearnedBarWeights(StageTimes{}), std::nullopt);
}

}  // namespace
}  // namespace pitchloom
