#include "engine/fundamental_refinement.h"

#include <algorithm>
#include <cmath>

#include "engine/pitch_math.h"
#include "engine/signal_layout.h"
#include "platform/dsp.h"

namespace pitchloom {

namespace {

constexpr double kSearchSemitones = 6.0;  // first peak searched this far around the estimate
constexpr double kLowestPitch = 20.5;     // fractional MIDI pitch, a quarter tone below A0
constexpr double kHighestPitch = 108.5;   // a quarter tone above C8
constexpr double kWideSpread = 0.5;       // pitchSpread (semitones) above which the finer look runs
constexpr int kFinerSubBins = 4;          // bins of the finer spectrum per bin of this one
// The partial behind a peak in bin k lies within a bin and a half of the bin's centre, k times
// the bin width: the bounds around a peak are centred on it.
constexpr double kPeakHalfWidth = 1.5;

// Refinement bands by the frequency refined.
constexpr double kHighVoiceHz = 660.0;  // and above: the 512-point spectrum
constexpr double kLowVoiceHz = 165.0;   // below: the 8192-point spectrum

// What differs between the three members.
struct RefinementSpectrum {
    int size;              // points of the spectrum
    int storedBins;        // bins ReadSpectrum returns
    int top;               // first bin above the first peak's search: the bin of pitch 108.5
    int limit;             // first bin above the harmonic walk: twice top, within the stored bins
    bool replaceBounds;    // a harmonic replaces a bound instead of averaging with it
    int finerSize;         // spectrum of the finer look, 0 for none
    double spreadDivisor;  // pitchSpread = (P(fHigh) - P(fMid)) / spreadDivisor
};

using layout::kLargeFftSize;
using layout::kMiddleFftSize;
using layout::kSmallFftSize;

constexpr RefinementSpectrum kSpectrum512{kSmallFftSize, layout::kStoredBins512, 50, 100,
                                          false,         kMiddleFftSize,         3.0};
constexpr RefinementSpectrum kSpectrum2048{kMiddleFftSize, layout::kStoredBins2048, 200, 400,
                                           false,          kLargeFftSize,           3.0};
constexpr RefinementSpectrum kSpectrum8192{
    kLargeFftSize, layout::kStoredBins8192, 800, 1024, true, 0, 1.0};

// Harmonics above this bin (four below it) are not summed by ChooseHarmonicNumber.
int HarmonicCap(int size) {
    return size == kSmallFftSize ? 128 : size == kMiddleFftSize ? 512 : 1024;
}

double NoiseFloorOf(const FrameRecord& record, int size) {
    return size == kSmallFftSize    ? record.noiseFloor512
           : size == kMiddleFftSize ? record.noiseFloor2048
                                    : record.noiseFloor8192;
}

// Index of the largest of v[first ... last - 1], counted from v, the first among equals.
int LargestIn(const double* v, int first, int last, double* value) {
    int index = 0;
    const double largest = MaxExt(v + first, last - first, &index);
    if (value) *value = largest;
    return first + index;
}

// The spectrum of one frame and size above the frame's noise floor (negative values 0), with zero
// bins beyond either end so that harmonics at the edges read their neighbours safely. Made as far
// as it is read: most choices have a single admissible number and need no weights, and the others
// read the lower bins.
class HarmonicWeights {
  public:
    HarmonicWeights(LogSpectrum* spectrum, int size, double noiseFloor)
        : m_spectrum(spectrum),
          m_noiseFloor(noiseFloor),
          m_size(size),
          m_bins(layout::StoredBins(size)) {
        m_padded[0] = 0.0;
        m_padded[m_bins + 1] = 0.0;
        m_padded[m_bins + 2] = 0.0;
    }

    int Size() const { return m_size; }
    // The strongest of bins t - 1, t and t + 1; bins beyond the stored ones count 0, so at
    // t = m_bins the last stored bin still counts.
    double Near(int t) {
        if (t < 0 || t > m_bins) return 0.0;
        if (t + 2 > m_made) Make(std::min(t + 2, m_bins));
        return std::max({m_padded[t], m_padded[t + 1], m_padded[t + 2]});
    }

  private:
    // Weighs the bins up to `bins` (exclusive).
    void Make(int bins) {
        const double* spectrum = m_spectrum->Prefix(bins);
        for (int i = m_made; i < bins; ++i) {
            m_padded[i + 1] = std::max(spectrum[i] - m_noiseFloor, 0.0);
        }
        m_made = bins;
    }

    LogSpectrum* m_spectrum;
    double m_noiseFloor;
    int m_size;
    int m_bins;
    int m_made = 0;  // bins weighed so far, from the lowest up
    double m_padded[layout::kStoredBins8192 + 3];
};

// The admissible harmonic numbers of peak k for a fundamental in [a, b]: dLo ... dHi.
struct HarmonicRange {
    double dLo;
    double dHi;
};

HarmonicRange AdmissibleHarmonics(int k, double a, double b) {
    const double dLo = std::max(1.0, std::ceil(k / b));
    // A fundamental below one bin is beyond the spectrum's resolution; the cap also keeps the
    // range finite for a lower bound of 0.
    const double dHi = std::min(std::max(1.0, std::floor((k + 1) / a)), k + 1.0);
    return {dLo, dHi};
}

// The harmonic number in dLo ... dHi (dLo < dHi) whose harmonic series meets the most weight.
double BestHarmonic(HarmonicWeights& w, int k, HarmonicRange range) {
    const int cap = HarmonicCap(w.Size());
    int m = IntegerPart(range.dHi);
    while (m >= 1 && m * static_cast<double>(k) / range.dLo >= cap - 4) --m;

    double best = range.dLo;
    double bestScore = -1.0;
    for (double d = range.dLo; d <= range.dHi; d += 1.0) {
        const double g = (k + 0.5) / d;
        double score = 0.0;
        for (int j = 1; j <= m; ++j) score += w.Near(static_cast<int>(std::floor(j * g))) / j;
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

// ChooseHarmonicNumber on weights already made from the frame's spectrum: within one refinement
// the spectrum does not change, so it is read and weighed once.
double ChooseHarmonic(HarmonicWeights& w, int k, double a, double b) {
    const HarmonicRange range = AdmissibleHarmonics(k, a, b);
    if (range.dLo == range.dHi) return range.dLo;
    if (!(range.dLo < range.dHi)) return 0.0;
    return BestHarmonic(w, k, range);
}

// The interval the fundamental may lie in, in bins, and what the walk knows of it.
struct Interval {
    double fLow;
    double fHigh;
    double fMid;
    int h;   // harmonic number of the last accepted peak
    int kc;  // the last accepted peak
};

// Narrows the interval with the peak at bin k taken as harmonic d.
void AcceptPeak(Interval& in, const RefinementSpectrum& member, int k, double d) {
    in.kc = k;
    in.h = IntegerPart(d);
    const double u = (k - kPeakHalfWidth) / d;
    if (in.fLow < u && u < in.fHigh) in.fLow = member.replaceBounds ? u : (in.fLow + u) / 2.0;
    const double v = (k + kPeakHalfWidth) / d;
    if (in.fLow < v && v < in.fHigh) in.fHigh = member.replaceBounds ? v : (in.fHigh + v) / 2.0;
    // The 8192-point member takes its middle only once the walk is over.
    if (!member.replaceBounds) in.fMid = (in.fLow + in.fHigh) / 2.0;
}

// The first index of the largest value of sp[i ... limit - 1] for every i from `from` up, as the
// maximum search would report it: the walk searches from ever higher starts up to one limit, and
// a table made right to left answers each search at once.
class LargestAbove {
  public:
    LargestAbove(const double* sp, int from, int limit) : m_sp(sp), m_limit(limit) {
        // The table's right-to-left choice equals the search's left-to-right one only when every
        // value compares; a spectrum holding a NaN is searched directly.
        // The largest value so far is carried along rather than looked up through the index,
        // which would put a load into every step's chain.
        m_table = true;
        m_index[limit - 1] = limit - 1;
        if (from > limit - 1) return;
        double largest = sp[limit - 1];
        int at = limit - 1;
        bool nan = std::isnan(largest);
        for (int i = limit - 2; i >= from; --i) {
            nan |= std::isnan(sp[i]);
            if (sp[i] >= largest) {
                largest = sp[i];
                at = i;
            }
            m_index[i] = at;
        }
        m_table = !nan;
    }
    // The search from `start`, which is at least `from` and below the limit.
    int From(int start, double* value) const {
        const int k = m_table ? m_index[start] : LargestIn(m_sp, start, m_limit, nullptr);
        *value = m_sp[k];
        return k;
    }

  private:
    const double* m_sp;
    int m_limit;
    bool m_table;
    int m_index[layout::kStoredBins8192];
};

// Walks up the harmonics from the first peak, one spacing of half the fundamental at a time.
void WalkHarmonics(const RefinementSpectrum& member, const double* sp, HarmonicWeights& w,
                   double step, Interval& in) {
    // Every search starts above the last accepted peak, so above the first one.
    const LargestAbove largest(sp, in.kc + 1, member.limit);
    for (;;) {
        int start = static_cast<int>(std::floor(in.kc + step));
        if (start + step < member.limit && start + 1 < member.storedBins &&
            sp[start + 1] < sp[start]) {
            ++start;
        }
        // Only a spacing of below one bin could fail to move on; such a walk has nothing to add.
        if (start + step > member.limit || start <= in.kc) return;
        double value = 0.0;
        const int kn = largest.From(start, &value);
        if (value < 0.0) return;
        const double d = ChooseHarmonic(w, kn, in.fLow, in.fHigh);
        if (d != 0.0) {
            AcceptPeak(in, member, kn, d);
            continue;
        }
        // The strongest peak fits no harmonic: try the strongest one below it, then stop.
        int end = kn - 1;
        if (end > start + 3 && sp[kn - 1] < sp[kn]) end = kn - 2;
        if (end < start + 3) return;
        const int k2 = LargestIn(sp, start, end, &value);
        if (value < 0.0) return;
        const double d2 = ChooseHarmonic(w, k2, in.fLow, in.fHigh);
        if (d2 != 0.0) AcceptPeak(in, member, k2, d2);
        return;
    }
}

// Narrows a still wide interval with the strongest of the four finer bins under the last peak.
void FinerLook(const AnalysisContext& context, int frame, const RefinementSpectrum& member,
               Interval& in) {
    const double mMid = layout::BinToMidiPitch(in.fMid, member.size);
    const double mHigh = layout::BinToMidiPitch(in.fHigh, member.size);
    if (member.finerSize == 0 || !((mHigh - mMid) / 3.0 > kWideSpread)) return;
    const int first = kFinerSubBins * in.kc;
    // The finer bins under a peak beyond the stored bins are not known; the interval stays.
    if (first + kFinerSubBins > layout::StoredBins(member.finerSize)) return;
    LogSpectrum* sf = context.analyzer->ReadLogSpectrum(frame, member.finerSize);
    if (!sf) return;
    int kf = 0;
    sf->Peak(first, first + kFinerSubBins - 1, &kf);
    const double subHarmonic = kFinerSubBins * in.h;
    const double u = (kf - kPeakHalfWidth) / subHarmonic;
    if (in.fLow < u && u < in.fHigh) in.fLow = (in.fLow + u) / 2.0;
    const double v = (kf + kPeakHalfWidth) / subHarmonic;
    if (in.fLow < v && v < in.fHigh) in.fHigh = (in.fHigh + v) / 2.0;
    in.fMid = (in.fLow + in.fHigh) / 2.0;
}

// The refinement of estimate x (bins of the member's spectrum) as found, not yet written.
FundamentalRefinement FindRefinement(const AnalysisContext& context, int frame,
                                     const RefinementSpectrum& member, double x) {
    const FrameRecord& record = context.records[frame];
    FundamentalRefinement found;
    LogSpectrum* spectrum = context.analyzer->ReadLogSpectrum(frame, member.size);
    if (!spectrum) return found;
    found.outcome = RefinementOutcome::Stays;
    // The searches read up to the bin after the walk's limit; the finer look reads another size,
    // which leaves this one as it is.
    const double* sp = spectrum->Prefix(std::min(member.limit + 1, member.storedBins));

    const double p = layout::BinToMidiPitch(x, member.size);
    const double lo = std::max(p - kSearchSemitones, kLowestPitch);
    const double hi = std::min(p + kSearchSemitones, kHighestPitch);
    const double loBin = layout::MidiPitchToBin(lo, member.size);
    const double hiBin = layout::MidiPitchToBin(hi, member.size);
    const int first = IntegerPart(loBin);
    // An estimate six semitones or more above pitch 108.5 leaves no bin to search: it stays.
    if (first < 0 || first >= member.top) return found;
    const int k0 = LargestIn(sp, first, member.top, nullptr);
    HarmonicWeights weights(spectrum, member.size, NoiseFloorOf(record, member.size));
    const double d = ChooseHarmonic(weights, k0, loBin, hiBin);
    // No harmonic number fits (only possible for estimates below the searched range): the
    // estimate stays as it is.
    if (d == 0.0) return found;

    Interval in;
    in.fLow = (k0 - kPeakHalfWidth) / d;
    in.fHigh = (k0 + kPeakHalfWidth) / d;
    in.fMid = (in.fLow + in.fHigh) / 2.0;
    in.h = IntegerPart(d);
    in.kc = k0;
    const double step = in.fMid / 2.0;
    WalkHarmonics(member, sp, weights, step, in);
    if (member.replaceBounds) in.fMid = (in.fLow + in.fHigh) / 2.0;
    FinerLook(context, frame, member, in);
    found.outcome = RefinementOutcome::Narrowed;
    found.fMid = in.fMid;
    found.fHigh = in.fHigh;
    return found;
}

// Writes refinedPitch and pitchSpread of a refinement of estimate x; returns the refined
// fundamental in bins (x when the estimate stays or the spectrum could not be read).
double WriteRefinement(FrameRecord& record, const RefinementSpectrum& member, double x,
                       const FundamentalRefinement& found) {
    if (found.outcome != RefinementOutcome::Narrowed) {
        record.refinedPitch = layout::BinToMidiPitch(x, member.size);
        record.pitchSpread = 0.0;
        return x;
    }
    const double mMid = layout::BinToMidiPitch(found.fMid, member.size);
    record.refinedPitch = mMid;
    record.pitchSpread =
        (layout::BinToMidiPitch(found.fHigh, member.size) - mMid) / member.spreadDivisor;
    return found.fMid;
}

double RefineFundamental(const AnalysisContext& context, int frame,
                         const RefinementSpectrum& member, double x) {
    return WriteRefinement(context.records[frame], member, x,
                           FindRefinement(context, frame, member, x));
}

// The member that refines a fundamental of c Hz.
const RefinementSpectrum& MemberFor(double c) {
    return c >= kHighVoiceHz ? kSpectrum512 : c >= kLowVoiceHz ? kSpectrum2048 : kSpectrum8192;
}

// Hz to bins as c * size / 44100, in that order; bins go back to Hz by the bin width.
double HzToBins(double c, const RefinementSpectrum& member) {
    return c * member.size / layout::kSampleRate;
}

}  // namespace

double RefineFundamental512(const AnalysisContext& context, int frame, double x) {
    return RefineFundamental(context, frame, kSpectrum512, x);
}

double RefineFundamental2048(const AnalysisContext& context, int frame, double x) {
    return RefineFundamental(context, frame, kSpectrum2048, x);
}

double RefineFundamental8192(const AnalysisContext& context, int frame, double x) {
    return RefineFundamental(context, frame, kSpectrum8192, x);
}

FundamentalRefinement RefineFrequency(const AnalysisContext& context, int frame, double c) {
    const RefinementSpectrum& member = MemberFor(c);
    return FindRefinement(context, frame, member, HzToBins(c, member));
}

double RefinedHz(double c, const FundamentalRefinement& found) {
    const RefinementSpectrum& member = MemberFor(c);
    const double bins =
        found.outcome == RefinementOutcome::Narrowed ? found.fMid : HzToBins(c, member);
    return bins * layout::HzPerBin(member.size);
}

double WriteRefinement(FrameRecord& record, double c, const FundamentalRefinement& found) {
    const RefinementSpectrum& member = MemberFor(c);
    return WriteRefinement(record, member, HzToBins(c, member), found) *
           layout::HzPerBin(member.size);
}

double ChooseHarmonicNumber(const AnalysisContext& context, int frame, int size, int k, double a,
                            double b) {
    const HarmonicRange range = AdmissibleHarmonics(k, a, b);
    if (range.dLo == range.dHi) return range.dLo;
    if (!(range.dLo < range.dHi)) return 0.0;
    LogSpectrum* sp = context.analyzer->ReadLogSpectrum(frame, size);
    if (!sp) return range.dLo;
    HarmonicWeights weights(sp, size, NoiseFloorOf(context.records[frame], size));
    return BestHarmonic(weights, k, range);
}

}  // namespace pitchloom
