#include "engine/log_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/dsp.h"
#include "platform/log_magnitudes.h"

namespace pitchloom {

namespace {

// Bins whose squared magnitude lies this close below the largest one, or above the deciding
// smallest one, have their logarithm taken before the result is settled.
constexpr double kCloseRelative = 1e-9;
// A limit on the squared magnitudes that holds too few bins grows by this factor.
constexpr double kWidening = 2.0;
// ln |X| = ln(|X|^2) / 2; a log magnitude this far below the limit's is below every one above it.
constexpr double kHalf = 0.5;
constexpr double kLogMargin = 1e-10;

// LogMagnitudes in whole groups of four, the one form every stored bin was ever computed in: its
// vector path leaves a shorter run's last values to code that may fuse the squares' multiply and
// add, which can change a result's last bit. The rest, one value at a time, as LogMagnitude.
void LogsInFours(const std::complex<double>* x, int count, double* out) {
    const int whole = count - count % 4;
    LogMagnitudes(x, whole, out);
    for (int k = whole; k < count; ++k) out[k] = LogMagnitude(x[k]);
}

// Kept bins are put in order through this many buckets of squared magnitude, unless there are
// more of them than a few per bucket.
constexpr int kBuckets = 128;
constexpr int kMostBucketed = 2 * kBuckets;

// Sorts v[0 ... n-1] by `less`, moving each value down past the larger ones before it: quick for
// values that are in order but for a few neighbours.
template <typename T, typename Less>
void InsertionSort(T* v, int n, Less less) {
    for (int i = 1; i < n; ++i) {
        const T value = v[i];
        int j = i;
        for (; j > 0 && less(value, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = value;
    }
}

// The next limit on squared magnitudes to try; from 0 (nothing above silence) to every bin.
double Widened(double limit) {
    return limit > 0.0 ? limit * kWidening : std::numeric_limits<double>::max();
}

template <typename T>
std::unique_ptr<T[]> Area(int n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

}  // namespace

// Until it is served, a spectrum reads as silence: nothing refers to a transform's bins.
LogSpectrum::LogSpectrum(int bins)
    : m_bins(bins),
      m_logs(Area<double>(bins)),
      m_squared(Area<double>(bins)),
      m_scratch(Area<double>(bins)),
      m_keptBins(Area<int>(bins)),
      m_orderedBins(Area<int>(bins)),
      m_keptValues(Area<std::complex<double>>(bins)) {
    if (m_logs) ServeSilence();
}

bool LogSpectrum::Usable() const {
    return m_logs && m_squared && m_scratch && m_keptBins && m_orderedBins && m_keptValues;
}

void LogSpectrum::ServeBins(const std::complex<double>* x) {
    m_x = x;
    m_ready = 0;
    m_squaredReady = 0;
}

void LogSpectrum::ServeLogs(const double* logs) {
    std::copy(logs, logs + m_bins, m_logs.get());
    m_x = nullptr;
    m_ready = m_bins;
}

void LogSpectrum::ServeSilence() {
    std::fill(m_logs.get(), m_logs.get() + m_bins, -std::numeric_limits<double>::infinity());
    m_x = nullptr;
    m_ready = m_bins;
}

void LogSpectrum::Complete() {
    if (!m_x) return;
    All();
    m_x = nullptr;
}

const double* LogSpectrum::Prefix(int count) {
    if (count > m_ready) {
        // Whole groups of four from a multiple of four: Bins() is one.
        const int upTo = std::min((count + 3) / 4 * 4, m_bins);
        LogsInFours(m_x + m_ready, upTo - m_ready, m_logs.get() + m_ready);
        m_ready = upTo;
    }
    return m_logs.get();
}

const double* LogSpectrum::Squared(int count) {
    for (int k = m_squaredReady; k < count; ++k) m_squared[k] = SquaredMagnitude(m_x[k]);
    m_squaredReady = std::max(m_squaredReady, count);
    return m_squared.get();
}

double LogSpectrum::LogAt(int k) const { return k < m_ready ? m_logs[k] : LogMagnitude(m_x[k]); }

double LogSpectrum::Peak(int first, int last, int* bin) {
    if (last < m_ready) {
        int index = 0;
        const double value = MaxExt(m_logs.get() + first, last - first + 1, &index);
        *bin = first + index;
        return value;
    }
    // The largest squared magnitude in four independent lanes; every value is finite.
    const double* squared = Squared(last + 1);
    double lane[4] = {0.0, 0.0, 0.0, 0.0};
    int k = first;
    for (; k + 4 <= last + 1; k += 4) {
        for (int j = 0; j < 4; ++j) lane[j] = std::max(lane[j], squared[k + j]);
    }
    for (; k <= last; ++k) lane[0] = std::max(lane[0], squared[k]);
    const double largest = std::max({lane[0], lane[1], lane[2], lane[3]});
    const double threshold = largest - largest * kCloseRelative;

    // The first of the close bins with the largest logarithm.
    double best = -std::numeric_limits<double>::infinity();
    int bestBin = -1;
    const auto consider = [&](int close) {
        const double value = LogAt(close);
        if (bestBin < 0 || value > best) {
            best = value;
            bestBin = close;
        }
    };
    k = first;
#ifdef __SSE2__
    // Four bins at a time: nearly always none of them is close.
    const __m128d bound = _mm_set1_pd(threshold);
    for (; k + 4 <= last + 1; k += 4) {
        const int low = _mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(squared + k), bound));
        const int high = _mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(squared + k + 2), bound));
        const int close = low | high << 2;
        if (close == 0) continue;
        for (int j = 0; j < 4; ++j) {
            if (close >> j & 1) consider(k + j);
        }
    }
#endif
    for (; k <= last; ++k) {
        if (squared[k] >= threshold) consider(k);
    }
    *bin = bestBin;
    return best;
}

int LogSpectrum::CountAtMost(int n, double limit) const {
    const double* squared = m_squared.get();
    std::int64_t count = 0;
    int k = 0;
#ifdef __SSE2__
    // Two bins at a time: a bin within the limit compares as all ones, that is -1.
    const __m128d bound = _mm_set1_pd(limit);
    __m128i counts = _mm_setzero_si128();
    for (; k + 2 <= n; k += 2) {
        const __m128d within = _mm_cmple_pd(_mm_loadu_pd(squared + k), bound);
        counts = _mm_sub_epi64(counts, _mm_castpd_si128(within));
    }
    std::int64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), counts);
    count = lanes[0] + lanes[1];
#endif
    for (; k < n; ++k) count += squared[k] <= limit ? 1 : 0;
    return static_cast<int>(count);
}

double LogSpectrum::LimitHolding(int n, int count) {
    // Neighbouring frames have much the same noise: starting from the last spectrum's limit, a
    // few counts scale it (the bins below a low limit grow about in proportion to it) until it
    // holds the count and a few more, so that few logarithms are taken and sorted.
    constexpr int kProbes = 4;
    const int most = count + count / 4;
    const double aim = count + count / 8;
    double limit = m_smallestHint;
    int kept = limit > 0.0 ? CountAtMost(n, limit) : 0;
    for (int probe = 0; probe < kProbes && (kept < count || kept > most); ++probe) {
        limit = kept > 0 ? limit * (aim / kept) : Widened(limit);
        kept = CountAtMost(n, limit);
    }
    while (kept < count) {
        limit = Widened(limit);
        kept = CountAtMost(n, limit);
    }
    if (kept > most) {
        // Far from the last spectrum's (the first one, or after a sudden change): the count-th
        // smallest squared magnitude itself, and every bin a hair above it.
        double* scratch = m_scratch.get();
        std::copy(m_squared.get(), m_squared.get() + n, scratch);
        std::nth_element(scratch, scratch + (count - 1), scratch + n);
        limit = scratch[count - 1] + scratch[count - 1] * (2.0 * kCloseRelative);
    }
    return limit;
}

const int* LogSpectrum::KeptInOrder(int n, double limit) {
    const double* squared = m_squared.get();
    int* bins = m_keptBins.get();
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        bins[kept] = k;
        kept += squared[k] <= limit ? 1 : 0;
    }
    m_keptCount = kept;
    const auto bySquared = [squared](int a, int b) { return squared[a] < squared[b]; };
    if (kept > kMostBucketed) {
        std::sort(bins, bins + kept, bySquared);
        return bins;
    }
    // With no squared magnitude above 0, all are equal and in order.
    if (!(limit > 0.0)) return bins;
    // Buckets over [0, limit] by squared magnitude, then an insertion sort that has only the
    // values within a bucket to order.
    const double scale = kBuckets / limit;
    const auto bucket = [&](int bin) {
        return std::min(static_cast<int>(squared[bin] * scale), kBuckets - 1);
    };
    int starts[kBuckets + 1] = {};
    for (int j = 0; j < kept; ++j) ++starts[bucket(bins[j]) + 1];
    for (int b = 0; b < kBuckets; ++b) starts[b + 1] += starts[b];
    int* ordered = m_orderedBins.get();
    for (int j = 0; j < kept; ++j) ordered[starts[bucket(bins[j])]++] = bins[j];
    InsertionSort(ordered, kept, bySquared);
    return ordered;
}

void LogSpectrum::Ranks(int n, int firstRank, int count, double* out) {
    const int wanted = firstRank + count;
    double* logs = m_scratch.get();
    if (n <= m_ready) {
        SmallestInOrder(m_logs.get(), n, wanted, logs);
        std::copy(logs + firstRank, logs + wanted, out);
        return;
    }
    Squared(n);
    double limit = LimitHolding(n, wanted);
    for (;;) {
        // The logarithms of the bins up to the limit, in the order of their squared magnitudes:
        // nearly always their own order already, which the insertion sort only confirms.
        const int* ordered = KeptInOrder(n, limit);
        const int kept = m_keptCount;
        for (int j = 0; j < kept; ++j) m_keptValues[j] = m_x[ordered[j]];
        LogsInFours(m_keptValues.get(), kept, logs);
        InsertionSort(logs, kept, [](double a, double b) { return a < b; });
        // The bins above the limit have larger logarithms than every value wanted only when the
        // largest of them lies clearly below the limit's; otherwise the limit is widened.
        if (limit == std::numeric_limits<double>::max() ||
            logs[wanted - 1] < kHalf * std::log(limit) - kLogMargin) {
            break;
        }
        limit = Widened(limit);
    }
    m_smallestHint = limit;
    std::copy(logs + firstRank, logs + wanted, out);
}

}  // namespace pitchloom
