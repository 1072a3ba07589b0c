// The windowed transforms of a frame against the windows applied one sample at a time, as they
// were first written, and the same transform: bins equal to the bit.
#include "engine/frame_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace pitchloom {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double Hamming(int k, int n) { return 0.54 - 0.46 * std::cos(kTwoPi * k / (n - 1)); }

// The 8192-point frame's window: (weight * sample) * 3.90625e-05 on the ramps of 2048 samples
// (weights 0 ... 2047 rising, 2048 ... 1 falling) and the 4096-point Hamming window between them.
std::vector<double> CompositeWindowed(const double* samples) {
    constexpr double kRampStep = 3.90625e-05;
    std::vector<double> out(8192);
    for (int i = 0; i < 2048; ++i) out[i] = static_cast<double>(i) * samples[i] * kRampStep;
    for (int k = 0; k < 4096; ++k) out[2048 + k] = samples[2048 + k] * Hamming(k, 4096);
    for (int j = 0; j < 2048; ++j) {
        out[6144 + j] = static_cast<double>(2048 - j) * samples[6144 + j] * kRampStep;
    }
    return out;
}

std::vector<double> HammingWindowed(const double* samples, int n) {
    std::vector<double> out(n);
    for (int k = 0; k < n; ++k) out[k] = samples[k] * Hamming(k, n);
    return out;
}

TEST(FrameTransformsTest, BinsAreThoseOfTheFrameWindowedSampleBySample) {
    auto transforms = FrameTransforms::Create();
    ASSERT_NE(transforms, nullptr);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 4; ++trial) {
        std::vector<double> samples(8192);
        for (double& x : samples) x = unit(random) * (trial % 2 ? 1e-3 : 0.9);
        for (const int size : {8192, 2048, 512}) {
            const double* frame = samples.data() + FrameTransforms::OffsetOf(size);
            const std::vector<double> windowed =
                size == 8192 ? CompositeWindowed(frame) : HammingWindowed(frame, size);
            auto reference = ForwardFft::Create(size);
            ASSERT_NE(reference, nullptr);
            std::copy(windowed.begin(), windowed.end(), reference->Input());
            reference->Execute();

            transforms->Transform(size, frame);
            const std::complex<double>* bins = transforms->Bins(size);
            ASSERT_NE(bins, nullptr) << size;
            for (int k = 0; k <= size / 2; ++k) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(bins[k].real()),
                          std::bit_cast<std::uint64_t>(reference->Output()[k].real()))
                    << "size " << size << " bin " << k;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(bins[k].imag()),
                          std::bit_cast<std::uint64_t>(reference->Output()[k].imag()))
                    << "size " << size << " bin " << k;
            }
        }
    }
}

// Digital silence has no bins; one sample that is not zero, wherever it stands, makes a frame
// sound.
TEST(FrameTransformsTest, OnlyAllZeroFramesAreSilent) {
    auto transforms = FrameTransforms::Create();
    ASSERT_NE(transforms, nullptr);
    for (const int size : {8192, 2048, 512}) {
        std::vector<double> samples(size, 0.0);
        samples[size / 3] = -0.0;
        transforms->Transform(size, samples.data());
        EXPECT_EQ(transforms->Bins(size), nullptr) << size;
        for (const int at : {0, size / 2, size - 1}) {
            std::vector<double> one(size, 0.0);
            one[at] = 1e-9;
            transforms->Transform(size, one.data());
            EXPECT_NE(transforms->Bins(size), nullptr) << size << " at " << at;
        }
    }
}

}  // namespace
}  // namespace pitchloom
