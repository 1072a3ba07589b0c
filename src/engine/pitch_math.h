// Small numeric helpers shared by the pitch passes: rounding, truncation and the natural cubic
// spline that places a peak between bins. The pitch of a bin is the signal layout's.
#pragma once

#include <cmath>
#include <limits>

namespace pitchloom {

// floor(x + 0.5): halves round up, also for negative values (-2.5 gives -2).
inline double RoundHalfUp(double x) { return std::floor(x + 0.5); }

// The integer part of x, truncated toward zero. Values beyond the int range saturate and NaN
// gives 0, so that no conversion is ever undefined.
inline int IntegerPart(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(x);
}

// The most points SplineUpsample takes.
inline constexpr int kMaxSplinePoints = 11;
// Output samples per interval between two points.
inline constexpr int kSplineUpsampleFactor = 64;

// Natural cubic spline (second derivatives 0 at both ends) through (i, y[i]) for i = 0 ... n - 1,
// evaluated at t = g / 64 for g = 0 ... 64 * (n - 1) - 1 into out[g]. n must be 2 ... 11;
// for any other n nothing is written.
void SplineUpsample(const double* y, int n, double* out);

}  // namespace pitchloom
