#include "engine/log_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/dsp.h"
#include "platform/log_magnitudes.h"

namespace pitchloom {
namespace {

constexpr int kBins = 1024;
constexpr int kFirstRank = 20;
constexpr int kRanks = 50;

// A spectrum of kBins complex bins and, beside it, its log magnitudes as a whole-spectrum pass
// computes them: what every answer of LogSpectrum must equal to the bit.
struct Bins {
    std::string name;
    std::vector<std::complex<double>> x;
};

std::vector<double> WholeLogs(const Bins& b) {
    std::vector<double> logs(kBins);
    LogMagnitudes(b.x.data(), kBins, logs.data());
    return logs;
}

// Deterministic noise in (-scale, scale), the same on every machine.
struct Noise {
    std::uint64_t state;
    double Next(double scale) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return scale * (static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0);
    }
};

Bins NoiseBins(const std::string& name, double scale, std::uint64_t seed) {
    Noise noise{seed};
    Bins b{name, std::vector<std::complex<double>>(kBins)};
    for (auto& v : b.x) v = {noise.Next(scale), noise.Next(scale)};
    return b;
}

// How many of the values at ranks 20 ... 69 that LogSpectrum gives for the first n bins differ
// from a full sort's of the whole-spectrum logs.
int RanksDiffering(LogSpectrum& spectrum, const std::vector<double>& logs, int n) {
    std::vector<double> expected(kFirstRank + kRanks);
    SmallestInOrder(logs.data(), n, kFirstRank + kRanks, expected.data());
    double got[kRanks];
    spectrum.Ranks(n, kFirstRank, kRanks, got);
    int differing = 0;
    for (int r = 0; r < kRanks; ++r) differing += got[r] != expected[kFirstRank + r] ? 1 : 0;
    return differing;
}

// Spectra whose peaks and smallest values sit where an exact answer is easy to get wrong: equal
// magnitudes in different bins, magnitudes a last bit apart, zeros, a peak in the first or last
// bin, and levels far apart from one spectrum to the next (the limit on the smallest values found
// for one spectrum is a poor guess for the next).
std::vector<Bins> Cases() {
    std::vector<Bins> cases;
    cases.push_back(NoiseBins("noise", 1.0, 1));
    cases.push_back(NoiseBins("loud noise", 1e5, 2));
    cases.push_back(NoiseBins("faint noise", 1e-7, 3));

    Bins tied = NoiseBins("equal magnitudes", 1.0, 4);
    for (int k = 0; k < kBins; k += 3) tied.x[k] = {0.25, -0.5};  // many equal smallest
    for (int k = 100; k < kBins; k += 97) tied.x[k] = {40.0, 30.0};
    for (int k = 150; k < kBins; k += 101) tied.x[k] = {-30.0, 40.0};  // the same magnitude
    cases.push_back(tied);

    Bins close = NoiseBins("magnitudes a last bit apart", 1.0, 5);
    for (int k = 0; k < kBins; k += 2) {
        const double re = 0.01 * (1 + k % 40);
        close.x[k] = {re, 0.0};
        close.x[k + 1] = {std::nextafter(re, 1.0), 0.0};
    }
    close.x[700] = {50.0, 0.0};
    close.x[900] = {std::nextafter(50.0, 100.0), 0.0};
    cases.push_back(close);

    Bins zeros = NoiseBins("zeros and a peak in the last bin", 1.0, 6);
    for (int k = 0; k < 300; ++k) zeros.x[k * 3] = {0.0, -0.0};
    zeros.x[kBins - 1] = {1e3, 1e3};
    cases.push_back(zeros);

    Bins first = NoiseBins("a peak in the first bin", 1e-3, 7);
    first.x[0] = {-5.0, 0.0};
    cases.push_back(first);

    cases.push_back(NoiseBins("loud again", 3e4, 8));
    return cases;
}

// Every question asked of one served spectrum gives the whole-spectrum answer, in whatever order
// the questions come, and one spectrum object answers a run of very different spectra in turn.
TEST(LogSpectrumTest, AnswersAsTheWholeLogSpectrumDoes) {
    struct Range {
        int first;
        int last;
    };
    const Range peaks[] = {{5, 1023}, {3, 255}, {3, 63}, {0, 0}, {1020, 1023}, {0, 1023}};
    const int rankedCounts[] = {1024, 512, 192, 70};
    LogSpectrum spectrum(kBins);
    ASSERT_TRUE(spectrum.Usable());
    for (int round = 0; round < 2; ++round) {
        for (const Bins& b : Cases()) {
            SCOPED_TRACE(b.name + (round ? ", ranks first" : ", peaks first"));
            const std::vector<double> logs = WholeLogs(b);
            spectrum.ServeBins(b.x.data());
            auto checkRanks = [&] {
                for (int n : rankedCounts) EXPECT_EQ(RanksDiffering(spectrum, logs, n), 0) << n;
            };
            if (round == 1) checkRanks();
            for (const Range& p : peaks) {
                int expectedIndex = 0;
                const double expected =
                    MaxExt(logs.data() + p.first, p.last - p.first + 1, &expectedIndex);
                int bin = -1;
                EXPECT_EQ(spectrum.Peak(p.first, p.last, &bin), expected) << p.first;
                EXPECT_EQ(bin, p.first + expectedIndex) << p.first;
            }
            if (round == 0) checkRanks();
            // A prefix of any length, then the rest: every value as the whole pass gave it.
            const double* prefix = spectrum.Prefix(101);
            for (int k = 0; k < 101; ++k) ASSERT_EQ(prefix[k], logs[k]) << k;
            const double* all = spectrum.All();
            for (int k = 0; k < kBins; ++k) ASSERT_EQ(all[k], logs[k]) << k;
            // Once complete, the answers no longer read the bins.
            Bins copy = b;
            spectrum.ServeBins(copy.x.data());
            spectrum.Prefix(7);
            spectrum.Complete();
            copy.x.assign(kBins, {1.0, 1.0});
            int bin = -1;
            EXPECT_EQ(spectrum.Peak(0, kBins - 1, &bin), MaxExt(logs.data(), kBins, nullptr));
            EXPECT_EQ(spectrum.All()[kBins - 1], logs[kBins - 1]);
        }
    }
}

// A long run of spectra whose level drifts and jumps, as a recording's frames do: the smallest
// values of each are found from the last one's limit, widened or narrowed, and every answer is the
// whole-spectrum one. Every value asked for is compared, so a logarithm taken by another sequence
// of operations shows wherever it changes a last bit.
TEST(LogSpectrumTest, RanksOfARunOfSpectraAsTheWholeLogSpectrumGives) {
    constexpr int kSpectra = 400;
    const int rankedCounts[] = {1024, 512, 192};
    LogSpectrum spectrum(kBins);
    int differing = 0;
    for (int s = 0; s < kSpectra && differing == 0; ++s) {
        const double scale = std::exp(4.0 * std::sin(0.05 * s)) * (s % 37 == 0 ? 1e4 : 1.0);
        const Bins b = NoiseBins("run", scale, 100 + s);
        const std::vector<double> logs = WholeLogs(b);
        spectrum.ServeBins(b.x.data());
        for (int n : rankedCounts) differing += RanksDiffering(spectrum, logs, n);
        EXPECT_EQ(differing, 0) << "spectrum " << s;
    }
}

// Given log magnitudes and silence are answered from the values themselves.
TEST(LogSpectrumTest, ServesGivenLogsAndSilence) {
    LogSpectrum spectrum(256);
    std::vector<double> logs(256);
    for (int k = 0; k < 256; ++k) logs[k] = std::sin(0.37 * k) * 3.0 - (k == 200 ? -9.0 : 0.0);
    spectrum.ServeLogs(logs.data());
    int bin = -1;
    EXPECT_EQ(spectrum.Peak(3, 255, &bin), logs[200]);
    EXPECT_EQ(bin, 200);
    EXPECT_EQ(RanksDiffering(spectrum, logs, 192), 0);

    const double kMinusInf = -std::numeric_limits<double>::infinity();
    spectrum.ServeSilence();
    EXPECT_EQ(spectrum.Peak(3, 255, &bin), kMinusInf);
    EXPECT_EQ(bin, 3);  // the first of equal values
    double ranked[kRanks];
    spectrum.Ranks(192, kFirstRank, kRanks, ranked);
    EXPECT_EQ(ranked[0], kMinusInf);
    EXPECT_EQ(ranked[kRanks - 1], kMinusInf);
}

}  // namespace
}  // namespace pitchloom
