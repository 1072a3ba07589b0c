#include "platform/log_magnitudes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace pitchloom {
namespace {

double FromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::uint64_t Bits(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// Every value of the run against the one-value reference, bit for bit.
void ExpectSameBits(const std::vector<std::complex<double>>& values, const char* what) {
    std::vector<double> got(values.size());
    LogMagnitudes(values.data(), static_cast<int>(values.size()), got.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double expected = LogMagnitude(values[i]);
        ASSERT_EQ(Bits(got[i]), Bits(expected)) << what << ": value " << i << " = " << values[i]
                                                << " gave " << got[i] << ", not " << expected;
    }
}

// Magnitudes of every scale from subnormal to near the largest double, in every interval of the
// logarithm's table, given as real values, as imaginary values and spread over both parts.
TEST(LogMagnitudesTest, EqualsTheScalarFormToTheBitOverTheWholeRange) {
    std::uint64_t state = 88172645463325252u;
    std::vector<std::complex<double>> values;
    for (int i = 0; i < 1 << 20; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Any positive finite double, exponents spread evenly.
        const double m = FromBits(state % 0x7fefffffffffffffu + 1);
        switch (i % 3) {
            case 0:
                values.emplace_back(m, 0.0);
                break;
            case 1:
                values.emplace_back(-0.0, -m);
                break;
            default:
                values.emplace_back(m * 0.28, m * -0.96);
                break;
        }
    }
    ExpectSameBits(values, "random magnitudes");
}

// Magnitudes close to 1 take the library's other branch; zero, the edges of that branch and of
// the normal range are where a lane leaves the vector path.
TEST(LogMagnitudesTest, EqualsTheScalarFormAtTheEdgesOfItsBranches) {
    const double kInf = std::numeric_limits<double>::infinity();
    std::vector<std::complex<double>> values;
    for (double edge : {1.0, 1.0 - 0x1p-4, 1.0 + 0x1.09p-4, 0x1p-1022, 0x1.6p-1, 0x1.6p0}) {
        double below = edge;
        double above = edge;
        for (int step = 0; step < 64; ++step) {
            values.emplace_back(below, 0.0);
            values.emplace_back(above, 0.0);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, kInf);
        }
    }
    for (double special : {0.0, -0.0, 0x1p-1074, 0x1p-1060, 1e-300, 1e300}) {
        values.emplace_back(special, 0.0);
        values.emplace_back(0.0, special);
    }
    for (int i = 0; i < 4096; ++i) values.emplace_back(0.9 + i * (0.2 / 4096), 0.0);
    ExpectSameBits(values, "edges");
}

// Runs of every length up to a few vectors, so that the part after the last whole group of four
// is covered.
TEST(LogMagnitudesTest, RunsOfAnyLength) {
    for (int n = 0; n <= 13; ++n) {
        std::vector<std::complex<double>> values;
        for (int i = 0; i < n; ++i) values.emplace_back(0.5 + i, i % 2 ? 0.0 : 1.5 * i);
        ExpectSameBits(values, "short run");
        // Parts whose squares are not exact, where a fused multiply-add would round differently.
        for (int round = 0; round < 64; ++round) {
            values.clear();
            for (int i = 0; i < n; ++i) {
                values.emplace_back(std::sin(round * 13.0 + i) * 1e3, std::cos(round * 7.0 + i));
            }
            ExpectSameBits(values, "short run of inexact squares");
        }
    }
    double untouched = 7.0;
    LogMagnitudes(nullptr, 0, &untouched);
    EXPECT_EQ(untouched, 7.0);
}

}  // namespace
}  // namespace pitchloom
