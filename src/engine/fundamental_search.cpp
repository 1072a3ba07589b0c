// Fundamental frequency search: strongest peak, harmonic refinement, sub-harmonic candidate
// scoring, continuity with the previous frame, spline placement and autocorrelation refinement.
#include "engine/fundamental_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/pitch_math.h"
#include "engine/signal_layout.h"
#include "engine/spectral_peak.h"
#include "platform/dsp.h"

namespace pitchloom {

namespace {

constexpr int kFirstSearchBin = 4;         // bins below hold DC and rumble
constexpr double kMinPeakStrength = 5.5;   // floor-free log magnitude of the strongest peak
constexpr double kRestartFraction = 0.6;   // a peak below 0.6 x the previous pitch is ignored
constexpr double kRestartOffset = 2.0;     // bins above 0.6 x the previous pitch to search from
constexpr double kPeakBelow = 1.0;         // a peak at bin p may be the harmonic in
constexpr double kPeakAbove = 2.0;         // [p - 1, p + 2]
constexpr int kLastHarmonicNumber = 10;    // harmonic refinement follows overtones 2 ... 10
constexpr int kRefinementTopBin = 1020;    // ... while their windows stay below this bin
constexpr double kOvertoneStrength = 4.0;  // floor-free log magnitude an overtone must exceed
constexpr int kAllowedMisses = 3;          // overtones in a row that may be missing
constexpr int kCandidates = 15;            // sub-harmonic divisors 15 ... 1
constexpr double kLowestCandidateBin = 4.9;
constexpr int kScoredHarmonics = 8;
constexpr double kWeightBase = 30.0;         // harmonic m weighs (30 - m) / 30
constexpr double kHarmonicTopBin = 1020.0;   // harmonics above are credited, not searched
constexpr double kUnjudgedBelowBin = 12.25;  // harmonics this low always count +1.5
constexpr double kUnjudgedCredit = 1.5;
constexpr double kMissingPeakPenalty = -1.5;
constexpr double kProminentBonus = 0.5;
constexpr double kNearStrongest = 2.0;  // a peak this close to the strongest counts in full
constexpr double kWeakPeakShare = 0.5;
constexpr double kNearMissShare = 0.8;
constexpr double kFarNearMissShare = 0.5;
constexpr double kFarNearMissMinBin = 7.5;
constexpr double kStrayPeakShare = 0.2;
constexpr double kEvenHarmonicExcess = 2.0;   // even harmonics this much above the odd ones ...
constexpr double kEvenHarmonicPenalty = 1.0;  // ... cost the candidate this much
constexpr double kWeakWinningScore = 3.5;     // a winner this weak yields to continuity
constexpr double kDirectBinMin = 200.0;       // peak positions at or above need no waveform check
constexpr double kDirectResultMin = 20.0;
constexpr double kDirectFundamentalMin = 35.0;
constexpr double kLagRangeBins = 1.5;    // autocorrelation searches r -/+ 1.5 bins
constexpr double kFinePitchStep = 0.05;  // semitones; a finer lag range is not worth searching
constexpr int kWaveformWindow = layout::kLargeFftSize;  // samples around the frame

struct Peak {
    double value;
    int bin;
};

// The maximum of F[first ... last] and its bin (the first among equal maxima).
Peak StrongestPeakIn(const double* F, int first, int last) {
    int index = 0;
    const double value = MaxExt(F + first, last - first + 1, &index);
    return {value, first + index};
}

Peak StrongestPeakFrom(const double* F, int first) {
    return StrongestPeakIn(F, first, kSpectrumBins8192 - 1);
}

// The peak the search starts from: the strongest one, unless it lies far below the previous pitch
// (under 0.6 x) outside an attack, where it is more likely a stray low partial or rumble than a
// fall of the voice, and the strongest one above that point is taken instead. A bin of -1 means
// no peak is strong enough to be a voice.
Peak FindStrongestPeak(const AnalysisContext& context, double prevBin, int f, const double* F) {
    constexpr Peak kNone = {0.0, -1};
    Peak peak = StrongestPeakFrom(F, kFirstSearchBin);
    if (peak.value < kMinPeakStrength) {
        return kNone;
    }
    if (f > 0 && peak.bin < kRestartFraction * prevBin &&
        context.records[f - 1].Phase() != EnvelopePhase::Attack) {
        const int start = IntegerPart(kRestartFraction * prevBin + kRestartOffset);
        if (start > kSpectrumBins8192 - 1) {
            return kNone;
        }
        peak = StrongestPeakFrom(F, start);
        if (peak.value < kMinPeakStrength) {
            return kNone;
        }
    }
    return peak;
}

// The overtone whose peak best shows where the voice's partial lies: q is its bin, H its harmonic
// number, and [wlo, whi] the interval its refined position must stay in.
struct HarmonicPlacement {
    int q;
    int H;
    double wlo;
    double whi;
};

// Where the peak's partial lies, more finely than its own bin tells: each clear overtone 2, 3, ...
// of the peak at p narrows the interval [lower, upper] the partial may lie in, since an error
// there grows h times at harmonic h. The walk ends after three missing overtones in a row or at
// the top of the stored spectrum.
HarmonicPlacement RefineHarmonic(const double* F, int p) {
    double lower = p - kPeakBelow;
    double upper = p + kPeakAbove;
    HarmonicPlacement best = {p, 1, p - kPeakBelow, p + kPeakAbove};
    int misses = 0;
    for (int h = 2; h <= kLastHarmonicNumber; ++h) {
        const int lo = IntegerPart(RoundHalfUp(h * lower - 0.5));
        const int hi = IntegerPart(RoundHalfUp(h * upper - 0.5));
        if (hi >= kRefinementTopBin) {
            break;
        }
        const Peak overtone = StrongestPeakIn(F, lo, hi);
        const int width = hi - lo + 1;
        if (overtone.value > kOvertoneStrength &&
            IsProminentPeak(F, kSpectrumBins8192, overtone.bin, width)) {
            const double a = (overtone.bin - kPeakBelow) / h;
            const double b = (overtone.bin + kPeakAbove) / h;
            if (lower < a && a < upper) {
                lower = (a + lower) / 2.0;
            }
            if (lower < b && b < upper) {
                upper = (b + upper) / 2.0;
            }
            const double halfWindow = 1.5 / h;
            best = {overtone.bin, h, overtone.bin + 0.5 - halfWindow,
                    overtone.bin + 0.5 + halfWindow};
            misses = 0;
        } else if (++misses == kAllowedMisses) {
            break;
        }
    }
    return best;
}

double HarmonicWeight(int m) { return (kWeightBase - m) / kWeightBase; }

// One sub-harmonic candidate: the fundamental estimate `bin` inside [lo, hi], narrowed by every
// harmonic found where it should be.
struct Candidate {
    double bin;
    double lo;
    double hi;
};

// Running sums of the harmonics found in place, odd and even apart.
struct HarmonicSums {
    double odd = 0.0;
    int oddCount = 0;
    double even = 0.0;
    int evenCount = 0;

    void Add(int m, double value) {
        if (m % 2 == 1) {
            odd += value;
            ++oddCount;
        } else {
            even += value;
            ++evenCount;
        }
    }
    // True when the even harmonics average clearly above the odd ones: the peak is more likely an
    // octave of this candidate's fundamental.
    bool EvenDominate() const {
        return oddCount > 0 && evenCount > 0 &&
               even / evenCount - kEvenHarmonicExcess > odd / oddCount;
    }
};

// The contribution of harmonic m of a candidate. A harmonic found where it belongs narrows the
// candidate and is counted in the sums.
double HarmonicContribution(const double* F, double Fmax, int m, double pos, double tol,
                            Candidate& candidate, HarmonicSums& sums) {
    const LocalPeak found = FindLocalPeak(F, kSpectrumBins8192, pos - 0.5, tol);
    const double hv = found.value;
    const int hb = found.bin;
    const bool unjudged = pos <= kUnjudgedBelowBin;
    if (hb < 0) {
        return unjudged ? kUnjudgedCredit : kMissingPeakPenalty;
    }
    const double mLo = m * candidate.lo;
    const double mHi = m * candidate.hi;
    if (IntegerPart(std::floor(mLo - 0.5)) <= hb && hb <= IntegerPart(std::ceil(mHi - 0.5))) {
        const double narrowedLo = (hb - 1.5) / m;
        const double narrowedHi = (hb + 1.5) / m;
        if (narrowedLo > candidate.lo) {
            candidate.lo = narrowedLo;
        }
        if (narrowedHi < candidate.hi) {
            candidate.hi = narrowedHi;
        }
        candidate.bin = (candidate.lo + candidate.hi) / 2.0;
        sums.Add(m, hv);
        if (unjudged) {
            return kUnjudgedCredit;
        }
        if (IsProminentPeak(F, kSpectrumBins8192, hb, tol)) {
            return hv / Fmax + kProminentBonus;
        }
        if (Fmax - hv < kNearStrongest) {
            return hv / Fmax;
        }
        return kWeakPeakShare * hv / Fmax;
    }
    if (unjudged) {
        return kUnjudgedCredit;
    }
    const double at = hb;
    if (at == std::floor(mLo) - 2.0 || at == std::ceil(mHi)) {
        return kNearMissShare * hv / Fmax;
    }
    if (candidate.bin > kFarNearMissMinBin &&
        (at == std::ceil(mLo) - 3.0 || at == std::ceil(mHi) + 1.0)) {
        return kFarNearMissShare * hv / Fmax;
    }
    const int e = IntegerPart(std::ceil(pos)) - 1;
    return kStrayPeakShare * F[e] / Fmax - std::abs(hb - e) / tol;
}

// How well the candidate fundamental (p + 0.5) / k explains the spectrum: its harmonics are looked
// for in turn and weighed by rank. 0 when the candidate lies outside the searched pitch range.
double ScoreCandidate(const AnalysisContext& context, const double* F, int p, double Fmax, int k) {
    Candidate candidate = {(p + 0.5) / k, (p - kPeakBelow) / k, (p + kPeakAbove) / k};
    if (candidate.bin < kLowestCandidateBin || candidate.bin < context.minPitchBin ||
        candidate.bin > context.maxPitchBin) {
        return 0.0;
    }
    const double tol = candidate.bin / 2.0;
    HarmonicSums sums;
    double score = 0.0;
    for (int m = 1; m <= kScoredHarmonics; ++m) {
        const double pos = m * candidate.bin;
        if (pos > kHarmonicTopBin) {
            // Harmonics beyond the stored spectrum are credited with the average so far, as
            // (average x (30 - j)) / 30: scores are compared with each other and with fixed
            // thresholds, so the rounding of every term is part of the result.
            const double average = std::max(score / m, 0.0);
            for (int j = m + 1; j <= kScoredHarmonics; ++j) {
                score += average * (kWeightBase - j) / kWeightBase;
            }
            break;
        }
        score += HarmonicContribution(F, Fmax, m, pos, tol, candidate, sums) * HarmonicWeight(m);
    }
    if (sums.EvenDominate()) {
        score -= kEvenHarmonicPenalty;
    }
    return score;
}

// Which sub-harmonic of the peak is the fundamental: scores the divisors 15 ... 1 into record f
// and returns the winner (1 when none scores above 0; ties keep the larger divisor, the lower
// pitch).
int ScoreCandidates(const AnalysisContext& context, const double* F, int p, double Fmax,
                    FrameRecord& record) {
    double best = 0.0;
    int bestK = 1;
    record.candidateScores[0] = 0.0;
    for (int k = kCandidates; k >= 1; --k) {
        const double score = ScoreCandidate(context, F, p, Fmax, k);
        record.candidateScores[k] = score;
        if (score > best) {
            best = score;
            bestK = k;
        }
    }
    record.bestScore = best;
    return bestK;
}

// Whether the previous pitch's octave outweighs this frame's own winner: in a Release frame, or
// where a Sustain frame's winner is weaker than the previous frame's, a fading or uncertain
// spectrum does not get to jump an octave, and the divisor is the nearest ratio to the previous
// pitch.
double ChooseDivisor(const AnalysisContext& context, double prevBin, int f, int p, int bestK) {
    FrameRecord& record = context.records[f];
    if (record.Phase() == EnvelopePhase::Release && prevBin != 0.0) {
        return RoundHalfUp(p / prevBin);
    }
    if (f > 0 && prevBin != 0.0) {
        const FrameRecord& previous = context.records[f - 1];
        if (previous.Phase() == EnvelopePhase::Sustain && record.bestScore < previous.bestScore &&
            (previous.peakBin8192 == p || record.bestScore < kWeakWinningScore)) {
            record.bestScore = previous.bestScore;
            return RoundHalfUp(p / prevBin);
        }
    }
    return bestK;
}

// For low voices the spectrum's bins are too coarse to place the pitch: the estimate r is replaced
// by the autocorrelation lag that best repeats the waveform within r -/+ 1.5 bins, unless that
// range spans so little pitch that the lags could not improve on it.
double RefineByAutocorrelation(const AnalysisContext& context, int f, double r) {
    if (layout::BinToMidiPitch(r + kLagRangeBins, kWaveformWindow) -
            layout::BinToMidiPitch(r - kLagRangeBins, kWaveformWindow) <=
        kFinePitchStep) {
        return r;
    }
    const int lagMin = IntegerPart(std::floor(kWaveformWindow / (r + kLagRangeBins) - 0.5));
    const int lagMax = IntegerPart(std::ceil(kWaveformWindow / (r - kLagRangeBins) + 0.5));
    if (lagMax - lagMin <= 1 || lagMin < 1) {
        return r;
    }
    // The middle N samples of the frame's 8192-sample window, (8192 - N) / 2 after its start: for
    // an odd N these are the first N of the window of N + 1 samples centred like the frames.
    const int N = std::min(4 * lagMax + 1, kWaveformWindow);
    const int length = N % 2 == 1 ? N + 1 : N;
    // Without the waveform the spectral estimate stands.
    const double* window = context.analyzer ? context.analyzer->ReadSamples(f, length) : nullptr;
    if (window == nullptr) {
        return r;
    }
    std::vector<double> correlation(lagMax - lagMin + 1);
    CrossCorr(window, N, window, N, correlation.data(), lagMin, lagMax);
    int index = 0;
    MaxExt(correlation.data(), static_cast<int>(correlation.size()), &index);
    const int bestLag = lagMin + index;
    return (static_cast<double>(layout::kSampleRate) / bestLag) *
           layout::BinsPerHz(layout::kLargeFftSize);
}

}  // namespace

double FindFundamental(const AnalysisContext& context, double prevBin, int f, const double* F) {
    const Peak strongest = FindStrongestPeak(context, prevBin, f, F);
    if (strongest.bin < 0) {
        return 0.0;
    }
    const int p = strongest.bin;
    const HarmonicPlacement placement = RefineHarmonic(F, p);
    const int bestK = ScoreCandidates(context, F, p, strongest.value, context.records[f]);
    const double D = ChooseDivisor(context, prevBin, f, p, bestK);

    const double x =
        std::min(std::max(RefinePeakPosition(F, placement.q), placement.wlo), placement.whi);
    const double r0 = x / placement.H;
    if (D == 0.0) {
        return 0.0;
    }
    const double r = r0 / D;
    if (r < context.minPitchBin || r > context.maxPitchBin) {
        return 0.0;
    }
    if (x >= kDirectBinMin && r >= kDirectResultMin && r0 >= kDirectFundamentalMin) {
        return r;
    }
    return RefineByAutocorrelation(context, f, r);
}

double ContinuePitch(double prevBin, const double* F) {
    const Peak peak = StrongestPeakFrom(F, kFirstSearchBin);
    const double c = peak.bin + 0.5;
    if (!(prevBin > 0.0)) {
        return c;  // no previous pitch to follow: the peak itself
    }
    const int D = std::max(IntegerPart(RoundHalfUp(c / prevBin)), 1);
    return c / D;
}

}  // namespace pitchloom
