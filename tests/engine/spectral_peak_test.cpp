// Local peak search, prominence test and sub-bin peak placement on hand-made spectra.
#include "engine/spectral_peak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pitch_test_support.h"

namespace pitchloom {
namespace {

using test::AddPeak;

TEST(SpectralPeakTest, FindLocalPeakReportsAPeakInsideItsWindow) {
    std::vector<double> s(1024, 0.0);
    AddPeak(s, 100, 8.0);
    const LocalPeak peak = FindLocalPeak(s.data(), 1024, 99.5, 10.0);
    EXPECT_EQ(peak.bin, 100);
    EXPECT_EQ(peak.value, 8.0);
}

TEST(SpectralPeakTest, FindLocalPeakRejectsAMaximumOnTheWindowEdge) {
    std::vector<double> s(1024, 0.0);
    AddPeak(s, 100, 8.0);
    // Window [ceil(86.5), ceil(96.5)] = [87, 97] climbs into the peak's shoulder at 98.
    s[97] = 1.0;
    EXPECT_EQ(FindLocalPeak(s.data(), 1024, 91.5, 5.0).bin, -2);
    // A flat window's first bin is its maximum: no peak either.
    EXPECT_EQ(FindLocalPeak(s.data(), 1024, 500.0, 5.0).bin, -2);
    // A window starting past the spectrum.
    const LocalPeak outside = FindLocalPeak(s.data(), 1024, 1100.0, 5.0);
    EXPECT_EQ(outside.bin, -2);
    EXPECT_EQ(outside.value, 0.0);
}

TEST(SpectralPeakTest, IsProminentPeakNeedsTwoAboveTheWindowMean) {
    // Window [ceil(8.7), ceil(12.7)] = [9, 13]; the centre's integer part, bin 10, is tested.
    std::vector<double> s(64, 1.0);
    s[10] = 3.5;  // mean 1.5: exactly 2.0 above
    EXPECT_TRUE(IsProminentPeak(s.data(), 64, 10.7, 2.0));
    s[10] = 3.49;
    EXPECT_FALSE(IsProminentPeak(s.data(), 64, 10.7, 2.0));
}

TEST(SpectralPeakTest, RefinePeakPositionFindsAnOffCentrePeak) {
    // A parabola peaking between bins: the spline maximum lies within 2/64 bin of its vertex.
    for (const double vertex : {300.0, 300.25, 300.5, 299.8}) {
        std::vector<double> s(1024, 0.0);
        for (int i = 295; i <= 305; ++i) {
            s[i] = std::max(0.0, 10.0 - 1.5 * (i - vertex) * (i - vertex));
        }
        EXPECT_NEAR(RefinePeakPosition(s.data(), 300), vertex, 2.0 / 64.0) << vertex;
    }
}

TEST(SpectralPeakTest, RefinePeakPositionWidensAcrossABroadPeak) {
    // A broad, symmetric peak: ends stay above 3/4 of the top and keep falling outward, so the
    // window grows to 11 bins; the position stays on the symmetric centre.
    std::vector<double> s(1024, 0.0);
    for (int d = -7; d <= 7; ++d) {
        s[500 + d] = 10.0 - 0.04 * d * d;
    }
    EXPECT_DOUBLE_EQ(RefinePeakPosition(s.data(), 500), 500.0);
}

TEST(SpectralPeakTest, RefinePeakPositionNearTheTopUsesTheBinsLeft) {
    std::vector<double> s(1024, 0.0);
    s[1021] = 4.0;
    s[1022] = 9.0;
    s[1023] = 4.0;
    // The window [1020, 1024] would leave the spectrum: four points, 1020 ... 1023.
    EXPECT_NEAR(RefinePeakPosition(s.data(), 1022), 1022.0, 0.1);
    const double top = RefinePeakPosition(s.data(), 1023);
    EXPECT_GE(top, 1021.0);
    EXPECT_LT(top, 1023.0);
}

}  // namespace
}  // namespace pitchloom
