#include "engine/log_spectrum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>

#if defined(__GNUC__) && defined(__x86_64__)
#define PITCHLOOM_AVX2_PASSES
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/avx2_squares.h"
#include "platform/cpu_features.h"
#include "platform/dsp.h"
#include "platform/log_magnitudes.h"

namespace pitchloom {

namespace {

// Bins whose squared magnitude lies this close below the largest one, or above the deciding
// smallest one, have their logarithm taken before the result is settled.
constexpr double kCloseRelative = 1e-9;
// A limit on the squared magnitudes whose bins turn out too few grows by this factor.
constexpr double kWidening = 2.0;
// ln |X| = ln(|X|^2) / 2; a log magnitude this far below the bound's is below every one above it.
constexpr double kHalf = 0.5;
constexpr double kLogMargin = 1e-10;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The limits one pass counts the bins within, as multiples of the last spectrum's: close together
// around it, where neighbouring frames nearly always land, and a few far ones for sudden changes.
constexpr double kRungs[] = {1.0 / 64, 1.0 / 8, 0.35, 0.7, 1.0, 1.4, 2.0, 8.0};
constexpr int kRungCount = static_cast<int>(std::size(kRungs));
// A rung holding more bins than this many times the count wanted is too far above them: the
// count-th smallest squared magnitude is then found directly.
constexpr int kMostCandidatesPerWanted = 4;
// The limit is set to hold about this many bins more than wanted.
constexpr int kSpareBins = 8;

// A ladder far from the last spectrum's limit steps by this factor; after this many passes, the
// limit is found directly.
constexpr double kFarStep = 8.0;
constexpr int kLadderPasses = 3;

// Candidates are put in order through this many buckets of squared magnitude, each 1/32 of an
// octave wide: the bits of a non-negative double below its exponent's and 5 highest mantissa
// bits are dropped.
constexpr int kBuckets = 128;
constexpr int kBucketShift = 52 - 5;

// The bits of a double as an integer: for values from +0 to +infinity, in the same order.
std::int64_t BitsOf(double v) { return std::bit_cast<std::int64_t>(v); }

// LogMagnitudes in whole groups of four, the one form every stored bin was ever computed in: its
// vector path leaves a shorter run's last values to code that may fuse the squares' multiply and
// add, which can change a result's last bit. The rest, one value at a time, as LogMagnitude.
void LogsInFours(const std::complex<double>* x, int count, double* out) {
    const int whole = count - count % 4;
    LogMagnitudes(x, whole, out);
    for (int k = whole; k < count; ++k) out[k] = LogMagnitude(x[k]);
}

// The smaller and the larger of two values (no NaN), without a branch.
#ifdef __SSE2__
double Smaller(double a, double b) {
    return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(a), _mm_set_sd(b)));
}
double Larger(double a, double b) {
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
}
#else
double Smaller(double a, double b) { return a < b ? a : b; }
double Larger(double a, double b) { return a < b ? b : a; }
#endif

// Sorts v[0 ... n-1] (no NaN) ascending, moving each value down past the larger ones before it:
// quick for values that are in order but for a few neighbours. Each value changes places with the
// largest before it without a branch; only a value that belongs further down takes the loop.
void InsertionSort(double* v, int n) {
    if (n < 2) return;
    double largest = v[0];                                    // of v[0 ... i-1]
    double below = -std::numeric_limits<double>::infinity();  // v[i-2]
    for (int i = 1; i < n; ++i) {
        const double low = Smaller(v[i], largest);
        largest = Larger(v[i], largest);
        v[i] = largest;
        v[i - 1] = low;
        if (low < below) {
            int j = i - 1;
            for (; j > 0 && low < v[j - 1]; --j) v[j] = v[j - 1];
            v[j] = low;
        }
        below = v[i - 1];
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

// The passes over whole spectra, plain and (where the processor has AVX2) four values at a time.
// Their results are exact either way: squares rounded as one value at a time rounds them,
// maxima, comparisons and counts of whole bins.

double PlainLargest(const double* v, int count) {
    // Four independent lanes; every value is finite or +infinity.
    double lane[4] = {0.0, 0.0, 0.0, 0.0};
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        for (int j = 0; j < 4; ++j) lane[j] = std::max(lane[j], v[k + j]);
    }
    for (; k < count; ++k) lane[0] = std::max(lane[0], v[k]);
    return std::max({lane[0], lane[1], lane[2], lane[3]});
}

// out[k] = SquaredMagnitude(x[k]), k < count; returns the largest of them (0 for none).
double PlainSquaredMagnitudes(const std::complex<double>* x, int count, double* out) {
    for (int k = 0; k < count; ++k) out[k] = SquaredMagnitude(x[k]);
    return PlainLargest(out, count);
}

// A limit (>= 0) raised to the next one whose lower 32 bits are all ones (and at most the largest
// double): a non-negative value lies within it exactly when the upper halves of their bits do.
double CountableLimit(double limit) {
    const std::int64_t bits = BitsOf(std::min(limit, std::numeric_limits<double>::max()));
    return std::bit_cast<double>(bits | std::int64_t{0xFFFFFFFF});
}

// counts[r]: how many of v[0 ... n-1] are at most limits[r] (countable limits).
void PlainCountWithin(const double* v, int n, const double* limits, int* counts) {
    for (int r = 0; r < kRungCount; ++r) {
        int count = 0;
        for (int k = 0; k < n; ++k) count += v[k] <= limits[r] ? 1 : 0;
        counts[r] = count;
    }
}

// The indices k < n with v[k] <= limit, in order, into out; their count.
int PlainCollectWithin(const double* v, int n, double limit, int* out) {
    int count = 0;
    for (int k = 0; k < n; ++k) {
        out[count] = k;
        count += v[k] <= limit ? 1 : 0;
    }
    return count;
}

// The indices k = first ... last with v[k] >= bound, in order, into out; their count.
int PlainCollectFrom(const double* v, int first, int last, double bound, int* out) {
    int count = 0;
    for (int k = first; k <= last; ++k) {
        out[count] = k;
        count += v[k] >= bound ? 1 : 0;
    }
    return count;
}

#ifdef PITCHLOOM_AVX2_PASSES

__attribute__((target("avx2"))) double Avx2Largest(__m256d lanes, __m256d more) {
    double lane[4];
    _mm256_storeu_pd(lane, _mm256_max_pd(lanes, more));
    return std::max({lane[0], lane[1], lane[2], lane[3]});
}

__attribute__((target("avx2"))) double Avx2SquaredMagnitudes(const std::complex<double>* x,
                                                             int count, double* out) {
    const double* in = reinterpret_cast<const double*>(x);
    __m256d even = _mm256_setzero_pd();
    __m256d odd = _mm256_setzero_pd();
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256d low = Avx2Squares(in, k);
        const __m256d high = Avx2Squares(in, k + 4);
        _mm256_storeu_pd(out + k, low);
        _mm256_storeu_pd(out + k + 4, high);
        even = _mm256_max_pd(even, low);
        odd = _mm256_max_pd(odd, high);
    }
    return std::max(Avx2Largest(even, odd), PlainSquaredMagnitudes(x + k, count - k, out + k));
}

__attribute__((target("avx2"))) double Avx2Largest(const double* v, int count) {
    __m256d even = _mm256_setzero_pd();
    __m256d odd = _mm256_setzero_pd();
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        even = _mm256_max_pd(even, _mm256_loadu_pd(v + k));
        odd = _mm256_max_pd(odd, _mm256_loadu_pd(v + k + 4));
    }
    return std::max(Avx2Largest(even, odd), PlainLargest(v + k, count - k));
}

// Eight squares at a time, by the upper halves of their bits against the limits', which the
// limits' lower halves of all ones make exact (CountableLimit).
__attribute__((target("avx2"))) void Avx2CountWithin(const double* v, int n, const double* limits,
                                                     int* counts) {
    __m256i highs[kRungCount];
    __m256i above[kRungCount];  // a bin above a limit compares as all ones, that is -1
    for (int r = 0; r < kRungCount; ++r) {
        highs[r] = _mm256_set1_epi32(static_cast<std::int32_t>(BitsOf(limits[r]) >> 32));
        above[r] = _mm256_setzero_si256();
    }
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256 low = _mm256_castpd_ps(_mm256_loadu_pd(v + k));
        const __m256 high = _mm256_castpd_ps(_mm256_loadu_pd(v + k + 4));
        const __m256i halves =
            _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
        for (int r = 0; r < kRungCount; ++r) {
            above[r] = _mm256_add_epi32(above[r], _mm256_cmpgt_epi32(halves, highs[r]));
        }
    }
    int tail[kRungCount];
    PlainCountWithin(v + k, n - k, limits, tail);
    for (int r = 0; r < kRungCount; ++r) {
        alignas(32) std::int32_t lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), above[r]);
        int count = k + tail[r];
        for (const std::int32_t lane : lanes) count += lane;
        counts[r] = count;
    }
}

// The lanes set in a mask of four, in order (the rest padding), and how many they are.
struct LaneTable {
    alignas(16) std::int32_t lanes[16][4] = {};
    int counts[16] = {};
    constexpr LaneTable() {
        for (int mask = 0; mask < 16; ++mask) {
            for (int lane = 0; lane < 4; ++lane) {
                if (mask >> lane & 1) lanes[mask][counts[mask]++] = lane;
            }
        }
    }
};
constexpr LaneTable kLaneTable;

// Four indices at a time: those within the limit are written together from a table, and the
// count moves past them. A write reaches at most three places beyond the last bin looked at.
__attribute__((target("avx2"))) int Avx2CollectWithin(const double* v, int n, double limit,
                                                      int* out) {
    const __m256d limits = _mm256_set1_pd(limit);
    int count = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d within = _mm256_cmp_pd(_mm256_loadu_pd(v + k), limits, _CMP_LE_OQ);
        const int mask = _mm256_movemask_pd(within);
        const __m128i lanes =
            _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneTable.lanes[mask]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count),
                         _mm_add_epi32(lanes, _mm_set1_epi32(k)));
        count += kLaneTable.counts[mask];
    }
    for (; k < n; ++k) {
        out[count] = k;
        count += v[k] <= limit ? 1 : 0;
    }
    return count;
}

// Whether any of v[k ... k+15] reaches the bound.
__attribute__((target("avx2"))) inline bool Avx2AnyReaches(const double* v, int k, __m256d bounds) {
    __m256d any = _mm256_setzero_pd();
    for (int j = 0; j < 16; j += 4) {
        any = _mm256_or_pd(any, _mm256_cmp_pd(_mm256_loadu_pd(v + k + j), bounds, _CMP_GE_OQ));
    }
    return _mm256_movemask_pd(any) != 0;
}

// Sixteen bins at a time with one test, for the few that reach the bound.
__attribute__((target("avx2"))) int Avx2CollectFrom(const double* v, int first, int last,
                                                    double bound, int* out) {
    const __m256d bounds = _mm256_set1_pd(bound);
    int count = 0;
    int k = first;
    for (; k + 16 <= last + 1; k += 16) {
        if (Avx2AnyReaches(v, k, bounds))
            count += PlainCollectFrom(v, k, k + 15, bound, out + count);
    }
    return count + PlainCollectFrom(v, k, last, bound, out + count);
}

#endif  // PITCHLOOM_AVX2_PASSES

bool g_plainPasses = false;

bool Avx2Passes() {
#ifdef PITCHLOOM_AVX2_PASSES
    return !g_plainPasses && CpuHasAvx2();
#else
    return false;
#endif
}

double SquaredMagnitudes(const std::complex<double>* x, int count, double* out) {
#ifdef PITCHLOOM_AVX2_PASSES
    if (Avx2Passes()) return Avx2SquaredMagnitudes(x, count, out);
#endif
    return PlainSquaredMagnitudes(x, count, out);
}

double Largest(const double* v, int count) {
#ifdef PITCHLOOM_AVX2_PASSES
    if (Avx2Passes()) return Avx2Largest(v, count);
#endif
    return PlainLargest(v, count);
}

void CountWithin(const double* v, int n, const double* limits, int* counts) {
#ifdef PITCHLOOM_AVX2_PASSES
    if (Avx2Passes()) return Avx2CountWithin(v, n, limits, counts);
#endif
    PlainCountWithin(v, n, limits, counts);
}

int CollectWithin(const double* v, int n, double limit, int* out) {
#ifdef PITCHLOOM_AVX2_PASSES
    if (Avx2Passes()) return Avx2CollectWithin(v, n, limit, out);
#endif
    return PlainCollectWithin(v, n, limit, out);
}

int CollectFrom(const double* v, int first, int last, double bound, int* out) {
#ifdef PITCHLOOM_AVX2_PASSES
    if (Avx2Passes()) return Avx2CollectFrom(v, first, last, bound, out);
#endif
    return PlainCollectFrom(v, first, last, bound, out);
}

}  // namespace

void SetLogSpectrumPlainPassesForTesting(bool plain) { g_plainPasses = plain; }

// Until it is served, a spectrum reads as silence: nothing refers to a transform's bins.
LogSpectrum::LogSpectrum(int bins)
    : m_bins(bins),
      m_logs(Area<double>(bins)),
      m_squared(Area<double>(bins)),
      m_scratch(Area<double>(bins)),
      m_candidates(Area<int>(bins)),
      m_buckets(Area<std::uint8_t>(bins)),
      m_ordered(Area<std::complex<double>>(bins)) {
    if (m_logs) ServeSilence();
}

bool LogSpectrum::Usable() const {
    return m_logs && m_squared && m_scratch && m_candidates && m_buckets && m_ordered;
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
    std::fill(m_logs.get(), m_logs.get() + m_bins, -kInfinity);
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
    if (count > m_squaredReady) {
        SquaredMagnitudes(m_x + m_squaredReady, count - m_squaredReady,
                          m_squared.get() + m_squaredReady);
        m_squaredReady = count;
    }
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
    // The largest square of the bins whose squares are known, and of the rest as they are taken.
    const int known = std::clamp(m_squaredReady, first, last + 1);
    double largest = Largest(m_squared.get() + first, known - first);
    if (known <= last) {
        Squared(first);
        largest = std::max(
            largest, SquaredMagnitudes(m_x + known, last + 1 - known, m_squared.get() + known));
        m_squaredReady = last + 1;
    }
    const double* squared = m_squared.get();
    // An infinite square (a magnitude beyond 1e154) leaves only the infinite ones close.
    const double threshold = largest < kInfinity ? largest - largest * kCloseRelative : largest;

    // The first of the close bins (nearly always one) with the largest logarithm.
    int* close = m_candidates.get();
    const int closeCount = CollectFrom(squared, first, last, threshold, close);
    double best = -kInfinity;
    int bestBin = first;
    for (int j = 0; j < closeCount; ++j) {
        const double value = LogAt(close[j]);
        if (j == 0 || value > best) {
            best = value;
            bestBin = close[j];
        }
    }
    *bin = bestBin;
    return best;
}

double LogSpectrum::LimitHolding(int n, int count, double* safe) {
    // Neighbouring frames have much the same noise: one pass counts the bins within a ladder of
    // limits around the last spectrum's. When none of them holds the count, or the first that
    // does holds far more, the next pass's ladder lies beyond or between them.
    const int most = kMostCandidatesPerWanted * count;
    double below = 0.0;        // holds fewer than count bins (0: none found yet)
    double above = kInfinity;  // holds more than `most` bins
    const double hint = m_smallestHint;
    for (int pass = 0; pass < kLadderPasses && hint > 0.0 && hint < kInfinity; ++pass) {
        double limits[kRungCount];
        if (pass == 0) {
            for (int r = 0; r < kRungCount; ++r) limits[r] = hint * kRungs[r];
        } else if (below > 0.0 && above < kInfinity) {
            const double step = std::pow(above / below, 1.0 / (kRungCount + 1));
            limits[0] = below * step;
            for (int r = 1; r < kRungCount; ++r) limits[r] = limits[r - 1] * step;
        } else if (below > 0.0) {
            limits[0] = below * kFarStep;
            for (int r = 1; r < kRungCount; ++r) limits[r] = limits[r - 1] * kFarStep;
        } else {
            limits[kRungCount - 1] = above / kFarStep;
            for (int r = kRungCount - 1; r > 0; --r) limits[r - 1] = limits[r] / kFarStep;
        }
        for (double& limit : limits) limit = CountableLimit(limit);
        int counts[kRungCount];
        CountWithin(m_squared.get(), n, limits, counts);
        int r = 0;
        while (r < kRungCount && counts[r] < count) ++r;
        if (r < kRungCount && counts[r] <= most) {
            // Between the rung below (or 0) and this one the squares are taken as evenly spread,
            // as they are about the smallest of noise: a limit a few bins above the count, with
            // this rung to fall back on should it hold too few.
            const double lowLimit = r > 0 ? limits[r - 1] : 0.0;
            const int lowCount = r > 0 ? counts[r - 1] : 0;
            const double share =
                static_cast<double>(count + kSpareBins - lowCount) / (counts[r] - lowCount);
            *safe = limits[r];
            return share < 1.0 ? lowLimit + (limits[r] - lowLimit) * share : limits[r];
        }
        if (r > 0) below = limits[r - 1];
        if (r < kRungCount) above = limits[r];
    }
    // Far from the last spectrum's (the first one, or after a sudden change): the count-th
    // smallest squared magnitude itself, and every bin a hair above it.
    double* scratch = m_scratch.get();
    std::copy(m_squared.get(), m_squared.get() + n, scratch);
    std::nth_element(scratch, scratch + (count - 1), scratch + n);
    *safe = scratch[count - 1] + scratch[count - 1] * (2.0 * kCloseRelative);
    return *safe;
}

bool LogSpectrum::RanksOfCandidates(int n, int candidates, double limit, int firstRank, int wanted,
                                    double* out) {
    if (candidates < wanted) return false;
    const double* squared = m_squared.get();
    const int* bins = m_candidates.get();
    std::uint8_t* bucketOf = m_buckets.get();
    // Buckets a fixed fraction of an octave wide, the limit's the last, those far below it
    // gathered in the first: the bucket never falls as the squared magnitude rises.
    const std::int64_t first = (BitsOf(limit) >> kBucketShift) - (kBuckets - 1);
    int sizes[kBuckets] = {};
    for (int j = 0; j < candidates; ++j) {
        const std::int64_t key = BitsOf(squared[bins[j]]) >> kBucketShift;
        const int bucket = static_cast<int>(std::max<std::int64_t>(key - first, 0));
        bucketOf[j] = static_cast<std::uint8_t>(bucket);
        ++sizes[bucket];
    }
    // The candidates' bins, bucket by bucket: nearly in the order of their squared magnitudes.
    int starts[kBuckets];
    for (int b = 0, start = 0; b < kBuckets; start += sizes[b++]) starts[b] = start;
    std::complex<double>* ordered = m_ordered.get();
    for (int j = 0; j < candidates; ++j) ordered[starts[bucketOf[j]]++] = m_x[bins[j]];

    // The buckets at least two below the one of rank firstRank hold squares lower than those of
    // ranks firstRank on by more than a bucket's width (over 1/64 of them, far beyond the close
    // band), so their logarithms are lower too: they take ranks below firstRank, whatever their
    // order, and are left out.
    int b = 0;
    int kept = 0;
    while (b < kBuckets - 1 && kept + sizes[b] <= firstRank) kept += sizes[b++];
    const int skipped = b >= 1 ? kept - sizes[b - 1] : 0;
    while (b < kBuckets - 1 && kept + sizes[b] < wanted) kept += sizes[b++];
    kept += sizes[b];
    if (kept < wanted) return false;

    // The logarithms from there up to the bucket of rank wanted - 1, sorted; more buckets while
    // the bins beyond them could still hold one of the smallest values.
    double* logs = m_scratch.get();
    int logged = skipped;
    for (;;) {
        LogsInFours(ordered + logged, kept - logged, logs + (logged - skipped));
        InsertionSort(logs, kept - skipped);
        logged = kept;
        // A bound on the squared magnitude of every bin left out: the smallest of the next
        // bucket's, or the limit that the bins which are no candidates lie above.
        int next = b + 1;
        while (next < kBuckets && sizes[next] == 0) ++next;
        double bound = limit;
        for (int j = kept; j < kept + (next < kBuckets ? sizes[next] : 0); ++j) {
            bound = std::min(bound, SquaredMagnitude(ordered[j]));
        }
        const double largest = logs[wanted - 1 - skipped];
        if (kept == n || largest == -kInfinity || largest < kHalf * std::log(bound) - kLogMargin) {
            break;
        }
        if (next == kBuckets) return false;
        b = next;
        kept += sizes[b];
    }
    // The next spectrum's ladder is set around the largest square kept.
    double hint = 0.0;
    for (int j = kept - sizes[b]; j < kept; ++j)
        hint = std::max(hint, SquaredMagnitude(ordered[j]));
    m_smallestHint = hint;
    std::copy(logs + (firstRank - skipped), logs + (wanted - skipped), out);
    return true;
}

void LogSpectrum::Ranks(int n, int firstRank, int count, double* out) {
    const int wanted = firstRank + count;
    if (n > m_ready) {
        Squared(n);
        // The bins up to the limit are the candidates; when even all of them leave the wanted-th
        // smallest logarithm too near the limit's, the limit is widened, up to every bin.
        double safe = kInfinity;
        double limit = LimitHolding(n, wanted, &safe);
        for (;;) {
            const int candidates = CollectWithin(m_squared.get(), n, limit, m_candidates.get());
            if (RanksOfCandidates(n, candidates, limit, firstRank, wanted, out)) return;
            if (limit == kInfinity) break;  // squares that are no numbers
            if (limit < safe) {
                limit = safe;
            } else {
                limit = limit < std::numeric_limits<double>::max() ? Widened(limit) : kInfinity;
            }
        }
    }
    double* logs = m_scratch.get();
    SmallestInOrder(Prefix(n), n, wanted, logs);
    std::copy(logs + firstRank, logs + wanted, out);
}

}  // namespace pitchloom
