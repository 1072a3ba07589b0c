#include "engine/spectrum_analyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/wave_input.h"

namespace pitchloom {

namespace {

constexpr double kLevelFactor = 20.0;  // level = 20 ln(half the peak-to-peak value)
constexpr int kBlockSamples = layout::kHop;
constexpr int kFrame8192 = layout::kLargeFftSize;
constexpr int kFrame2048 = layout::kMiddleFftSize;
constexpr int kFrame512 = layout::kSmallFftSize;
// Room for the 8192-point frame and 15 more blocks: the samples move back once every 16 frames.
constexpr int kWindowCapacity = 2 * kFrame8192;

// The bins searched for a frame's peak log magnitude (the lowest bins hold the DC offset).
constexpr int kPeakFirstBin8192 = 5;
constexpr int kPeakFirstBin2048 = 5;
constexpr int kPeakFirstBin512 = 3;

int PeakFirstBin(int size) {
    switch (size) {
        case kFrame8192:
            return kPeakFirstBin8192;
        case kFrame2048:
            return kPeakFirstBin2048;
        default:
            return kPeakFirstBin512;
    }
}

std::int64_t FrameStart(int frame) {
    return static_cast<std::int64_t>(kBlockSamples) * frame - FrameTransforms::kLead8192;
}

}  // namespace

std::unique_ptr<SpectrumAnalyzer> SpectrumAnalyzer::Create() {
    std::unique_ptr<SpectrumAnalyzer> analyzer(new (std::nothrow) SpectrumAnalyzer());
    if (!analyzer || !analyzer->Usable()) return nullptr;
    return analyzer;
}

SpectrumAnalyzer::SpectrumAnalyzer() {
    if (!(m_samples = ScaledSampleStore::Create())) return;
    m_transforms = FrameTransforms::Create();
    m_window.reset(new (std::nothrow) double[kWindowCapacity]);
    m_block.reset(new (std::nothrow) double[kBlockSamples]);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

bool SpectrumAnalyzer::Usable() const {
    return m_samples && !m_samples->Failed() && m_transforms && m_window && m_block &&
           m_spectrum8192.spectrum.Usable() && m_spectrum2048.spectrum.Usable() &&
           m_spectrum512.spectrum.Usable();
}

int SpectrumAnalyzer::AddBlock(const std::int16_t* samples, int n, double gain) {
    // An infinite gain is refused like a NaN one: it would scale every zero sample to NaN.
    if (!samples || n <= 0 || n != kBlockSamples || !(gain > 0.0) || !std::isfinite(gain) ||
        !Usable()) {
        return -1;
    }
    // Scaling by a positive gain keeps the order of the samples, so the extreme scaled values are
    // those of the extreme raw samples (from 0, where the scaled range starts too).
    SamplePeaks raw;
    TrackPeaks(samples, n, raw);
    double lowest = 0.0;
    double highest = 0.0;
    const double lowestScaled = ScaledSampleStore::Scale(raw.negative, gain);
    const double highestScaled = ScaledSampleStore::Scale(raw.positive, gain);
    if (lowestScaled < lowest) lowest = lowestScaled;
    if (highestScaled > highest) highest = highestScaled;
    double level = kLevelFactor * std::log((highest - lowest) * 0.5);
    if (level < kSilentLevel || std::isnan(level)) level = kSilentLevel;

    if (!m_samples->Append(samples, n, gain)) return -1;
    m_blockLevels.push_back(level);
    return ++m_blockCount;
}

int SpectrumAnalyzer::ComputeFrame(int frame) {
    if (!Usable() || frame != m_computedFrames) return -1;
    // The blocks go into the file now, so that a store that cannot take them fails this frame.
    if (!m_samples->FlushAppends()) return -1;
    // Only the 512-point spectrum decides anything here: whether the block may bound the noise
    // floor. Every spectrum is computed again when it is read. Only frames with a clear 512-point
    // peak are sounding enough to bound the noise floor, and only a level below the floor so far
    // can lower it: the block is read and transformed only then.
    const double level = GetBlockLevel(frame);
    if (level < m_noiseFloor) {
        const std::int64_t first = static_cast<std::int64_t>(kBlockSamples) * frame;
        if (!m_samples->Read(first, kBlockSamples,
                             static_cast<std::int64_t>(m_blockCount) * kBlockSamples,
                             m_block.get())) {
            return -1;
        }
        TransformApart(kFrame512, m_block.get());
        const double peak512 = m_transforms->PeakLogMagnitude(kFrame512, kPeakFirstBin512,
                                                              kStoredBins512 - kPeakFirstBin512);
        if (peak512 >= 0.0) {
            m_noiseFloor = std::min(m_noiseFloor, level);
            if (m_noiseFloor < kNoiseFloorLowest) m_noiseFloor = kNoiseFloorLowest;
        }
    }

    if (m_frameSpans.empty() || m_frameSpans.back().blocks != m_blockCount) {
        m_frameSpans.push_back({frame, m_blockCount});
    }
    ++m_computedFrames;
    return frame + 1;
}

int SpectrumAnalyzer::BlocksSeenBy(int frame) const {
    const auto after =
        std::upper_bound(m_frameSpans.begin(), m_frameSpans.end(), frame,
                         [](int f, const FrameSpan& span) { return f < span.firstFrame; });
    return after == m_frameSpans.begin() ? 0 : (after - 1)->blocks;
}

const double* SpectrumAnalyzer::LoadFrameSamples(int frame, int blocks) {
    double* window = m_window.get();
    const std::int64_t first = FrameStart(frame);
    const std::int64_t end = static_cast<std::int64_t>(blocks) * kBlockSamples;
    if (m_windowFrame >= 0 && blocks == m_windowBlocks) {
        if (frame == m_windowFrame) return window + m_windowStart;
        const int ahead = frame - m_windowFrame;
        constexpr int kMostBlocksAhead = (kWindowCapacity - kFrame8192) / kBlockSamples;
        if (ahead > 0 && ahead <= kMostBlocksAhead) {
            // Keep the samples the two frames share and read the new blocks after them.
            const int step = ahead * kBlockSamples;
            const int kept = kFrame8192 - std::min(step, kFrame8192);
            if (m_windowStart + step + kFrame8192 > kWindowCapacity) {
                std::memmove(window, window + m_windowStart + step, sizeof(double) * kept);
                m_windowStart = 0;
            } else {
                m_windowStart += step;
            }
            m_windowFrame = -1;
            if (!m_samples->Read(first + kept, kFrame8192 - kept, end,
                                 window + m_windowStart + kept)) {
                return nullptr;
            }
            m_windowFrame = frame;
            return window + m_windowStart;
        }
    }
    m_windowFrame = -1;
    m_windowStart = 0;
    if (!m_samples->Read(first, kFrame8192, end, window)) return nullptr;
    m_windowFrame = frame;
    m_windowBlocks = blocks;
    return window;
}

SpectrumAnalyzer::CachedSpectrum* SpectrumAnalyzer::CacheOf(int size) {
    switch (size) {
        case kFrame8192:
            return &m_spectrum8192;
        case kFrame2048:
            return &m_spectrum2048;
        case kFrame512:
            return &m_spectrum512;
        default:
            return nullptr;
    }
}

void SpectrumAnalyzer::TransformApart(int size, const double* samples) {
    CacheOf(size)->spectrum.Complete();
    m_transforms->Transform(size, samples);
}

LogSpectrum* SpectrumAnalyzer::ReadLogSpectrum(int frame, int size) {
    CachedSpectrum* cache = CacheOf(size);
    if (!cache || !Usable() || frame < 0 || frame >= m_computedFrames) return nullptr;
    if (cache->frame == frame) return &cache->spectrum;
    const double* samples = LoadFrameSamples(frame, BlocksSeenBy(frame));
    if (!samples) return nullptr;
    cache->frame = -1;
    m_transforms->Transform(size, samples + FrameTransforms::OffsetOf(size));
    const std::complex<double>* bins = m_transforms->Bins(size);
    if (bins) {
        cache->spectrum.ServeBins(bins);
    } else {
        cache->spectrum.ServeSilence();
    }
    cache->frame = frame;
    return &cache->spectrum;
}

LogSpectrum* SpectrumAnalyzer::ServeLogs(const double* logs, int size) {
    CachedSpectrum* cache = CacheOf(size);
    if (!logs || !cache) return nullptr;
    cache->frame = -1;
    cache->spectrum.ServeLogs(logs);
    return &cache->spectrum;
}

int SpectrumAnalyzer::GetBlockCount() { return m_blockCount; }

TempFile* SpectrumAnalyzer::GetSampleFile() { return m_samples ? m_samples->File() : nullptr; }

TempFile* SpectrumAnalyzer::GetSpectrumFile(int) { return nullptr; }

const double* SpectrumAnalyzer::ReadSamples(int frame, int length) {
    if (!Usable() || length < 0 || length > kMaxSampleWindow) return nullptr;
    // Every window of at most 8192 samples centred like the frames lies inside the frame's
    // 8192-point frame: it is read where the analyser holds those samples, without a copy.
    const double* samples = LoadFrameSamples(frame, m_blockCount);
    if (!samples) return nullptr;
    return samples + FrameTransforms::kLead8192 - (length - kBlockSamples) / 2;
}

const double* SpectrumAnalyzer::ReadSpectrum(int frame, int size) {
    LogSpectrum* spectrum = ReadLogSpectrum(frame, size);
    return spectrum ? spectrum->All() : nullptr;
}

double SpectrumAnalyzer::GetBlockLevel(int frame) {
    if (frame < 0 || frame >= m_blockCount) return 0.0;
    return m_blockLevels[frame];
}

double SpectrumAnalyzer::GetNoiseFloor() { return m_noiseFloor; }

double SpectrumAnalyzer::GetPeakLogMagnitude(int frame, int size) {
    const int offset = FrameTransforms::OffsetOf(size);
    if (offset < 0 || frame < 0 || frame >= m_blockCount || frame >= m_computedFrames ||
        !Usable()) {
        return kMissingPeakLogMagnitude;
    }
    // Transformed apart from the spectra ReadSpectrum has handed out, which stay as they are.
    const double* samples = LoadFrameSamples(frame, BlocksSeenBy(frame));
    if (!samples) return kMissingPeakLogMagnitude;
    TransformApart(size, samples + offset);
    const int first = PeakFirstBin(size);
    return m_transforms->PeakLogMagnitude(size, first, layout::StoredBins(size) - first);
}

}  // namespace pitchloom
