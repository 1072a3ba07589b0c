// The direct correlation sum against the sum taken one k at a time over every lag, bit for bit:
// vectors of every small length, lag ranges inside, across and beyond the overlap, negative lags,
// and values of very different sizes, so that any other order of a lag's terms shows in its bits.
#include "platform/direct_correlation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pitchloom {
namespace {

// The sum as it was taken before: for each k in turn, its term added to every lag it reaches.
void OneKAtATime(const double* a, int na, const double* b, int nb, double* out, int lowLag,
                 int highLag) {
    for (int k = 0; k < na; ++k) {
        const int first = std::max(lowLag, -k);
        const int last = std::min(highLag, nb - 1 - k);
        for (int lag = first; lag <= last; ++lag) out[lag - lowLag] += a[k] * b[k + lag];
    }
}

// Signed values spread over eight orders of magnitude.
std::vector<double> Values(int n, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> exponent(-4.0, 4.0);
    std::vector<double> v(n);
    for (double& x : v) x = unit(random) * std::pow(10.0, exponent(random));
    return v;
}

TEST(DirectCorrelationTest, EveryLagTakesItsTermsInIncreasingK) {
    std::mt19937 random(77);
    struct Shape {
        int na;
        int nb;
    };
    std::vector<Shape> shapes;
    for (int na = 1; na <= 12; ++na) {
        for (int nb : {1, 2, 3, 5, 8, 13}) shapes.push_back({na, nb});
    }
    for (const Shape shape : {Shape{70, 70}, Shape{33, 70}, Shape{70, 9}, Shape{209, 209},
                              Shape{701, 701}, Shape{1753, 1753}}) {
        shapes.push_back(shape);
    }
    for (const Shape& s : shapes) {
        const std::vector<double> a = Values(s.na, random);
        const std::vector<double> other = Values(s.nb, random);
        const bool autocorrelation = s.na == s.nb && random() % 2 == 0;
        const std::vector<double>& b = autocorrelation ? a : other;
        // Every overlapping lag, the search's narrow ranges of positive lags, a range that starts
        // before the overlap and one that ends after it.
        const int lowest = -(s.na - 1);
        const int highest = s.nb - 1;
        const int ranges[][2] = {{lowest, highest},
                                 {std::min(highest, s.nb / 5), std::min(highest, s.nb / 5 + 30)},
                                 {lowest - 3, lowest + 4},
                                 {highest - 6, highest + 2},
                                 {-2, 2}};
        for (const auto& range : ranges) {
            const int low = range[0];
            const int high = range[1];
            if (high < low) continue;
            // Both start from the same values, which the sums are added to.
            std::vector<double> expected = Values(high - low + 1, random);
            std::vector<double> got = expected;
            OneKAtATime(a.data(), s.na, b.data(), s.nb, expected.data(), low, high);
            CrossCorrDirect(a.data(), s.na, b.data(), s.nb, got.data(), low, high);
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got[i]),
                          std::bit_cast<std::uint64_t>(expected[i]))
                    << "na " << s.na << " nb " << s.nb << " lags " << low << ".." << high
                    << " at lag " << low + static_cast<int>(i);
            }
        }
    }
}

}  // namespace
}  // namespace pitchloom
