// Peak helpers over a log-magnitude spectrum: a local peak near a position, whether a bin stands
// out from its neighbourhood, and the position of a peak to 1/64 of a bin.
//
// Window ends are integer parts of ceil(centre -/+ halfWidth), held inside the spectrum.
#pragma once

namespace pitchloom {

struct LocalPeak {
    double value;  // the peak's value, 0 when there is none
    int bin;       // its bin; -2 when the window's maximum is on its edge, -1 when not a peak
};

// The maximum of spectrum[ceil(centre - halfWidth) ... ceil(centre + halfWidth)] when it lies
// strictly inside that window and neither neighbour is higher.
LocalPeak FindLocalPeak(const double* spectrum, int n, double centre, double halfWidth);

// True when spectrum[integer part of centre] is at least 2.0 above the mean of the window that
// FindLocalPeak would search.
bool IsProminentPeak(const double* spectrum, int n, double centre, double halfWidth);

// The peak near bin `peakBin` of a 1024-bin spectrum placed to 1/64 of a bin: a window of 5 to 11
// bins around it (fewer at the ends of the spectrum) is widened while its ends stay at least 3/4
// of the peak and still fall outward, then resampled by a natural cubic spline.
double RefinePeakPosition(const double* spectrum, int peakBin);

}  // namespace pitchloom
