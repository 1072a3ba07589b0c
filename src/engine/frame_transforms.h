// FrameTransforms: the three windowed Fourier transforms of a frame.
//
// Frame f is centred on the middle of block f. Its 8192-point frame starts 3840 samples before the
// block and is shaped by the composite window (a rising ramp over 2048 samples, a 4096-point
// Hamming window, a falling ramp); its 2048-point frame is the middle 2048 samples of that and its
// 512-point frame the block itself, each under a Hamming window of its length. A log magnitude is
// ln |X[k]| = ln(sqrt(re^2 + im^2)) of the unscaled transform; a bin of magnitude 0 gives -inf.
//
// The same samples always give the same bits: the transforms run on FFTW plans made once per size
// (FFTW_ESTIMATE) over areas of one alignment, and every value is computed by the same operations
// in the same order. One object is for one thread at a time.
#pragma once

#include <complex>
#include <memory>

#include "engine/signal_layout.h"
#include "platform/dsp.h"

namespace pitchloom {

class FrameTransforms {
  public:
    static constexpr int kFrame8192 = layout::kLargeFftSize;
    static constexpr int kFrame2048 = layout::kMiddleFftSize;
    static constexpr int kFrame512 = layout::kSmallFftSize;
    static constexpr int kLead8192 = 3840;    // samples of the 8192-point frame before the block
    static constexpr int kOffset2048 = 3072;  // start of the 2048-point frame inside the 8192 one
    static constexpr int kOffset512 = 3840;   // start of the 512-point frame (the block) inside it

    // Null when a transform cannot be planned or its memory cannot be had.
    static std::unique_ptr<FrameTransforms> Create();

    // Where the `size`-point frame starts inside the 8192-point frame; -1 for another size.
    static int OffsetOf(int size);

    // Windows the `size`-point frame (size 8192, 2048 or 512: `samples` holds exactly that
    // frame's samples, before any windowing) and transforms it. A frame of digital silence is not
    // transformed: its transform is zero in every bin, so every log magnitude is -infinity.
    void Transform(int size, const double* samples);
    // The largest ln |X[k]| over k = first ... first + count - 1 of the last transform of `size`,
    // found from the squared magnitudes with a logarithm taken only where it can be the largest.
    double PeakLogMagnitude(int size, int first, int count) const;
    // Bins 0 ... size/2 of the last transform of `size`; null when its frame was digital silence.
    const std::complex<double>* Bins(int size) const;

  private:
    FrameTransforms() = default;
    ForwardFft* Fft(int size) const;
    bool& Silent(int size);
    bool Silent(int size) const;

    std::unique_ptr<ForwardFft> m_fft8192;
    std::unique_ptr<ForwardFft> m_fft2048;
    std::unique_ptr<ForwardFft> m_fft512;
    // Whether the last frame of each size (8192, 2048, 512) was digital silence.
    bool m_silent[3] = {false, false, false};
};

}  // namespace pitchloom
