// The searches behind MaxExt (platform/dsp.h): the largest of v[0 .. n-1] and the first index at
// which it stands, for n >= 1. Each gives MaxExt's result to the bit: an element wins only by
// comparing greater than the best so far (a NaN never does, so it is chosen only when it stands
// first), and of equal maxima, equal zeros of either sign included, the first one is taken and
// returned as it stands. MaxExt picks one by the length and the processor.
#pragma once

namespace pitchloom {

// One pass from left to right: the cheapest for a few elements.
double MaxSearchInOrder(const double* v, int n, int* index);
// Eight interleaved lanes, each keeping its own best and the first index of it, merged at the end;
// in instructions every x86-64 processor has.
double MaxSearchInLanes(const double* v, int n, int* index);
// The same lanes in 256-bit vectors: only on a processor with AVX2 (CpuHasAvx2(),
// platform/cpu_features.h).
double MaxSearchInLanesAvx2(const double* v, int n, int* index);

}  // namespace pitchloom
