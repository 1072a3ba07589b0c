// The engine's signal-processing functions, all in double precision: the forward Fourier transform
// of real input (over FFTW3), the Hamming window, the maximum search, the mean and the
// cross-correlation over a range of lags.
//
// The free functions are reentrant and may run on several threads at once. A ForwardFft object is
// for one thread at a time; separate objects may run on separate threads.
#pragma once

#include <complex>
#include <memory>
#include <utility>

struct fftw_plan_s;  // FFTW3's plan type (fftw_plan is a pointer to it)

namespace pitchloom {

// Multiplies v[0 .. n-1] in place by the Hamming window 0.54 - 0.46 cos(2 pi k / (n - 1)),
// k = 0 ... n-1; the end values are 0.08. A vector of length 1 is left as it is.
void WinHamming(double* v, int n);
// The same window applied on the way from in to out (out[k] = in[k] w[k]); in may equal out.
void WinHamming(const double* in, double* out, int n);

// The largest of v[0 .. n-1]; *index (when not null) receives the FIRST index at which it stands,
// counted from v. An element wins only by comparing greater than the best so far, so a NaN is
// never chosen after the first element. n <= 0: returns -infinity and stores index -1.
double MaxExt(const double* v, int n, int* index);

// The arithmetic mean of v[0 .. n-1], summed from left to right in double precision (no
// reordering, so results compared against thresholds are reproducible). n <= 0: returns 0.0.
double Mean(const double* v, int n);

// The `count` smallest of v[0 .. n-1] in ascending order into out (count <= n; v without NaN): the
// values at ranks 0 ... count-1 of a full sort, found without sorting everything. Branch-free
// filtering against a threshold taken from a sample does most of the work, so that its cost does
// not depend on how the values lie.
void SmallestInOrder(const double* v, int n, int count, double* out);

// Cross-correlation over a range of lags: for every lag from lowLag to highLag,
//   out[lag - lowLag] = sum over k of a[k] * b[k + lag],
// over the k for which both elements exist (elements outside the vectors count as zero). With the
// same vector as a and b it is that vector's autocorrelation. Lags may be negative. Nothing is
// written when highLag < lowLag. Long correlations go through an FFT, short ones are summed
// directly; both agree with the direct sum to rounding (relative to the largest |out| value).
void CrossCorr(const double* a, int na, const double* b, int nb, double* out, int lowLag,
               int highLag);

// Forward discrete Fourier transform of n real points, n a power of two from 2 to 2^20:
//   X[k] = sum over j of x[j] e^(-2 pi i k j / n), unscaled.
// Only bins 0 ... n/2 are produced: for real input X[n-k] is the complex conjugate of X[k], so the
// magnitudes equal those of the complex transform with a zero imaginary part, at half the cost.
//
// The object owns its (SIMD-aligned) input and output areas: fill Input(), call Execute(), read
// Output(). The FFTW plan of each size is made once per process, under a lock, and shared.
class ForwardFft {
  public:
    // Null when n is not a supported size or FFTW cannot plan it.
    static std::unique_ptr<ForwardFft> Create(int n);

    ~ForwardFft() = default;
    ForwardFft(const ForwardFft&) = delete;
    ForwardFft& operator=(const ForwardFft&) = delete;

    int Size() const { return m_size; }
    // n doubles, read by Execute() and left unchanged by it.
    double* Input() { return m_input.get(); }
    // Transforms Input() into Output().
    void Execute();
    // Bins 0 ... n/2 of the last Execute().
    const std::complex<double>* Output() const { return m_output.get(); }
    // out[i] = ln |X[first + i]| = ln(sqrt(re^2 + im^2)) for i = 0 ... count-1, with
    // 0 <= first and first + count <= n/2 + 1. A bin of magnitude 0 gives -infinity.
    void LogMagnitudes(int first, int count, double* out) const;
    // The largest of the values LogMagnitudes(first, count, ...) gives, to the bit, taking the
    // logarithm only of the bins whose squared magnitude comes within a relative 1e-9 of the
    // largest one (a logarithm errs by less than one unit in the last place, far less than the
    // 5e-10 such a gap leaves between two log magnitudes). -infinity when count <= 0.
    double PeakLogMagnitude(int first, int count) const;

  private:
    struct AlignedFree {
        void operator()(void* p) const noexcept;
    };

    using RealArea = std::unique_ptr<double, AlignedFree>;
    using ComplexArea = std::unique_ptr<std::complex<double>, AlignedFree>;

    ForwardFft(int size, fftw_plan_s* plan, RealArea input, ComplexArea output)
        : m_size(size), m_plan(plan), m_input(std::move(input)), m_output(std::move(output)) {}

    int m_size;
    fftw_plan_s* m_plan;  // shared; owned by the process-wide plan cache
    RealArea m_input;
    ComplexArea m_output;
};

}  // namespace pitchloom
