// The direct sum behind CrossCorr (platform/dsp.h) for the lags it gives that way: for every lag
// from lowLag to highLag, out[lag - lowLag] += sum over k of a[k] * b[k + lag], over the k for
// which both elements exist, each out value taking its terms in increasing k (so that its
// rounding is that of the sum as the definition reads). out must not overlap a or b.
#pragma once

namespace pitchloom {

void CrossCorrDirect(const double* a, int na, const double* b, int nb, double* out, int lowLag,
                     int highLag);

}  // namespace pitchloom
