// The maximum searches behind MaxExt against the two-pass search they replaced, bit for bit and
// index for index, on runs of every length up to 70 and a few long ones: ties, NaN first and
// elsewhere, infinities and signed zeros.
#include "platform/max_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/cpu_features.h"
#include "platform/dsp.h"

namespace pitchloom {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

// The search MaxExt made before: the largest value in four lanes, then the first index that holds
// a value equal to it (index 0 when it is a NaN standing first).
double TwoPassMax(const double* v, int n, int* index) {
    double lane[4] = {v[0], v[0], v[0], v[0]};
    int i = 1;
    for (; i + 4 <= n; i += 4) {
        for (int j = 0; j < 4; ++j) lane[j] = v[i + j] > lane[j] ? v[i + j] : lane[j];
    }
    for (; i < n; ++i) lane[0] = v[i] > lane[0] ? v[i] : lane[0];
    double best = lane[0];
    for (int j = 1; j < 4; ++j) best = lane[j] > best ? lane[j] : best;
    int bestIndex = 0;
    while (bestIndex < n && !(v[bestIndex] == best)) ++bestIndex;
    if (bestIndex == n) bestIndex = 0;
    *index = bestIndex;
    return v[bestIndex];
}

using Search = double (*)(const double*, int, int*);

struct Variant {
    const char* name;
    Search search;
};

std::vector<Variant> Variants() {
    std::vector<Variant> variants = {
        {"MaxExt", [](const double* v, int n, int* index) { return MaxExt(v, n, index); }},
        {"in order", MaxSearchInOrder},
        {"in lanes", MaxSearchInLanes},
    };
    if (CpuHasAvx2()) variants.push_back({"in AVX2 lanes", MaxSearchInLanesAvx2});
    return variants;
}

struct Filling {
    const char* name;
    std::function<double(int i, int n, std::mt19937& random)> value;
};

double Uniform(std::mt19937& random) {
    return std::uniform_real_distribution<double>(-50.0, 50.0)(random);
}
// One of four values, so that the maximum usually stands several times.
double FewValues(std::mt19937& random) { return static_cast<double>(random() % 4) - 2.0; }

const Filling kFillings[] = {
    {"uniform", [](int, int, std::mt19937& r) { return Uniform(r); }},
    {"ties", [](int, int, std::mt19937& r) { return FewValues(r); }},
    {"NaN first", [](int i, int, std::mt19937& r) { return i == 0 ? kNan : FewValues(r); }},
    {"NaN elsewhere",
     [](int i, int, std::mt19937& r) { return r() % 5 == 0 && i > 0 ? kNan : FewValues(r); }},
    {"all NaN", [](int, int, std::mt19937&) { return kNan; }},
    {"minus infinity", [](int, int, std::mt19937& r) { return r() % 3 ? -kInf : FewValues(r); }},
    {"all minus infinity", [](int, int, std::mt19937&) { return -kInf; }},
    {"plus infinity ties", [](int, int, std::mt19937& r) { return r() % 6 ? Uniform(r) : kInf; }},
    {"signed zeros",
     [](int, int, std::mt19937& r) {
         const double values[] = {-0.0, 0.0, -1.0};
         return values[r() % 3];
     }},
    {"ascending", [](int i, int, std::mt19937&) { return 0.5 * i; }},
    {"descending", [](int i, int, std::mt19937&) { return -0.5 * i; }},
    {"largest last", [](int i, int n, std::mt19937& r) { return i == n - 1 ? 100.0 : Uniform(r); }},
};

std::vector<int> Lengths() {
    std::vector<int> lengths;
    for (int n = 1; n <= 70; ++n) lengths.push_back(n);
    for (int n : {100, 127, 128, 129, 257, 1000, 1024, 4099}) lengths.push_back(n);
    return lengths;
}

TEST(MaxSearchTest, EverySearchGivesTheTwoPassResultToTheBit) {
    std::mt19937 random(2024);
    const std::vector<Variant> variants = Variants();
    for (const Filling& filling : kFillings) {
        for (int n : Lengths()) {
            for (int trial = 0; trial < 12; ++trial) {
                // One element before the run, so that runs start off a vector boundary too.
                std::vector<double> data(n + 1);
                for (int i = 0; i <= n; ++i) data[i] = filling.value(i - 1, n, random);
                const double* v = data.data() + (trial % 2);
                int expectedIndex = -5;
                const double expected = TwoPassMax(v, n, &expectedIndex);
                for (const Variant& variant : variants) {
                    int index = -5;
                    const double got = variant.search(v, n, &index);
                    ASSERT_EQ(index, expectedIndex)
                        << variant.name << ", " << filling.name << ", n " << n;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got),
                              std::bit_cast<std::uint64_t>(expected))
                        << variant.name << ", " << filling.name << ", n " << n;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pitchloom
