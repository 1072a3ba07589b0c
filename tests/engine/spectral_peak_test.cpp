// Local peak search, prominence test and sub-bin peak placement on hand-made spectra.
#include "engine/spectral_peak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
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

// The test as the expression reads: the centre bin less the window's mean summed in order.
bool ProminentByMean(const std::vector<double>& s, double centre, double halfWidth) {
    const int n = static_cast<int>(s.size());
    const int lo = std::max(static_cast<int>(std::ceil(centre - halfWidth)), 0);
    const int hi = std::min(static_cast<int>(std::ceil(centre + halfWidth)), n - 1);
    const int at = static_cast<int>(centre);
    if (hi < lo || at < 0 || at > n - 1) return false;
    double sum = 0.0;
    for (int i = lo; i <= hi; ++i) sum += s[i];
    return s[at] - sum / (hi - lo + 1) >= 2.0;
}

// Windows of 1 to 200 bins whose centre lies within a few ulps of 2.0 above their mean (where
// a sum in another order could answer differently), clearly away from it, or holds a value that
// is not finite: the answer is the in-order expression's every time.
TEST(SpectralPeakTest, IsProminentPeakDecidesNearTiesAsTheMeanInOrder) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(0.0, 12.0);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    int ties = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int width = 1 + trial % 200;
        std::vector<double> s(width + 2);
        for (double& v : s)
            v = trial % 3 == 0 ? std::round(value(random) * 8.0) / 8.0 : value(random);
        const double centre = 1.0 + width / 2;
        const double halfWidth = width / 2.0 - 0.01;
        const int at = static_cast<int>(centre);
        // Put the centre bin a few ulps around 2.0 above the mean of the others' part.
        double sum = 0.0;
        const int lo = static_cast<int>(std::ceil(centre - halfWidth));
        const int hi = static_cast<int>(std::ceil(centre + halfWidth));
        for (int i = lo; i <= hi; ++i) sum += i == at ? 0.0 : s[i];
        const int n = hi - lo + 1;
        if (n > 1 && trial % 2 == 0) {
            // x = 2 + (sum + x) / n  <=>  x = (2n + sum) / (n - 1)
            double x = (2.0 * n + sum) / (n - 1);
            for (int step = trial % 7 - 3; step < 0; ++step) x = std::nextafter(x, 0.0);
            for (int step = trial % 7 - 3; step > 0; --step) x = std::nextafter(x, 100.0);
            s[at] = x;
            ++ties;
        }
        if (trial % 97 == 0) s[lo + trial % n] = trial % 2 ? kInf : std::nan("");
        EXPECT_EQ(IsProminentPeak(s.data(), width + 2, centre, halfWidth),
                  ProminentByMean(s, centre, halfWidth))
            << "trial " << trial;
    }
    EXPECT_GT(ties, 5000);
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
