#include "engine/frame_transforms.h"

#include <algorithm>
#include <limits>
#include <new>

namespace pitchloom {

namespace {

// Composite window of the 8192-point frame: a rising ramp over the first 2048 samples, a
// 4096-point Hamming window in the middle and a falling ramp over the last 2048. The ramps end at
// 0.08 = 2048 * kRampStep, where the Hamming window's end values meet them.
constexpr int kRampLength = 2048;
constexpr double kRampStep = 3.90625e-05;  // per sample
constexpr int kHammingStart = 2048;
constexpr int kHammingLength = 4096;
constexpr int kFallingRampStart = 6144;

// The ramps: out[i] = (w * samples[i]) * kRampStep with the whole-number weight w = first + i *
// step (0, 1 ... 2047 rising; 2048, 2047 ... 1 falling), exact as a double.
__attribute__((target_clones("avx2", "default"))) void Ramp(const double* samples, double* out,
                                                            int first, int step) {
    for (int i = 0; i < kRampLength; ++i) {
        out[i] = static_cast<double>(first + i * step) * samples[i] * kRampStep;
    }
}

void CompositeWindow(const double* samples, double* out) {
    Ramp(samples, out, 0, 1);
    WinHamming(samples + kHammingStart, out + kHammingStart, kHammingLength);
    Ramp(samples + kFallingRampStart, out + kFallingRampStart, kRampLength, -1);
}

}  // namespace

std::unique_ptr<FrameTransforms> FrameTransforms::Create() {
    std::unique_ptr<FrameTransforms> transforms(new (std::nothrow) FrameTransforms);
    if (!transforms) return nullptr;
    transforms->m_fft8192 = ForwardFft::Create(kFrame8192);
    transforms->m_fft2048 = ForwardFft::Create(kFrame2048);
    transforms->m_fft512 = ForwardFft::Create(kFrame512);
    if (!transforms->m_fft8192 || !transforms->m_fft2048 || !transforms->m_fft512) return nullptr;
    return transforms;
}

int FrameTransforms::OffsetOf(int size) {
    switch (size) {
        case kFrame8192:
            return 0;
        case kFrame2048:
            return kOffset2048;
        case kFrame512:
            return kOffset512;
        default:
            return -1;
    }
}

ForwardFft* FrameTransforms::Fft(int size) const {
    switch (size) {
        case kFrame8192:
            return m_fft8192.get();
        case kFrame2048:
            return m_fft2048.get();
        default:
            return m_fft512.get();
    }
}

bool& FrameTransforms::Silent(int size) {
    return m_silent[size == kFrame8192 ? 0 : size == kFrame2048 ? 1 : 2];
}

bool FrameTransforms::Silent(int size) const {
    return m_silent[size == kFrame8192 ? 0 : size == kFrame2048 ? 1 : 2];
}

void FrameTransforms::Transform(int size, const double* samples) {
    Silent(size) = std::all_of(samples, samples + size, [](double x) { return x == 0.0; });
    if (Silent(size)) return;
    ForwardFft* fft = Fft(size);
    if (size == kFrame8192) {
        CompositeWindow(samples, fft->Input());
    } else {
        WinHamming(samples, fft->Input(), size);
    }
    fft->Execute();
}

double FrameTransforms::PeakLogMagnitude(int size, int first, int count) const {
    if (Silent(size)) return -std::numeric_limits<double>::infinity();
    return Fft(size)->PeakLogMagnitude(first, count);
}

const std::complex<double>* FrameTransforms::Bins(int size) const {
    return Silent(size) ? nullptr : Fft(size)->Output();
}

}  // namespace pitchloom
