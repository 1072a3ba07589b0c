// Cross-correlation benchmark: the autocorrelations the fundamental search asks for (a window of
// N = 4 lagMax + 1 samples, at most 8192, over the lags of a peak at bin r of the 8192-point
// spectrum), through CrossCorr (which picks the direct sum or the FFT) and through the direct sum
// alone. CrossCorr should never be slower than the direct sum by more than noise.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/dsp.h"

namespace {

using Clock = std::chrono::steady_clock;

// The direct sum, each lag summed in increasing k.
void DirectCrossCorr(const double* a, int na, const double* b, int nb, double* out, int low,
                     int high) {
    std::fill(out, out + (high - low + 1), 0.0);
    for (int k = 0; k < na; ++k) {
        const int first = std::max(low, -k);
        const int last = std::min(high, nb - 1 - k);
        for (int lag = first; lag <= last; ++lag) out[lag - low] += a[k] * b[k + lag];
    }
}

template <typename F>
double MedianMicroseconds(F&& f) {
    std::vector<double> times;
    for (int rep = 0; rep < 9; ++rep) {
        int calls = 0;
        const auto start = Clock::now();
        do {
            f();
            ++calls;
        } while (Clock::now() - start < std::chrono::milliseconds(20));
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                        calls);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    std::printf("   bin r   lags       N   CrossCorr us   direct us\n");
    for (double r : {5.0, 6.0, 8.0, 10.0, 14.0, 20.0, 30.0, 50.0, 100.0}) {
        const int lagMin = static_cast<int>(std::floor(8192.0 / (r + 1.5) - 0.5));
        const int lagMax = static_cast<int>(std::ceil(8192.0 / (r - 1.5) + 0.5));
        const int n = std::min(4 * lagMax + 1, 8192);
        std::vector<double> window(n), out(lagMax - lagMin + 1);
        for (int i = 0; i < n; ++i) window[i] = std::sin(0.0123 * r * i) + 0.1 * std::sin(i * i);
        const double chosen = MedianMicroseconds([&] {
            pitchloom::CrossCorr(window.data(), n, window.data(), n, out.data(), lagMin, lagMax);
        });
        const double direct = MedianMicroseconds([&] {
            DirectCrossCorr(window.data(), n, window.data(), n, out.data(), lagMin, lagMax);
        });
        std::printf("%8.1f %6d %7d %14.1f %11.1f\n", r, lagMax - lagMin + 1, n, chosen, direct);
    }
    return 0;
}
