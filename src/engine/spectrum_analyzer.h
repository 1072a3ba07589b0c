// SpectrumAnalyzer: the per-run store of everything the per-frame analysis needs to know about the
// sound, kept outside memory in anonymous temporary files: the scaled samples as doubles, and for
// every frame three log-magnitude spectra (8192, 2048 and 512 points) around the frame's centre,
// the middle of block f. It also keeps a peak level per block and a noise floor for the file.
//
// Blocks are added in order (AddBlock), then frames are computed in order 0, 1, 2 ... once each
// (ComputeFrame); afterwards the analyser is only read. ReadSamples and ReadSpectrum return
// pointers into scratch areas shared by all analysers on the calling thread: a caller that needs a
// result after its next call copies it first. One analyser is for one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/signal_layout.h"
#include "platform/temp_file.h"

namespace pitchloom {

class ForwardFft;

class SpectrumAnalyzer {
  public:
    static constexpr int kStoredBins8192 = layout::kStoredBins8192;
    static constexpr int kStoredBins2048 = layout::kStoredBins2048;
    static constexpr int kStoredBins512 = layout::kStoredBins512;
    static constexpr int kMaxSampleWindow = layout::kLargeFftSize;
    static constexpr double kSilentLevel = -220.0;     // floor of a block level
    static constexpr double kNoiseFloorStart = -60.0;  // and its ceiling
    static constexpr double kNoiseFloorLowest = -90.0;
    static constexpr double kMissingPeakLogMagnitude = -10.0;

    // Returns the analyser only when all four temporary files exist; null otherwise.
    static std::unique_ptr<SpectrumAnalyzer> Create();
    virtual ~SpectrumAnalyzer();

    // Scales n = hop samples by gain / 32768, appends them and the block's level; returns the new
    // block count, or -1 (bad arguments or a short write; nothing stored).
    virtual int AddBlock(const std::int16_t* samples, int n, double gain);
    // Computes and appends the three spectra of frame f; returns f + 1, or -1. Frames are taken in
    // order 0, 1, 2 ... once each: any other frame is refused, and so is every frame after one
    // whose spectra could not be stored, so that record f of each file is always frame f.
    virtual int ComputeFrame(int frame);
    virtual int GetBlockCount();
    // The analyser's own files, for reading: a write through them would go unseen by the
    // analyser, which keeps recent samples in memory.
    virtual TempFile* GetSampleFile();
    // The spectrum file of size 512, 2048 or 8192; null for any other size.
    virtual TempFile* GetSpectrumFile(int size);
    // `length` (<= 8192) scaled samples centred like the frames: the first is
    // 512 * frame - (length - 512) / 2; positions outside the file read 0.0. Null on failure.
    virtual const double* ReadSamples(int frame, int length);
    // The stored spectrum of a frame: 1024 values for sizes 8192 and 2048, 256 for size 512; null
    // for another size, a failed seek or a frame not yet computed.
    virtual const double* ReadSpectrum(int frame, int size);
    // The block level of a block, or 0.0 at or after the block count.
    virtual double GetBlockLevel(int frame);
    virtual double GetNoiseFloor();
    // The peak log magnitude of a frame for size 512, 2048 or 8192; -10.0 otherwise.
    virtual double GetPeakLogMagnitude(int frame, int size);

  protected:
    SpectrumAnalyzer();

  private:
    // Reads the scaled samples first ... first + length - 1 into out; positions before the file or
    // after the last stored block read 0.0. False when the sample file cannot be read there.
    bool ReadSampleRange(std::int64_t first, int length, double* out);
    // The 8192 unwindowed samples of the frame, or null when they cannot be read. Consecutive
    // frames share all but 512 of them, so only the new ones are read.
    const double* LoadFrameSamples(int frame);
    // Windows and transforms the frame's 8192 samples, filling the log spectra.
    void TransformFrame(const double* samples);
    // Writes the log spectra of the frame as record `frame` of the three spectrum files.
    bool StoreSpectra(int frame);

    std::unique_ptr<TempFile> m_sampleFile;
    std::unique_ptr<TempFile> m_spectrumFile512;
    std::unique_ptr<TempFile> m_spectrumFile2048;
    std::unique_ptr<TempFile> m_spectrumFile8192;
    int m_blockCount = 0;
    int m_computedFrames = 0;  // frames whose spectra are stored, always 0, 1, 2 ... in order
    double m_noiseFloor = kNoiseFloorStart;
    std::vector<double> m_blockLevels;
    std::vector<double> m_peakLogMagnitude512;
    std::vector<double> m_peakLogMagnitude2048;
    std::vector<double> m_peakLogMagnitude8192;

    std::unique_ptr<double[]> m_blockBuffer;  // hop scaled samples on their way to the file
    // Recent samples of the sample file: frame m_windowFrame's 8192 start at m_windowStart. Valid
    // only while no block has been added since (m_windowBlockCount).
    std::unique_ptr<double[]> m_window;
    int m_windowStart = 0;
    int m_windowFrame = -1;
    int m_windowBlockCount = 0;
    std::unique_ptr<ForwardFft> m_fft8192;
    std::unique_ptr<ForwardFft> m_fft2048;
    std::unique_ptr<ForwardFft> m_fft512;
    // The stored bins of the current frame's three log spectra.
    std::array<double, kStoredBins8192> m_logSpectrum8192{};
    std::array<double, kStoredBins2048> m_logSpectrum2048{};
    std::array<double, kStoredBins512> m_logSpectrum512{};
};

}  // namespace pitchloom
