// Rounding, truncation and the natural cubic spline.
#include "engine/pitch_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pitchloom {
namespace {

TEST(PitchMathTest, RoundHalfUpRoundsHalvesUpwardOnBothSides) {
    const struct {
        double x;
        double expected;
    } cases[] = {{2.5, 3.0}, {2.4999, 2.0}, {-2.5, -2.0}, {-2.5001, -3.0}, {-0.5, 0.0}, {7.0, 7.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
    }
}

TEST(PitchMathTest, IntegerPartTruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(IntegerPart(3.99), 3);
    EXPECT_EQ(IntegerPart(-3.99), -3);
    EXPECT_EQ(IntegerPart(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(IntegerPart(-std::numeric_limits<double>::infinity()),
              std::numeric_limits<int>::min());
    EXPECT_EQ(IntegerPart(std::nan("")), 0);
}

TEST(PitchMathTest, SplineReproducesKnotsAndLines) {
    const double line[] = {1.0, 3.0, 5.0, 7.0, 9.0};
    std::vector<double> out(64 * 4 + 1, -99.0);
    SplineUpsample(line, 5, out.data());
    for (int g = 0; g < 64 * 4; ++g) {
        EXPECT_NEAR(out[g], 1.0 + 2.0 * g / 64.0, 1e-12) << g;
    }
    EXPECT_EQ(out[64 * 4], -99.0) << "writes exactly 64 (n - 1) samples";
}

TEST(PitchMathTest, SplineThroughThreePointsHasTheNaturalCurvature) {
    // Through (0, 0), (1, 1), (2, 0) with zero end curvature the middle second derivative is -3,
    // so halfway between the first two knots the curve stands (1/8 - 1/2) (-3) / 6 = 3/16 above
    // the chord's 1/2.
    const double y[] = {0.0, 1.0, 0.0};
    std::vector<double> out(128);
    SplineUpsample(y, 3, out.data());
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[64], 1.0);
    EXPECT_DOUBLE_EQ(out[32], 0.6875);
    EXPECT_DOUBLE_EQ(out[96], 0.6875);
    EXPECT_DOUBLE_EQ(out[16], 0.25 * 1.0 + (0.25 * 0.25 * 0.25 - 0.25) * -3.0 / 6.0);
}

TEST(PitchMathTest, SplineRejectsTooManyPoints) {
    const std::vector<double> y(12, 1.0);
    std::vector<double> out(64 * 11, -99.0);
    SplineUpsample(y.data(), 12, out.data());
    EXPECT_EQ(out[0], -99.0);
}

}  // namespace
}  // namespace pitchloom
