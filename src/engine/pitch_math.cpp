// Rounding, truncation and spline resampling for the pitch passes.
#include "engine/pitch_math.h"

#include <cmath>
#include <limits>

namespace pitchloom {

double RoundHalfUp(double x) { return std::floor(x + 0.5); }

int IntegerPart(double x) {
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

void SplineUpsample(const double* y, int n, double* out) {
    if (n < 2 || n > kMaxSplinePoints) {
        return;
    }
    // Second derivatives by the tridiagonal forward sweep and back substitution; the knots are
    // evenly spaced one apart, so every interval has h = 1 and sig = 1/2.
    double second[kMaxSplinePoints] = {};
    double sweep[kMaxSplinePoints] = {};
    constexpr double kSig = 0.5;
    for (int i = 1; i < n - 1; ++i) {
        const double p = kSig * second[i - 1] + 2.0;
        second[i] = (kSig - 1.0) / p;
        const double slopeChange = (y[i + 1] - y[i]) - (y[i] - y[i - 1]);
        sweep[i] = (6.0 * slopeChange / 2.0 - kSig * sweep[i - 1]) / p;
    }
    second[n - 1] = 0.0;
    for (int k = n - 2; k >= 0; --k) {
        second[k] = second[k] * second[k + 1] + sweep[k];
    }

    // Point g lies at t = g / 64 in the interval [low, low + 1] holding it (a knot equal to t is
    // the lower end).
    for (int low = 0; low < n - 1; ++low) {
        const int high = low + 1;
        double* interval = out + kSplineUpsampleFactor * low;
        for (int s = 0; s < kSplineUpsampleFactor; ++s) {
            const double t =
                static_cast<double>(kSplineUpsampleFactor * low + s) / kSplineUpsampleFactor;
            const double a = static_cast<double>(high) - t;
            const double b = t - static_cast<double>(low);
            interval[s] = a * y[low] + b * y[high] +
                          ((a * a * a - a) * second[low] + (b * b * b - b) * second[high]) / 6.0;
        }
    }
}

}  // namespace pitchloom
