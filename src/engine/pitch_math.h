// Small numeric helpers shared by the pitch passes: rounding, truncation and the natural cubic
// spline that places a peak between bins. The pitch of a bin is the signal layout's.
#pragma once

namespace pitchloom {

// floor(x + 0.5): halves round up, also for negative values (-2.5 gives -2).
double RoundHalfUp(double x);

// The integer part of x, truncated toward zero. Values beyond the int range saturate and NaN
// gives 0, so that no conversion is ever undefined.
int IntegerPart(double x);

// The most points SplineUpsample takes.
inline constexpr int kMaxSplinePoints = 11;
// Output samples per interval between two points.
inline constexpr int kSplineUpsampleFactor = 64;

// Natural cubic spline (second derivatives 0 at both ends) through (i, y[i]) for i = 0 ... n - 1,
// evaluated at t = g / 64 for g = 0 ... 64 * (n - 1) - 1 into out[g]. n must be 2 ... 11;
// for any other n nothing is written.
void SplineUpsample(const double* y, int n, double* out);

}  // namespace pitchloom
