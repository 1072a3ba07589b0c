// Spline resampling for the pitch passes.
#include "engine/pitch_math.h"

#include <array>

namespace pitchloom {

namespace {

// The cubic spline's weights at the 64 points of an interval. Point s of interval [low, low + 1]
// lies at t = low + s / 64, so a = (low + 1) - t = 1 - s / 64 and b = t - low = s / 64 exactly
// (every value is a small multiple of 1/64): the weights are the same bits for every interval and
// are computed once, by the same operations.
struct SplineWeights {
    std::array<double, kSplineUpsampleFactor> a;
    std::array<double, kSplineUpsampleFactor> b;
    std::array<double, kSplineUpsampleFactor> cubicA;  // a^3 - a
    std::array<double, kSplineUpsampleFactor> cubicB;  // b^3 - b
};

constexpr SplineWeights MakeSplineWeights() {
    SplineWeights w{};
    for (int s = 0; s < kSplineUpsampleFactor; ++s) {
        const double t = static_cast<double>(s) / kSplineUpsampleFactor;
        w.a[s] = 1.0 - t;
        w.b[s] = t;
        w.cubicA[s] = w.a[s] * w.a[s] * w.a[s] - w.a[s];
        w.cubicB[s] = w.b[s] * w.b[s] * w.b[s] - w.b[s];
    }
    return w;
}

constexpr SplineWeights kSplineWeights = MakeSplineWeights();

// One interval's 64 points from its end values and second derivatives; the products and sums
// stay separate operations in the one order, so every clone gives the same bits.
__attribute__((target_clones("avx2", "default"))) void SplineInterval(double yLow, double yHigh,
                                                                      double secondLow,
                                                                      double secondHigh,
                                                                      double* out) {
    const SplineWeights& w = kSplineWeights;
    for (int s = 0; s < kSplineUpsampleFactor; ++s) {
        out[s] = w.a[s] * yLow + w.b[s] * yHigh +
                 (w.cubicA[s] * secondLow + w.cubicB[s] * secondHigh) / 6.0;
    }
}

}  // namespace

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
        SplineInterval(y[low], y[low + 1], second[low], second[low + 1],
                       out + kSplineUpsampleFactor * low);
    }
}

}  // namespace pitchloom
