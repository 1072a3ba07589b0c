// Fundamental refinement: places a frame's fundamental precisely by walking its harmonics up one
// of its spectra, on the spectrum whose resolution suits the pitch (512 points for high voices,
// 2048 for the middle, 8192 for low ones).
//
// From the strongest peak within six semitones of the estimate x, each harmonic peak found further
// up narrows the interval [fLow, fHigh] the fundamental may lie in; the result is the middle of
// the final interval, in bins of the same spectrum as x. Each member writes refinedPitch (the
// result's fractional MIDI pitch) and pitchSpread (the interval's upper half, in semitones) of the
// frame. The 512- and 2048-point members take a finer look at the next larger spectrum when the
// interval is still wider than about three semitones.
#pragma once

#include "engine/analysis_context.h"

namespace pitchloom {

// What a refinement found, before it is written to the frame's record: the outcome, and for a
// narrowed interval its middle (the refined fundamental) and upper bound in bins of the spectrum
// refined. None when that spectrum could not be read, which is written like an estimate that stays.
struct FundamentalRefinement {
    RefinementOutcome outcome = RefinementOutcome::None;
    double fMid = 0.0;
    double fHigh = 0.0;
};

// The refinement of a fundamental of c Hz (c > 0) on the spectrum that resolves its height best:
// 512 points from 660 Hz on, 2048 from 165 Hz, 8192 below. Writes nothing; the same frame and c
// give the same refinement whenever it is made.
FundamentalRefinement RefineFrequency(const AnalysisContext& context, int frame, double c);
// The refined frequency in Hz of a refinement of c Hz.
double RefinedHz(double c, const FundamentalRefinement& found);
// Writes refinedPitch and pitchSpread of a refinement of c Hz into the record; returns RefinedHz.
double WriteRefinement(FrameRecord& record, double c, const FundamentalRefinement& found);

double RefineFundamental512(const AnalysisContext& context, int frame, double x);
double RefineFundamental2048(const AnalysisContext& context, int frame, double x);
double RefineFundamental8192(const AnalysisContext& context, int frame, double x);

// Which harmonic of a fundamental in [a, b] (bins of the size-point spectrum) the peak at bin k
// is: the admissible harmonic number d whose harmonic series, with fundamental (k + 0.5) / d,
// meets the most energy above the frame's noise floor (each harmonic j weighted 1 / j). Returns
// the single admissible number without reading the spectrum, and 0 when none is admissible.
double ChooseHarmonicNumber(const AnalysisContext& context, int frame, int size, int k, double a,
                            double b);

}  // namespace pitchloom
