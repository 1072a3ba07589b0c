#include "platform/dsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace pitchloom {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Reference transform, X[k] = sum x[j] e^(-2 pi i k j / n), in long double, with the twiddle of
// k j taken modulo n from a table so that large products lose no precision.
std::vector<std::complex<long double>> DirectDft(const std::vector<double>& x) {
    const long n = static_cast<long>(x.size());
    std::vector<std::complex<long double>> twiddle(n);
    for (long m = 0; m < n; ++m) twiddle[m] = std::polar(1.0L, -2.0L * kPi * m / n);
    std::vector<std::complex<long double>> out(n / 2 + 1);  // the bins the transform gives
    for (long k = 0; k <= n / 2; ++k) {
        std::complex<long double> sum = 0.0L;
        for (long j = 0; j < n; ++j) sum += static_cast<long double>(x[j]) * twiddle[(k * j) % n];
        out[k] = sum;
    }
    return out;
}

struct TransformCase {
    const char* name;
    int n;
    std::function<double(int j, int n)> sample;
};

class ForwardFftTest : public testing::TestWithParam<TransformCase> {};

// The transform matches the direct sum bin by bin, its log magnitudes are ln |X[k]|, and the
// input is left as it was.
TEST_P(ForwardFftTest, MatchesDirectDft) {
    const TransformCase& c = GetParam();
    auto fft = ForwardFft::Create(c.n);
    ASSERT_NE(fft, nullptr);
    ASSERT_EQ(fft->Size(), c.n);
    std::vector<double> x(c.n);
    for (int j = 0; j < c.n; ++j) x[j] = c.sample(j, c.n);
    std::copy(x.begin(), x.end(), fft->Input());
    fft->Execute();

    const auto expected = DirectDft(x);
    long double scale = 0.0L;
    for (const auto& v : expected) scale = std::max(scale, std::abs(v));
    const int bins = c.n / 2 + 1;
    std::vector<double> logs(bins);
    fft->LogMagnitudes(0, bins, logs.data());
    for (int k = 0; k < bins; ++k) {
        const auto diff = std::complex<long double>(fft->Output()[k]) - expected[k];
        ASSERT_LE(std::abs(diff), 1e-9L * scale) << "bin " << k;
        const long double magnitude = std::abs(expected[k]);
        if (magnitude > 1e-6L * scale) {
            ASSERT_NEAR(logs[k], std::log(magnitude), 1e-9) << "bin " << k;
        }
    }
    for (int j = 0; j < c.n; ++j) ASSERT_EQ(fft->Input()[j], x[j]);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, ForwardFftTest,
    testing::Values(TransformCase{"Impulse8", 8, [](int j, int) { return j == 3 ? 1.0 : 0.0; }},
                    TransformCase{"Constant16", 16, [](int, int) { return 0.25; }},
                    TransformCase{"Cosine512", 512,
                                  [](int j, int n) { return std::cos(2.0 * kPi * 37.0 * j / n); }},
                    TransformCase{"OffBinSineAndNoise2048", 2048,
                                  [](int j, int) {
                                      return 0.7 * std::sin(0.0731 * j + 0.3) +
                                             0.01 * std::sin(12345.678 * j * j);
                                  }},
                    TransformCase{"Chirp8192", 8192,
                                  [](int j, int n) {
                                      return std::sin(kPi * 0.9 * static_cast<double>(j) * j / n) -
                                             0.1;
                                  }}),
    [](const testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

TEST(ForwardFftTest, ZeroInputGivesMinusInfinityLogs) {
    auto fft = ForwardFft::Create(512);
    ASSERT_NE(fft, nullptr);
    std::fill(fft->Input(), fft->Input() + 512, 0.0);
    fft->Execute();
    std::vector<double> logs(257);
    fft->LogMagnitudes(0, 257, logs.data());
    for (double v : logs) EXPECT_EQ(v, -kInf);
}

// The peak of a range of log magnitudes is exactly the largest of the values LogMagnitudes gives
// there, including ranges where several bins come within a hair of each other and silence.
TEST(ForwardFftTest, PeakLogMagnitudeIsTheLargestLogMagnitude) {
    auto fft = ForwardFft::Create(2048);
    ASSERT_NE(fft, nullptr);
    const std::function<double(int)> inputs[] = {
        [](int j) { return std::sin(0.3 * j) + 0.01 * std::sin(7.1 * j * j); },
        [](int j) { return std::cos(kPi * 2.0 * 64.0 * j / 2048.0); },  // one exact bin
        [](int j) { return std::cos(kPi * 2.0 * 64.5 * j / 2048.0); },  // two equal bins
        [](int j) { return j == 0 ? 1.0 : 0.0; },                       // every bin equal
        [](int) { return 0.0; },                                        // silence
    };
    std::vector<double> logs(1025);
    for (const auto& input : inputs) {
        for (int j = 0; j < 2048; ++j) fft->Input()[j] = input(j);
        fft->Execute();
        fft->LogMagnitudes(0, 1025, logs.data());
        for (const auto& [first, count] : {std::pair{0, 1025}, {5, 1019}, {60, 10}, {3, 1}}) {
            EXPECT_EQ(fft->PeakLogMagnitude(first, count),
                      MaxExt(logs.data() + first, count, nullptr))
                << first << " +" << count;
        }
    }
    EXPECT_EQ(fft->PeakLogMagnitude(0, 0), -kInf);
}

// Plans are made under a lock: threads that create transforms of new sizes at the same time, and
// correlate through them, all get the results one thread alone gets.
TEST(ForwardFftTest, ThreadsMayPlanAndTransformAtOnce) {
    auto work = [](int seed) {
        std::vector<double> results;
        for (int n = 4; n <= 32768; n *= 2) {
            auto fft = ForwardFft::Create(n);
            if (!fft) return std::vector<double>();
            for (int j = 0; j < n; ++j) fft->Input()[j] = std::sin(0.37 * j + seed);
            fft->Execute();
            results.push_back(std::abs(fft->Output()[n / 4]));
        }
        std::vector<double> v(3000), out(700);
        for (int j = 0; j < 3000; ++j) v[j] = std::sin(0.01 * j * seed);
        CrossCorr(v.data(), 3000, v.data(), 3000, out.data(), 100, 799);
        results.insert(results.end(), out.begin(), out.end());
        return results;
    };
    std::vector<std::vector<double>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { got[t] = work(t + 1); });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(got[t], work(t + 1)) << "thread " << t;
}

TEST(ForwardFftTest, RefusesSizesThatAreNotPowersOfTwo) {
    for (int n : {-8, 0, 1, 3, 1000, 4097}) EXPECT_EQ(ForwardFft::Create(n), nullptr) << n;
}

// The cached tables of the common lengths hold exactly the formula's values, as the other
// lengths do.
TEST(WinHammingTest, MultipliesByTheFormulaValues) {
    for (int n : {2, 5, 100, 512, 2048, 4096}) {
        std::vector<double> v(n, 2.0);
        WinHamming(v.data(), n);
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(v[k], 2.0 * (0.54 - 0.46 * std::cos(2.0 * kPi * k / (n - 1))))
                << "n " << n << " k " << k;
        }
        EXPECT_NEAR(v.front(), 0.16, 1e-15);
        EXPECT_NEAR(v.back(), 0.16, 1e-15);
    }
    double single = 3.0;
    WinHamming(&single, 1);
    EXPECT_EQ(single, 3.0);
}

TEST(MaxExtTest, ReportsTheFirstIndexAmongEqualMaxima) {
    struct Case {
        std::vector<double> v;
        double max;
        int index;
    };
    const Case cases[] = {
        {{1.0, 3.0, 2.0, 3.0}, 3.0, 1},
        {{-5.0, -2.0, -2.0}, -2.0, 1},
        {{-kInf, -kInf, -kInf}, -kInf, 0},
        {{-kInf, 7.0}, 7.0, 1},
        {{4.0}, 4.0, 0},
    };
    for (const Case& c : cases) {
        int index = -2;
        EXPECT_EQ(MaxExt(c.v.data(), static_cast<int>(c.v.size()), &index), c.max);
        EXPECT_EQ(index, c.index);
    }
    // Long enough for every lane of the search, with the maximum twice and in the tail.
    std::vector<double> ramp(23);
    for (int i = 0; i < 23; ++i) ramp[i] = -std::abs(i - 13.0);
    ramp[21] = 0.0;
    int index = 5;
    EXPECT_EQ(MaxExt(ramp.data(), 23, &index), 0.0);
    EXPECT_EQ(index, 13);
    // Equal zeros: the first one, sign included; a NaN wins only when it stands first.
    const double zeros[] = {-1.0, -0.0, 0.0, 0.0, -0.0};
    EXPECT_TRUE(std::signbit(MaxExt(zeros, 5, &index)));
    EXPECT_EQ(index, 1);
    const double nanFirst[] = {std::nan(""), 1.0, 2.0, 3.0, 4.0, 5.0};
    EXPECT_TRUE(std::isnan(MaxExt(nanFirst, 6, &index)));
    EXPECT_EQ(index, 0);
    const double nanLater[] = {1.0, std::nan(""), 2.0, 3.0, std::nan(""), 0.5};
    EXPECT_EQ(MaxExt(nanLater, 6, &index), 3.0);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(MaxExt(nullptr, 0, &index), -kInf);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(MaxExt(cases[0].v.data(), 4, nullptr), 3.0);
}

// Summed left to right: 2^53 + 1 rounds back to 2^53 twice, so the mean is 0; a pairwise or
// reordered sum would give 0.25.
TEST(MeanTest, SumsFromLeftToRight) {
    const double big = 9007199254740992.0;  // 2^53
    const double v[] = {big, 1.0, 1.0, -big};
    EXPECT_EQ(Mean(v, 4), 0.0);
    const double w[] = {1.0, 2.0, 4.5};
    EXPECT_EQ(Mean(w, 3), 2.5);
    EXPECT_EQ(Mean(w, 0), 0.0);
}

// The smallest values in order are the front of a full sort, whatever the values look like: ties,
// -infinity, sorted and reversed runs, periodic values that a sample of every 8th value misjudges,
// and a count of all values.
TEST(SmallestInOrderTest, GivesTheFrontOfAFullSort) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1u << 24);
    };
    struct Case {
        const char* name;
        int n;
        int count;
        std::function<double(int)> value;
    };
    const Case cases[] = {
        {"random", 1024, 70, [&](int) { return next() * 40.0 - 20.0; }},
        {"ties", 1024, 70, [&](int) { return std::floor(next() * 5.0); }},
        {"all equal", 512, 70, [](int) { return 3.25; }},
        {"minus infinity", 192, 70, [&](int i) { return i % 3 ? -kInf : next(); }},
        {"ascending", 1024, 70, [](int i) { return i * 0.5; }},
        {"descending", 1024, 70, [](int i) { return -i * 0.5; }},
        {"low every 8th", 1024, 70, [&](int i) { return i % 8 ? next() : 100.0 + next(); }},
        {"high every 8th", 1024, 70, [&](int i) { return i % 8 ? 100.0 + next() : next(); }},
        {"count of all", 70, 70, [&](int) { return next(); }},
        {"one", 10, 1, [&](int) { return next(); }},
    };
    for (const Case& c : cases) {
        std::vector<double> v(c.n);
        for (int i = 0; i < c.n; ++i) v[i] = c.value(i);
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> got(c.count);
        SmallestInOrder(v.data(), c.n, c.count, got.data());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), sorted.begin())) << c.name;
    }
}

std::vector<double> Signal(int n, double phase) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        v[i] = std::sin(0.0217 * i + phase) + 0.4 * std::sin(0.113 * i) + 0.05 * std::cos(3.7 * i);
    }
    return v;
}

// The definition: out[lag - low] = sum a[k] b[k + lag] over the k where both exist.
std::vector<double> DirectCrossCorr(const std::vector<double>& a, const std::vector<double>& b,
                                    int low, int high) {
    std::vector<double> out;
    for (int lag = low; lag <= high; ++lag) {
        long double sum = 0.0L;
        for (int k = 0; k < static_cast<int>(a.size()); ++k) {
            const int j = k + lag;
            if (j >= 0 && j < static_cast<int>(b.size())) sum += (long double)a[k] * b[j];
        }
        out.push_back(static_cast<double>(sum));
    }
    return out;
}

// Autocorrelations of the windows and lag ranges the fundamental search asks for (low voices
// need long windows and wide ranges, which go through the FFT), and cross-correlations of
// unequal vectors with negative lags and lags beyond any overlap.
TEST(CrossCorrTest, MatchesTheDirectSum) {
    struct Case {
        int na, nb, low, high;
        bool same;
    };
    const Case cases[] = {
        {1773, 1773, 381, 443, true},   {3857, 3857, 712, 964, true},
        {8192, 8192, 1260, 2342, true}, {8192, 8192, 0, 8191, true},
        {300, 500, -350, 520, false},   {4000, 2500, -3999, 2499, false},
        {5, 7, -10, 12, false},         {1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        const auto a = Signal(c.na, 0.0);
        const auto b = c.same ? a : Signal(c.nb, 1.3);
        std::vector<double> out(c.high - c.low + 1, 123.0);
        CrossCorr(a.data(), c.na, b.data(), c.nb, out.data(), c.low, c.high);
        const auto expected = DirectCrossCorr(a, b, c.low, c.high);
        double scale = 0.0;
        for (double v : expected) scale = std::max(scale, std::abs(v));
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], expected[i], 1e-12 * scale)
                << "na " << c.na << " lags " << c.low << ".." << c.high << " at " << i;
        }
    }
}

TEST(CrossCorrTest, AnEmptyLagRangeWritesNothing) {
    const double a[] = {1.0, 2.0};
    double out = 5.0;
    CrossCorr(a, 2, a, 2, &out, 3, 2);
    EXPECT_EQ(out, 5.0);
}

}  // namespace
}  // namespace pitchloom
