// LogSpectrum: the stored bins of one log-magnitude spectrum, ln |X[k]|, with each logarithm taken
// only when a pass reads it. Most passes read a few ranges of a spectrum, its peak or its smallest
// values, and a logarithm costs more than the rest of a bin's work: a frame pays only for the bins
// its passes read.
//
// Every value is LogMagnitude of the transform's bin, the same bits whichever way it is asked for.
// The peak and the smallest values are found from the squared magnitudes, with a logarithm taken
// only of the bins within a relative 1e-9 of the deciding one: a logarithm errs by far less than
// the 5e-10 such a gap leaves between two log magnitudes, so the bins left out cannot change the
// result. The smallest values come from the bins below a limit that one pass over the squares
// finds, put in order through buckets by fractions of an octave; those far below the lowest rank
// asked for need no logarithm at all.
//
// A spectrum served from a transform reads the transform's output area, which must stay unchanged
// until the spectrum is served again or Complete() has taken every logarithm.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>

namespace pitchloom {

// Makes every spectrum take the plain passes instead of the processor's vector ones (false: back
// to the vector ones where the processor has them), so that tests can compare the two.
void SetLogSpectrumPlainPassesForTesting(bool plain);

class LogSpectrum {
  public:
    // Room for `bins` stored bins; Usable() tells whether the memory could be had.
    explicit LogSpectrum(int bins);
    bool Usable() const;

    int Bins() const { return m_bins; }
    // Serves ln |x[k]|, k = 0 ... Bins() - 1, from the transform's bins.
    void ServeBins(const std::complex<double>* x);
    // Serves the given log magnitudes (copied).
    void ServeLogs(const double* logs);
    // Serves a spectrum of digital silence: -infinity in every bin.
    void ServeSilence();
    // Takes every remaining logarithm, so that the transform's bins are no longer read.
    void Complete();

    // The first `count` (<= Bins()) log magnitudes.
    const double* Prefix(int count);
    const double* All() { return Prefix(m_bins); }
    // The largest log magnitude over bins first ... last (first <= last) and in *bin the first bin
    // holding it, exactly as the maximum search over those bins reports them.
    double Peak(int first, int last, int* bin);
    // The values at ranks firstRank ... firstRank + count - 1 of the first n log magnitudes in
    // ascending order, exactly as a full sort ranks them (0 < count, firstRank + count <= n <=
    // Bins()).
    void Ranks(int n, int firstRank, int count, double* out);

  private:
    // The squared magnitudes of (at least) the first `count` bins.
    const double* Squared(int count);
    double LogAt(int k) const;
    // A limit on the squared magnitudes of the bins k < n that at least `count` of them likely
    // stay within, starting from the last spectrum's, and in *safe one that they do.
    double LimitHolding(int n, int count, double* safe);
    // The log magnitudes at ranks firstRank ... wanted - 1 of the bins k < n into out, from the
    // `candidates` bins in m_candidates: those whose squared magnitude is at most `limit`. False
    // when the bins above the limit could still hold one of them.
    bool RanksOfCandidates(int n, int candidates, double limit, int firstRank, int wanted,
                           double* out);

    int m_bins;
    int m_ready = 0;         // the first m_ready log magnitudes are in m_logs
    int m_squaredReady = 0;  // the first m_squaredReady squared magnitudes are in m_squared
    const std::complex<double>* m_x = nullptr;
    std::unique_ptr<double[]> m_logs;
    std::unique_ptr<double[]> m_squared;
    std::unique_ptr<double[]> m_scratch;
    std::unique_ptr<int[]> m_candidates;                // bins that a pass over squares selects
    std::unique_ptr<std::uint8_t[]> m_buckets;          // each candidate's bucket
    std::unique_ptr<std::complex<double>[]> m_ordered;  // candidates' bins bucket by bucket
    // The largest square the last spectrum's ranks kept: the next spectrum's ladder of limits is
    // set around it, since neighbouring frames have much the same noise.
    double m_smallestHint = 0.0;
};

}  // namespace pitchloom
