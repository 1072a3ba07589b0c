#include "platform/dsp.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/cpu_features.h"
#include "platform/direct_correlation.h"
#include "platform/log_magnitudes.h"
#include "platform/max_search.h"

namespace pitchloom {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr std::size_t kSimdAlignment = 64;  // bytes; FFTW needs the same alignment at every call
constexpr int kMaxFftSize = 1 << 20;        // points

// FFTW_ESTIMATE picks the same algorithm on every run, so the same samples always give the same
// spectra to the last bit; measured plans may change rounding from one run to the next.
constexpr unsigned kPlanFlags = FFTW_ESTIMATE;

void* AllocateAligned(std::size_t bytes) {
    return ::operator new(bytes, std::align_val_t(kSimdAlignment), std::nothrow);
}

void FreeAligned(void* p) { ::operator delete(p, std::align_val_t(kSimdAlignment)); }

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// ---- Plans ----------------------------------------------------------------------------------

enum class PlanKind { RealToComplex, ComplexToReal };

// FFTW's planner is not thread safe, so every plan is made under one lock and kept for the life
// of the process (executing a plan is thread safe). A plan once made is published in a slot of its
// kind and size, where later requests find it without the lock. The cache is never destroyed, so a
// plan stays valid for objects that outlive other static objects.
class PlanCache {
  public:
    // The plan of one kind and size (a power of two up to kMaxFftSize), made on first use; null
    // when FFTW cannot plan it.
    fftw_plan Get(PlanKind kind, int n) {
        std::atomic<fftw_plan>& slot = Slot(kind, n);
        if (fftw_plan plan = slot.load(std::memory_order_acquire)) return plan;
        std::lock_guard<std::mutex> lock(m_mutex);
        fftw_plan plan = slot.load(std::memory_order_relaxed);
        if (!plan) {
            plan = Make(kind, n);
            slot.store(plan, std::memory_order_release);
        }
        return plan;
    }

  private:
    static constexpr int kSizes = std::countr_zero(static_cast<unsigned>(kMaxFftSize)) + 1;

    std::atomic<fftw_plan>& Slot(PlanKind kind, int n) {
        const int log2 = std::countr_zero(static_cast<unsigned>(n));
        return m_slots[kind == PlanKind::RealToComplex ? 0 : 1][log2];
    }

    // Planned on scratch areas of the same alignment as every later area (FFTW requires it).
    static fftw_plan Make(PlanKind kind, int n) {
        std::unique_ptr<void, void (*)(void*)> real(AllocateAligned(sizeof(double) * n),
                                                    FreeAligned);
        std::unique_ptr<void, void (*)(void*)> complex(
            AllocateAligned(sizeof(fftw_complex) * (n / 2 + 1)), FreeAligned);
        if (!real || !complex) return nullptr;
        auto* r = static_cast<double*>(real.get());
        auto* c = static_cast<fftw_complex*>(complex.get());
        return kind == PlanKind::RealToComplex ? fftw_plan_dft_r2c_1d(n, r, c, kPlanFlags)
                                               : fftw_plan_dft_c2r_1d(n, c, r, kPlanFlags);
    }

    std::mutex m_mutex;
    std::atomic<fftw_plan> m_slots[2][kSizes];  // [kind][log2 of the size], null until made
};

PlanCache& Plans() {
    static PlanCache* cache = new PlanCache;  // deliberately never destroyed
    return *cache;
}

// ---- Hamming window ---------------------------------------------------------------------------

double HammingCoefficient(int k, int n) { return 0.54 - 0.46 * std::cos(kTwoPi * k / (n - 1)); }

std::vector<double> HammingTable(int n) {
    std::vector<double> w(n);
    for (int k = 0; k < n; ++k) w[k] = HammingCoefficient(k, n);
    return w;
}

// The lengths windowed on every frame keep their coefficients; they are the formula's own values.
const double* CachedHamming(int n) {
    switch (n) {
        case 512: {
            static const std::vector<double> w = HammingTable(512);
            return w.data();
        }
        case 2048: {
            static const std::vector<double> w = HammingTable(2048);
            return w.data();
        }
        case 4096: {
            static const std::vector<double> w = HammingTable(4096);
            return w.data();
        }
        default:
            return nullptr;
    }
}

// out[k] = in[k] * w[k]: one product each, so wider vectors give the same bits. in may equal out.
__attribute__((target_clones("avx2", "default"))) void MultiplyByTable(const double* in,
                                                                       const double* w, double* out,
                                                                       int n) {
    for (int k = 0; k < n; ++k) out[k] = in[k] * w[k];
}

// ---- Cross-correlation ------------------------------------------------------------------------

// The number of products the direct sum takes over the lags lowLag ... highLag.
double DirectWork(int na, int nb, int lowLag, int highLag) {
    double work = 0.0;
    for (int lag = lowLag; lag <= highLag; ++lag) {
        const int first = std::max(0, -lag);
        const int end = std::min(na, nb - lag);
        if (end > first) work += end - first;
    }
    return work;
}

// The cost of correlating through transforms of size M, in products of the direct sum, is about
// kFftCostPerUnit * M log2 M (two forward transforms, one backward, the products between them);
// calibrated with bench/crosscorr_bench.cpp on the lag ranges of the fundamental search.
constexpr double kFftCostPerUnit = 1.0;

struct Scratch {
    std::unique_ptr<void, void (*)(void*)> real{nullptr, FreeAligned};
    std::unique_ptr<void, void (*)(void*)> spectrumA{nullptr, FreeAligned};
    std::unique_ptr<void, void (*)(void*)> spectrumB{nullptr, FreeAligned};
    int size = 0;

    bool Reserve(int n) {
        if (n <= size) return true;
        real.reset(AllocateAligned(sizeof(double) * n));
        spectrumA.reset(AllocateAligned(sizeof(fftw_complex) * (n / 2 + 1)));
        spectrumB.reset(AllocateAligned(sizeof(fftw_complex) * (n / 2 + 1)));
        size = (real && spectrumA && spectrumB) ? n : 0;
        return size != 0;
    }
};

// Forward transform of v zero-padded to m points into spectrum.
void TransformPadded(fftw_plan plan, const double* v, int n, int m, double* real,
                     fftw_complex* spectrum) {
    std::copy(v, v + n, real);
    std::fill(real + n, real + m, 0.0);
    fftw_execute_dft_r2c(plan, real, spectrum);
}

// Circular correlation of the zero-padded vectors through the transform of size m: the product
// conj(A) B transforms back to sum a[k] b[k + lag], at index lag mod m. m is large enough that the
// requested lags do not wrap onto others. False when no plan or memory is available.
bool CrossCorrFft(const double* a, int na, const double* b, int nb, double* out, int lowLag,
                  int highLag, int m) {
    fftw_plan forward = Plans().Get(PlanKind::RealToComplex, m);
    fftw_plan backward = Plans().Get(PlanKind::ComplexToReal, m);
    thread_local Scratch scratch;
    if (!forward || !backward || !scratch.Reserve(m)) return false;
    auto* real = static_cast<double*>(scratch.real.get());
    auto* sa = static_cast<fftw_complex*>(scratch.spectrumA.get());
    auto* sb = static_cast<fftw_complex*>(scratch.spectrumB.get());
    const int bins = m / 2 + 1;

    TransformPadded(forward, a, na, m, real, sa);
    const bool autocorrelation = (a == b && na == nb);
    if (autocorrelation) {
        for (int k = 0; k < bins; ++k) {
            sa[k][0] = sa[k][0] * sa[k][0] + sa[k][1] * sa[k][1];
            sa[k][1] = 0.0;
        }
    } else {
        TransformPadded(forward, b, nb, m, real, sb);
        for (int k = 0; k < bins; ++k) {
            const double re = sa[k][0] * sb[k][0] + sa[k][1] * sb[k][1];
            const double im = sa[k][0] * sb[k][1] - sa[k][1] * sb[k][0];
            sa[k][0] = re;
            sa[k][1] = im;
        }
    }
    fftw_execute_dft_c2r(backward, sa, real);
    const double scale = 1.0 / m;
    for (int lag = lowLag; lag <= highLag; ++lag) {
        out[lag - lowLag] = real[lag >= 0 ? lag : m + lag] * scale;
    }
    return true;
}

}  // namespace

void WinHamming(double* v, int n) { WinHamming(v, v, n); }

void WinHamming(const double* in, double* out, int n) {
    if (n < 2) {
        if (n == 1) out[0] = in[0];
        return;
    }
    if (const double* w = CachedHamming(n)) {
        MultiplyByTable(in, w, out, n);
        return;
    }
    for (int k = 0; k < n; ++k) out[k] = in[k] * HammingCoefficient(k, n);
}

// A short run is searched in one pass; a longer one in lanes, whose merge costs a few steps more
// but whose steps take four or eight elements at a time.
double MaxExt(const double* v, int n, int* index) {
    if (n <= 0) {
        if (index) *index = -1;
        return -std::numeric_limits<double>::infinity();
    }
    constexpr int kLongestInOrder = 12;
    int at = 0;
    int* const where = index ? index : &at;
    if (n <= kLongestInOrder) return MaxSearchInOrder(v, n, where);
    return CpuHasAvx2() ? MaxSearchInLanesAvx2(v, n, where) : MaxSearchInLanes(v, n, where);
}

double Mean(const double* v, int n) {
    if (n <= 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i];
    return sum / n;
}

void SmallestInOrder(const double* v, int n, int count, double* out) {
    if (count <= 0) return;
    // A threshold from every 8th value that about 1.5 times `count` values should not exceed.
    constexpr int kStride = 8;
    constexpr int kMaxSample = 1024;
    double sample[kMaxSample];
    const int samples = std::min((n + kStride - 1) / kStride, kMaxSample);
    for (int i = 0; i < samples; ++i) sample[i] = v[i * kStride];
    const int rank = std::min(samples - 1, (3 * count) / (2 * kStride) + 1);
    std::nth_element(sample, sample + rank, sample + samples);
    const double threshold = sample[rank];

    // Every value up to the threshold, kept without a branch per value. When they are enough,
    // they hold the `count` smallest; otherwise all values are ordered. Spectra fit on the stack.
    constexpr int kOnStack = 1024;
    double onStack[kOnStack];
    std::vector<double> onHeap(n > kOnStack ? static_cast<std::size_t>(n) : 0);
    double* const kept = n > kOnStack ? onHeap.data() : onStack;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        kept[k] = v[i];
        k += v[i] <= threshold ? 1 : 0;
    }
    if (k < count) {
        std::copy(v, v + n, kept);
        k = n;
    }
    std::nth_element(kept, kept + (count - 1), kept + k);
    std::sort(kept, kept + count);
    std::copy(kept, kept + count, out);
}

void CrossCorr(const double* a, int na, const double* b, int nb, double* out, int lowLag,
               int highLag) {
    if (highLag < lowLag) return;
    std::fill(out, out + (highLag - lowLag + 1), 0.0);
    // Only the lags at which the vectors overlap have terms; the others stay 0.0.
    const int first = std::max(lowLag, -(na - 1));
    const int last = std::min(highLag, nb - 1);
    if (na <= 0 || nb <= 0 || last < first) return;
    double* overlapOut = out + (first - lowLag);

    // The transform must hold both vectors and leave the requested lags unwrapped.
    const long long needed =
        std::max({static_cast<long long>(na), static_cast<long long>(nb),
                  static_cast<long long>(nb) - first, static_cast<long long>(na) + last});
    long long m = 2;
    while (m < needed) m *= 2;
    const double fftWork = kFftCostPerUnit * static_cast<double>(m) * std::log2(m);
    if (m <= kMaxFftSize && fftWork < DirectWork(na, nb, first, last) &&
        CrossCorrFft(a, na, b, nb, overlapOut, first, last, static_cast<int>(m))) {
        return;
    }
    CrossCorrDirect(a, na, b, nb, overlapOut, first, last);
}

// ---- ForwardFft -------------------------------------------------------------------------------

void ForwardFft::AlignedFree::operator()(void* p) const noexcept { FreeAligned(p); }

std::unique_ptr<ForwardFft> ForwardFft::Create(int n) {
    if (n < 2 || n > kMaxFftSize || !IsPowerOfTwo(n)) return nullptr;
    fftw_plan plan = Plans().Get(PlanKind::RealToComplex, n);
    if (!plan) return nullptr;
    RealArea input(static_cast<double*>(AllocateAligned(sizeof(double) * n)));
    ComplexArea output(
        static_cast<std::complex<double>*>(AllocateAligned(sizeof(fftw_complex) * (n / 2 + 1))));
    if (!input || !output) return nullptr;
    std::fill(input.get(), input.get() + n, 0.0);
    std::fill(output.get(), output.get() + n / 2 + 1, std::complex<double>());
    return std::unique_ptr<ForwardFft>(
        new (std::nothrow) ForwardFft(n, plan, std::move(input), std::move(output)));
}

void ForwardFft::Execute() {
    fftw_execute_dft_r2c(m_plan, m_input.get(), reinterpret_cast<fftw_complex*>(m_output.get()));
}

void ForwardFft::LogMagnitudes(int first, int count, double* out) const {
    pitchloom::LogMagnitudes(m_output.get() + first, count, out);
}

double ForwardFft::PeakLogMagnitude(int first, int count) const {
    constexpr double kCloseToLargest = 1.0 - 1e-9;
    const std::complex<double>* x = m_output.get() + first;
    double largest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) largest = std::max(largest, SquaredMagnitude(x[i]));
    const double threshold = largest * kCloseToLargest;
    double peak = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        if (SquaredMagnitude(x[i]) >= threshold) peak = std::max(peak, LogMagnitude(x[i]));
    }
    return peak;
}

}  // namespace pitchloom
