#include "engine/log_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numeric>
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

// The plain definitions every answer must match to the bit: each bin's LogMagnitude on its own,
// a full sort of the first n of them, and the first of the largest over a range.
std::vector<double> RanksByFullSort(const std::vector<std::complex<double>>& x, int n,
                                    int firstRank, int count) {
    std::vector<double> logs(n);
    for (int k = 0; k < n; ++k) logs[k] = LogMagnitude(x[k]);
    std::sort(logs.begin(), logs.end());
    return std::vector<double>(logs.begin() + firstRank, logs.begin() + firstRank + count);
}

double PeakByFullScan(const std::vector<std::complex<double>>& x, int first, int last, int* bin) {
    *bin = first;
    double best = LogMagnitude(x[first]);
    for (int k = first + 1; k <= last; ++k) {
        if (LogMagnitude(x[k]) > best) {
            best = LogMagnitude(x[k]);
            *bin = k;
        }
    }
    return best;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Kinds of spectra where the smallest values or the peak are easy to get wrong, one after the
// other so that each spectrum's smallest values lie far from the last one's.
enum class Kind { Drifting, Jumping, Ties, Duplicates, Zeros, Tiny, Huge, Close, Steep, Tone };
constexpr Kind kKinds[] = {Kind::Drifting, Kind::Jumping, Kind::Ties, Kind::Duplicates,
                           Kind::Zeros,    Kind::Tiny,    Kind::Huge, Kind::Close,
                           Kind::Steep,    Kind::Tone};

// The squared magnitudes' order of the bins.
std::vector<int> OrderOfSquares(const std::vector<std::complex<double>>& x) {
    std::vector<int> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return SquaredMagnitude(x[a]) < SquaredMagnitude(x[b]); });
    return order;
}

std::vector<std::complex<double>> MakeSpectrum(Kind kind, int bins, int index, Noise& noise) {
    std::vector<std::complex<double>> x(bins);
    const auto fill = [&](double scale) {
        for (auto& v : x) v = {noise.Next(scale), noise.Next(scale)};
    };
    const auto at = [&](int bound) {
        return static_cast<int>(std::abs(noise.Next(1.0)) * bound) % bound;
    };
    switch (kind) {
        case Kind::Drifting:
            fill(std::exp(3.0 * std::sin(0.1 * index)));
            break;
        case Kind::Jumping:
            fill(std::ldexp(1.0, at(120) - 60));
            break;
        case Kind::Ties:  // parts from a few small integers: many equal squares
            for (auto& v : x) v = {static_cast<double>(at(7) - 3), static_cast<double>(at(3))};
            break;
        case Kind::Duplicates: {  // copies of the values at and around the ranks asked for
            fill(1e-3);
            const std::vector<int> order = OrderOfSquares(x);
            for (int r : {18, 19, 21, 22}) x[order[r]] = x[order[20]];
            for (int r : {66, 67, 68, 70, 71}) x[order[r]] = x[order[69]];
            x[order[72]] = {std::nextafter(x[order[69]].real(), 1.0), x[order[69]].imag()};
            break;
        }
        case Kind::Zeros: {  // a number of zeros around the ranks asked for, the rest faint
            fill(1e-9);
            const int zeros[] = {0, 19, 20, 21, 69, 70, 71, 300, bins};
            const int count = std::min(zeros[index % 9], bins);
            for (int k = 0; k < count; ++k) x[(k * 7 + index) % bins] = {0.0, -0.0};
            break;
        }
        case Kind::Tiny:  // squares in the subnormal range or below it
            for (auto& v : x) v = {noise.Next(std::ldexp(1.0, -512 - at(30))), 0.0};
            break;
        case Kind::Huge:  // squares up to and beyond the largest double
            for (auto& v : x) v = {noise.Next(std::ldexp(1.0, 480 + at(50))), noise.Next(1e150)};
            break;
        case Kind::Close: {  // pairs of magnitudes a last bit apart
            fill(1.0);
            for (int k = 0; k + 1 < bins; k += 2) {
                const double re = 0.01 * (1 + at(50));
                x[k] = {re, 0.0};
                x[k + 1] = {std::nextafter(re, at(2) ? 1.0 : 0.0), 0.0};
            }
            break;
        }
        case Kind::Steep:  // every bin in an octave of its own
            for (int k = 0; k < bins; ++k) {
                x[k] = {std::ldexp(1.0 + noise.Next(0.5), (k * 37) % 400 - 200), 0.0};
            }
            break;
        case Kind::Tone:  // a harmonic tone in noise, as a voiced frame's spectrum
            fill(1e-4);
            for (int h = 1; h * 20 < bins; ++h)
                x[h * 20 + index % 3] += std::polar(1.0 / h, 0.3 * h);
            break;
    }
    return x;
}

// Asks every kind of question of one spectrum in an order drawn from the noise, and counts the
// answers that differ in a bit from the plain definitions.
int AnswersDiffering(LogSpectrum& spectrum, const std::vector<std::complex<double>>& x,
                     Noise& noise, const std::string& name) {
    const int bins = static_cast<int>(x.size());
    struct Question {
        bool peak;
        int a;  // first bin, or n
        int b;  // last bin, or first rank
        int count;
    };
    std::vector<Question> questions = {
        {false, std::min(1024, bins), 20, 50},
        {false, std::min(512, bins), 20, 50},
        {false, 192, 20, 50},
        {false, 70, 20, 50},
        {false, bins, 0, 70},
        {false, 100, 99, 1},
        {false, bins, 0, bins},
        {true, 5, bins - 1, 0},
        {true, 3, std::min(255, bins - 1), 0},
        {true, 3, 63, 0},
        {true, 0, 0, 0},
        {true, bins - 4, bins - 1, 0},
        {true, 0, bins - 1, 0},
        {true, 17, 18 + bins / 3, 0},
    };
    // Shuffled, with some of the logarithms taken before.
    for (int i = static_cast<int>(questions.size()) - 1; i > 0; --i) {
        std::swap(questions[i], questions[static_cast<int>(std::abs(noise.Next(1.0)) * i)]);
    }
    spectrum.ServeBins(x.data());
    const int prefixes[] = {0, 0, 0, 5, 101, 192, bins};
    spectrum.Prefix(prefixes[static_cast<int>(std::abs(noise.Next(1.0)) * 7) % 7]);
    int differing = 0;
    for (const Question& q : questions) {
        if (q.peak) {
            int expectedBin = 0;
            const double expected = PeakByFullScan(x, q.a, q.b, &expectedBin);
            int bin = -1;
            const double got = spectrum.Peak(q.a, q.b, &bin);
            if (!SameBits(got, expected) || bin != expectedBin) {
                ADD_FAILURE() << name << ": peak over " << q.a << "..." << q.b << " " << got
                              << " in bin " << bin << ", expected " << expected << " in bin "
                              << expectedBin;
                ++differing;
            }
            continue;
        }
        const std::vector<double> expected = RanksByFullSort(x, q.a, q.b, q.count);
        std::vector<double> got(q.count);
        spectrum.Ranks(q.a, q.b, q.count, got.data());
        for (int r = 0; r < q.count; ++r) {
            if (!SameBits(got[r], expected[r])) {
                ADD_FAILURE() << name << ": rank " << q.b + r << " of " << q.a << " bins " << got[r]
                              << ", expected " << expected[r];
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// Runs of spectra of every kind, each kind after each other one and a long drifting run, asked
// with the processor's vector passes and with the plain ones; odd sizes leave every pass a tail.
TEST(LogSpectrumTest, RanksAndPeaksMatchTheFullSortOnManySpectra) {
    for (const bool plain : {false, true}) {
        SetLogSpectrumPlainPassesForTesting(plain);
        for (const int bins : {1024, 203}) {
            LogSpectrum spectrum(bins);
            ASSERT_TRUE(spectrum.Usable());
            Noise noise{static_cast<std::uint64_t>(bins) * 7919};
            int differing = 0;
            for (int s = 0; s < 600 && differing < 5; ++s) {
                const Kind kind =
                    s < 200 ? kKinds[s % std::size(kKinds)]
                            : (s < 400 ? kKinds[(s * 7 / 3) % std::size(kKinds)] : Kind::Drifting);
                const std::vector<std::complex<double>> x = MakeSpectrum(kind, bins, s, noise);
                const std::string name = std::string(plain ? "plain" : "vector") + " passes, " +
                                         std::to_string(bins) + " bins, spectrum " +
                                         std::to_string(s) + " of kind " +
                                         std::to_string(static_cast<int>(kind));
                differing += AnswersDiffering(spectrum, x, noise, name);
            }
            EXPECT_EQ(differing, 0);
        }
    }
    SetLogSpectrumPlainPassesForTesting(false);
}

}  // namespace
}  // namespace pitchloom
