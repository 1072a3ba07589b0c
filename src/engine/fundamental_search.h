// FindFundamental: the fundamental frequency of one frame from its floor-free 8192-point spectrum.
//
// The strongest peak above bin 4 is taken as some harmonic of the voice. Its harmonic number is
// settled by following its own overtones, then 15 sub-harmonic candidates (the peak divided by
// 1 ... 15) are scored against the first eight harmonics each would have; continuity with the
// previous frame may override the winner. The peak is placed to 1/64 of a bin with a cubic spline
// and, for low voices, the result is refined by an autocorrelation of the waveform.
//
// Reads `phase` of records f and f - 1 and `peakBin8192`, `bestScore` of record f - 1; writes
// `candidateScores` and `bestScore` of record f (left untouched when there is no strong peak at
// all). Reads the frame's 8192 samples from the analyser for the autocorrelation.
// All frequencies are in 8192-point bins (44100 / 8192 Hz each).
#pragma once

#include "engine/analysis_context.h"
#include "engine/signal_layout.h"

namespace pitchloom {

inline constexpr int kSpectrumBins8192 = layout::kStoredBins8192;

// prevBin: the previous frame's pitch in bins, 0 for none. F: 1024 floor-free spectral values
// (natural log magnitudes above the frame's noise floor, never negative). Returns the fundamental
// in bins, or 0 when the frame has none.
double FindFundamental(const AnalysisContext& context, double prevBin, int f, const double* F);

// A fallback that carries a previous pitch through a frame the search found nothing in: the
// strongest peak above bin 4 divided by its nearest whole ratio to prevBin (at least 1).
double ContinuePitch(double prevBin, const double* F);

}  // namespace pitchloom
