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

    const int count = kSplineUpsampleFactor * (n - 1);
    for (int g = 0; g < count; ++g) {
        const double t = static_cast<double>(g) / kSplineUpsampleFactor;
        // The interval [low, low + 1] holding t; a knot equal to t is the lower end.
        const int low = g / kSplineUpsampleFactor;
        const int high = low + 1;
        const double a = static_cast<double>(high) - t;
        const double b = t - static_cast<double>(low);
        out[g] = a * y[low] + b * y[high] +
                 ((a * a * a - a) * second[low] + (b * b * b - b) * second[high]) / 6.0;
    }
}

}  // namespace pitchloom
