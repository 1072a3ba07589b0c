// Local peak search, prominence test and sub-bin peak placement.
#include "engine/spectral_peak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/pitch_math.h"
#include "platform/dsp.h"

namespace pitchloom {

namespace {

constexpr LocalPeak kEdgePeak = {0.0, -2};
constexpr LocalPeak kNotAPeak = {0.0, -1};
constexpr double kProminence = 2.0;  // log-magnitude rise over the window mean

struct BinWindow {
    int lo;
    int hi;
};

BinWindow PeakWindow(int n, double centre, double halfWidth) {
    return {std::max(IntegerPart(std::ceil(centre - halfWidth)), 0),
            std::min(IntegerPart(std::ceil(centre + halfWidth)), n - 1)};
}

// Whether x - Mean(v, n) >= threshold, as that expression decides it. A sum in four lanes rounds
// differently from Mean's sum in order, but both lie within n ulps of the magnitudes' sum of the
// exact one; the margin allows n times more. When the four-lane answer is beyond it on one side it
// is the expression's answer too, and only a near tie (or a value that is not finite) takes the
// sum in order.
bool ExceedsMeanBy(double x, const double* v, int n, double threshold) {
    constexpr int kFewest = 8;                       // shorter runs are summed in order at once
    constexpr double kUlpsPerTerm = 16.0 * 0x1p-53;  // far more than the steps below round by
    if (n >= kFewest) {
        // Lanes 0, 1 and 2, 3 as two pairs, which the compiler adds two at a time.
        using Pair = double __attribute__((vector_size(2 * sizeof(double))));
        using PairBits = std::int64_t __attribute__((vector_size(2 * sizeof(double))));
        constexpr PairBits kAllButSign = {INT64_MAX, INT64_MAX};
        Pair sum[2] = {{0.0, 0.0}, {0.0, 0.0}};
        Pair magnitude[2] = {{0.0, 0.0}, {0.0, 0.0}};
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            for (int p = 0; p < 2; ++p) {
                Pair terms;
                std::memcpy(&terms, v + i + 2 * p, sizeof terms);
                sum[p] += terms;
                magnitude[p] +=
                    reinterpret_cast<Pair>(reinterpret_cast<PairBits>(terms) & kAllButSign);
            }
        }
        for (; i < n; ++i) {
            sum[0][0] += v[i];
            magnitude[0][0] += std::fabs(v[i]);
        }
        const double total = (sum[0][0] + sum[0][1]) + (sum[1][0] + sum[1][1]);
        const double magnitudes =
            (magnitude[0][0] + magnitude[0][1]) + (magnitude[1][0] + magnitude[1][1]);
        const double lead = x - total / n - threshold;
        const double margin = kUlpsPerTerm * n * (magnitudes + std::fabs(x) + std::fabs(threshold));
        if (std::isfinite(lead) && std::isfinite(margin)) {
            if (lead > margin) return true;
            if (lead < -margin) return false;
        }
    }
    return x - Mean(v, n) >= threshold;
}

}  // namespace

LocalPeak FindLocalPeak(const double* spectrum, int n, double centre, double halfWidth) {
    const BinWindow window = PeakWindow(n, centre, halfWidth);
    if (window.lo > n - 1 || window.hi < window.lo) {
        return kEdgePeak;
    }
    int index = 0;
    const double value = MaxExt(spectrum + window.lo, window.hi - window.lo + 1, &index);
    const int b = window.lo + index;
    if (b == window.lo || b == window.hi) {
        return kEdgePeak;
    }
    if (spectrum[b - 1] > spectrum[b] || spectrum[b + 1] > spectrum[b]) {
        return kNotAPeak;
    }
    return {value, b};
}

bool IsProminentPeak(const double* spectrum, int n, double centre, double halfWidth) {
    const BinWindow window = PeakWindow(n, centre, halfWidth);
    const int at = IntegerPart(centre);
    if (window.hi < window.lo || at < 0 || at > n - 1) {
        return false;
    }
    return ExceedsMeanBy(spectrum[at], spectrum + window.lo, window.hi - window.lo + 1,
                         kProminence);
}

double RefinePeakPosition(const double* spectrum, int peakBin) {
    constexpr int kBins = 1024;
    constexpr int kNarrowestHalfWidth = 2;  // the first window is peakBin -/+ 2
    constexpr int kWidenings = 3;           // up to peakBin -/+ 5, 11 bins
    constexpr double kEndFraction = 0.75;   // window ends must stay at 3/4 of the peak

    const double threshold = kEndFraction * spectrum[peakBin];
    int first = 0;
    int last = 0;
    for (int j = 0; j <= kWidenings; ++j) {
        first = std::max(peakBin - kNarrowestHalfWidth - j, 0);
        last = std::min(peakBin + kNarrowestHalfWidth + j, kBins - 1);
        // A window whose outer neighbour would lie outside the spectrum is not widened further.
        if (first - 1 < 0 || last + 1 > kBins - 1) {
            break;
        }
        const bool endsHigh = spectrum[first] >= threshold && spectrum[last] >= threshold;
        const bool endsFalling =
            spectrum[first] >= spectrum[first - 1] && spectrum[last] >= spectrum[last + 1];
        if (!endsHigh || !endsFalling) {
            break;
        }
    }

    const int points = last - first + 1;
    std::array<double, kSplineUpsampleFactor*(kMaxSplinePoints - 1)> upsampled{};
    SplineUpsample(spectrum + first, points, upsampled.data());
    int index = 0;
    MaxExt(upsampled.data(), kSplineUpsampleFactor * (points - 1), &index);
    return first + static_cast<double>(index) / kSplineUpsampleFactor;
}

}  // namespace pitchloom
