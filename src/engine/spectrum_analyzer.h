// SpectrumAnalyzer: the per-run store of everything the per-frame analysis needs to know about the
// sound: the scaled samples, and for every frame three log-magnitude spectra (8192, 2048 and 512
// points) around the frame's centre, the middle of block f. It also keeps a level per block and a
// noise floor for the file.
//
// Only the raw 16-bit samples are stored, outside memory (ScaledSampleStore: 88 KB per second of
// sound); the scaled samples and the spectra are a pure function of them and are computed again,
// to the same bits, whenever they are read. A frame's spectra are those of the samples stored
// when the frame was computed.
//
// Blocks are added in order (AddBlock), then frames are computed in order 0, 1, 2 ... once each
// (ComputeFrame); afterwards the analyser is only read. ReadSamples returns a pointer into the
// analyser's samples, which its next read of any kind may replace; ReadSpectrum and
// ReadLogSpectrum one into its spectrum of that size, which the next read of that size replaces: a
// caller that needs a result after such a read copies it first. A spectrum's logarithms are taken
// as its bins are read (LogSpectrum). One analyser is for one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame_transforms.h"
#include "engine/log_spectrum.h"
#include "engine/scaled_sample_store.h"
#include "engine/signal_layout.h"
#include "platform/temp_file.h"

namespace pitchloom {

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

    // Returns the analyser only when its sample store and transforms exist; null otherwise.
    static std::unique_ptr<SpectrumAnalyzer> Create();
    virtual ~SpectrumAnalyzer();

    // Scales n = hop samples by gain / 32768, stores them and the block's level; returns the new
    // block count, or -1 (bad arguments, or the sample store cannot take them: nothing stored).
    virtual int AddBlock(const std::int16_t* samples, int n, double gain);
    // Computes frame f (the noise floor, from its 512-point peak where its level could lower the
    // floor); returns f + 1, or -1. Frames are taken in order 0, 1, 2 ... once each: any other
    // frame is refused. -1 also when the sample store has failed (a write that did not reach the
    // file, or a read that cannot be made).
    virtual int ComputeFrame(int frame);
    virtual int GetBlockCount();
    // The sample store's file (the raw 16-bit samples of the stored blocks), for reading its size:
    // a write through it would go unseen by the analyser.
    virtual TempFile* GetSampleFile();
    // Spectra are computed again whenever they are read, so there is no spectrum file: null for
    // every size.
    virtual TempFile* GetSpectrumFile(int size);
    // `length` (<= 8192) scaled samples centred like the frames: the first is
    // 512 * frame - (length - 512) / 2; positions outside the file read 0.0. Null on failure.
    virtual const double* ReadSamples(int frame, int length);
    // The spectrum of a computed frame: 1024 values for sizes 8192 and 2048, 256 for size 512;
    // null for another size, a frame not yet computed or a failed sample store.
    virtual const double* ReadSpectrum(int frame, int size);
    // The same spectrum, its logarithms taken only as far as they are read; null as above.
    virtual LogSpectrum* ReadLogSpectrum(int frame, int size);
    // The block level of a block, or 0.0 at or after the block count.
    virtual double GetBlockLevel(int frame);
    virtual double GetNoiseFloor();
    // The peak log magnitude of a computed frame for size 512, 2048 or 8192; -10.0 otherwise.
    virtual double GetPeakLogMagnitude(int frame, int size);

    // True once the sample store has lost a write or cannot be read: what is read from then on is
    // missing, so a run that sees this must not report success.
    bool StoreFailed() const { return !m_samples || m_samples->Failed(); }

  protected:
    SpectrumAnalyzer();
    // Serves the stored bins of one size from given log magnitudes, as the spectrum of that size
    // that ReadLogSpectrum hands out; null when `logs` is null or the size is another.
    LogSpectrum* ServeLogs(const double* logs, int size);

  private:
    // Frames from `firstFrame` on were computed with `blocks` blocks stored (until the next span).
    struct FrameSpan {
        int firstFrame;
        int blocks;
    };
    // The last spectrum computed of one size, kept until a read of that size for another frame.
    struct CachedSpectrum {
        explicit CachedSpectrum(int bins) : spectrum(bins) {}
        int frame = -1;
        LogSpectrum spectrum;
    };

    bool Usable() const;
    // The blocks stored when the frame was computed.
    int BlocksSeenBy(int frame) const;
    // The 8192 unwindowed samples of the frame's 8192-point frame as they read with `blocks`
    // blocks stored, or null when they cannot be read. Consecutive frames share all but 512 of
    // them, so only the new ones are read.
    const double* LoadFrameSamples(int frame, int blocks);
    CachedSpectrum* CacheOf(int size);
    // Transforms the frame of `size` for a look of the analyser's own; the spectrum of that size
    // handed out before keeps its values.
    void TransformApart(int size, const double* samples);

    std::unique_ptr<ScaledSampleStore> m_samples;
    std::unique_ptr<FrameTransforms> m_transforms;
    int m_blockCount = 0;
    int m_computedFrames = 0;  // frames computed, always 0, 1, 2 ... in order
    double m_noiseFloor = kNoiseFloorStart;
    std::vector<double> m_blockLevels;
    std::vector<FrameSpan> m_frameSpans;

    // Samples of the sample store: frame m_windowFrame's 8192 start at m_windowStart, as read
    // with m_windowBlocks blocks stored.
    std::unique_ptr<double[]> m_window;
    int m_windowStart = 0;
    int m_windowFrame = -1;
    int m_windowBlocks = 0;
    std::unique_ptr<double[]> m_block;  // one block's scaled samples for ComputeFrame
    CachedSpectrum m_spectrum8192{kStoredBins8192};
    CachedSpectrum m_spectrum2048{kStoredBins2048};
    CachedSpectrum m_spectrum512{kStoredBins512};
};

}  // namespace pitchloom
