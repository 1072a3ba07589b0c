// Rounding, truncation and the natural cubic spline.
#include "engine/pitch_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace pitchloom {
namespace {

// Ties go toward positive infinity on both signs, so -2.5 gives -2.0 and -0.5 gives 0.0. EXPECT_EQ
// treats -0.0 and 0.0 as equal, so the sign of a zero result is not checked.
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
    // Values beyond the int range, including infinities, clamp to the int limits, and NaN maps to
    // 0.
    EXPECT_EQ(IntegerPart(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(IntegerPart(-std::numeric_limits<double>::infinity()),
              std::numeric_limits<int>::min());
    EXPECT_EQ(IntegerPart(std::nan("")), 0);
}

TEST(PitchMathTest, SplineReproducesKnotsAndLines) {
    const double line[] = {1.0, 3.0, 5.0, 7.0, 9.0};
    // One slot past the 64 (n - 1) written samples holds the sentinel, which shows the final knot
    // itself is never written.
    std::vector<double> out(64 * 4 + 1, -99.0);
    SplineUpsample(line, 5, out.data());
    for (int g = 0; g < 64 * 4; ++g) {
        // A straight line has zero second derivative at every knot, so the spline equals linear
        // interpolation. Sample g sits at x = g / 64 and has the value 1 + 2 g / 64.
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
    // Sample 32 is x = 0.5, and 0.5 + 3/16 = 0.6875. Sample 96 mirrors it by symmetry.
    EXPECT_DOUBLE_EQ(out[32], 0.6875);
    EXPECT_DOUBLE_EQ(out[96], 0.6875);
    // At x = 0.25, b = 0.25 and a = 0.75. The end curvature at knot 0 is zero, so only the b term
    // adds to the chord.
    EXPECT_DOUBLE_EQ(out[16], 0.25 * 1.0 + (0.25 * 0.25 * 0.25 - 0.25) * -3.0 / 6.0);
}

TEST(PitchMathTest, SplineRejectsTooManyPoints) {
    const std::vector<double> y(12, 1.0);
    std::vector<double> out(64 * 11, -99.0);
    // Twelve points exceed the eleven the spline handles, so the call leaves the output alone.
    SplineUpsample(y.data(), 12, out.data());
    EXPECT_EQ(out[0], -99.0);
}

// The spline as first written: each point's t, a and b worked out from its own index.
void SplineUpsamplePointByPoint(const double* y, int n, double* out) {
    // Eleven entries cover the largest point count. The first entry stays 0, which gives the
    // natural end condition.
    double second[11] = {};
    double sweep[11] = {};
    // This is the forward sweep of the tridiagonal system for unit-spaced knots, with each
    // neighbour weighted 0.5. The loop below back-substitutes from the zero curvature at the last
    // knot.
    for (int i = 1; i < n - 1; ++i) {
        const double p = 0.5 * second[i - 1] + 2.0;
        second[i] = (0.5 - 1.0) / p;
        const double slopeChange = (y[i + 1] - y[i]) - (y[i] - y[i - 1]);
        sweep[i] = (6.0 * slopeChange / 2.0 - 0.5 * sweep[i - 1]) / p;
    }
    second[n - 1] = 0.0;
    for (int k = n - 2; k >= 0; --k) second[k] = second[k] * second[k + 1] + sweep[k];
    for (int low = 0; low < n - 1; ++low) {
        const int high = low + 1;
        for (int s = 0; s < 64; ++s) {
            // The position is rebuilt from the sample's own index rather than accumulated.
            const double t = static_cast<double>(64 * low + s) / 64;
            const double a = static_cast<double>(high) - t;
            const double b = t - static_cast<double>(low);
            out[64 * low + s] =
                a * y[low] + b * y[high] +
                ((a * a * a - a) * second[low] + (b * b * b - b) * second[high]) / 6.0;
        }
    }
}

// Every point of every interval, for every number of points, to the bit: log-magnitude-like values,
// ties, a flat run and values of very different sizes.
TEST(PitchMathTest, SplineGivesThePointByPointValuesToTheBit) {
    // A fixed seed makes every trial repeat exactly.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const std::function<double(int)> kinds[] = {
        [&](int i) { return 8.0 - 0.3 * (i - 4) * (i - 4) + 0.1 * unit(random); },
        [&](int) { return std::floor(3.0 * unit(random)); },
        [](int) { return 2.5; },
        [&](int i) { return unit(random) * std::pow(10.0, i % 5 - 2); },
    };
    for (const auto& kind : kinds) {
        for (int n = 2; n <= kMaxSplinePoints; ++n) {
            for (int trial = 0; trial < 20; ++trial) {
                std::vector<double> y(n);
                for (int i = 0; i < n; ++i) y[i] = kind(i);
                std::vector<double> expected(64 * (n - 1));
                std::vector<double> got(64 * (n - 1));
                SplineUpsamplePointByPoint(y.data(), n, expected.data());
                SplineUpsample(y.data(), n, got.data());
                for (std::size_t g = 0; g < got.size(); ++g) {
                    // Comparing the bit patterns catches rounding differences in the last place
                    // and a zero of the wrong sign, which EXPECT_EQ on doubles would let pass.
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got[g]),
                              std::bit_cast<std::uint64_t>(expected[g]))
                        << "n " << n << " point " << g;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pitchloom
