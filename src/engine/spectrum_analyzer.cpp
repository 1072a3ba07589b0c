#include "engine/spectrum_analyzer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/dsp.h"

namespace pitchloom {

namespace {

constexpr double kSampleScale = 3.0517578125e-05;  // 1 / 32768: a 16-bit sample to -1 ... 1
constexpr double kLevelFactor = 20.0;              // level = 20 ln(half the peak-to-peak value)

// The 8192-point frame f starts 3840 samples before block f, so that its centre is the middle of
// the block; the 2048-point frame is its middle 2048 samples and the 512-point frame block f.
constexpr int kFrame8192 = layout::kLargeFftSize;
constexpr int kFrame2048 = layout::kMiddleFftSize;
constexpr int kFrame512 = layout::kSmallFftSize;
constexpr int kBlockSamples = layout::kHop;
constexpr int kLead8192 = 3840;    // samples of the 8192-point frame before the block
constexpr int kOffset2048 = 3072;  // start of the 2048-point frame inside the 8192-point one
constexpr int kOffset512 = 3840;   // start of the 512-point frame (block f) inside it
// Room for the 8192-point frame and 15 more blocks: the samples move back once every 16 frames.
constexpr int kWindowCapacity = 2 * kFrame8192;

// Composite window of the 8192-point frame: a rising ramp over the first 2048 samples, a
// 4096-point Hamming window in the middle and a falling ramp over the last 2048. The ramps end at
// 0.08 = 2048 * kRampStep, where the Hamming window's end values meet them.
constexpr int kRampLength = 2048;
constexpr double kRampStep = 3.90625e-05;  // per sample
constexpr int kHammingStart = 2048;
constexpr int kHammingLength = 4096;
constexpr int kFallingRampStart = 6144;

// The bins searched for a frame's peak log magnitude (the lowest bins hold the DC offset).
constexpr int kPeakFirstBin8192 = 5;
constexpr int kPeakFirstBin2048 = 5;
constexpr int kPeakFirstBin512 = 3;

constexpr int kSpectrumRecordBytes8192 = SpectrumAnalyzer::kStoredBins8192 * sizeof(double);
constexpr int kSpectrumRecordBytes2048 = SpectrumAnalyzer::kStoredBins2048 * sizeof(double);
constexpr int kSpectrumRecordBytes512 = SpectrumAnalyzer::kStoredBins512 * sizeof(double);

// The scratch areas that ReadSamples and ReadSpectrum return; one pair per thread. Memory that
// runs out here throws, so that the run ends instead of analysing frames without their data.
double* SharedSampleWindow() {
    thread_local std::unique_ptr<double[]> window(new double[SpectrumAnalyzer::kMaxSampleWindow]);
    return window.get();
}

double* SharedSpectrum() {
    thread_local std::unique_ptr<double[]> spectrum(new double[SpectrumAnalyzer::kStoredBins8192]);
    return spectrum.get();
}

// Writes count doubles at a byte offset; false on a short write.
bool WriteAt(TempFile& file, std::int64_t offset, const double* values, int count) {
    const std::size_t bytes = sizeof(double) * count;
    return file.Seek(offset) && file.Write(values, bytes) == bytes;
}

}  // namespace

std::unique_ptr<SpectrumAnalyzer> SpectrumAnalyzer::Create() {
    std::unique_ptr<SpectrumAnalyzer> analyzer(new (std::nothrow) SpectrumAnalyzer());
    if (!analyzer || !analyzer->m_sampleFile || !analyzer->m_spectrumFile8192 ||
        !analyzer->m_spectrumFile2048 || !analyzer->m_spectrumFile512 || !analyzer->m_window ||
        !analyzer->m_fft8192 || !analyzer->m_fft2048 || !analyzer->m_fft512) {
        return nullptr;
    }
    return analyzer;
}

// The files are created in the order sample, 8192, 2048, 512, stopping at the first failure.
SpectrumAnalyzer::SpectrumAnalyzer() {
    if (!(m_sampleFile = TempFile::Create())) return;
    if (!(m_spectrumFile8192 = TempFile::Create())) return;
    if (!(m_spectrumFile2048 = TempFile::Create())) return;
    if (!(m_spectrumFile512 = TempFile::Create())) return;
    m_window.reset(new (std::nothrow) double[kWindowCapacity]);
    m_fft8192 = ForwardFft::Create(kFrame8192);
    m_fft2048 = ForwardFft::Create(kFrame2048);
    m_fft512 = ForwardFft::Create(kFrame512);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

int SpectrumAnalyzer::AddBlock(const std::int16_t* samples, int n, double gain) {
    // An infinite gain is refused like a NaN one: it would store NaN for every zero sample.
    if (!samples || n <= 0 || n != kBlockSamples || !(gain > 0.0) || !std::isfinite(gain) ||
        !m_sampleFile) {
        return -1;
    }
    // Memory that runs out here throws: a block left out would shift every later frame.
    if (!m_blockBuffer) m_blockBuffer.reset(new double[kBlockSamples]);

    double* scaled = m_blockBuffer.get();
    double lowest = 0.0;
    double highest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = samples[i] * gain * kSampleScale;
        scaled[i] = x;
        if (x < lowest) {
            lowest = x;
        } else if (x > highest) {
            highest = x;
        }
    }
    double level = kLevelFactor * std::log((highest - lowest) * 0.5);
    if (level < kSilentLevel || std::isnan(level)) level = kSilentLevel;

    // Written at the end of the stored blocks, over whatever a failed earlier write left there.
    const std::int64_t end =
        static_cast<std::int64_t>(m_blockCount) * kBlockSamples * sizeof(double);
    if (!WriteAt(*m_sampleFile, end, scaled, n)) return -1;
    m_blockLevels.push_back(level);
    return ++m_blockCount;
}

int SpectrumAnalyzer::ComputeFrame(int frame) {
    if (!m_sampleFile || !m_spectrumFile8192 || !m_spectrumFile2048 || !m_spectrumFile512) {
        return -1;
    }
    if (frame != m_computedFrames) return -1;

    const double* samples = LoadFrameSamples(frame);
    if (!samples) return -1;
    TransformFrame(samples);

    const double peak8192 = MaxExt(m_logSpectrum8192.data() + kPeakFirstBin8192,
                                   kStoredBins8192 - kPeakFirstBin8192, nullptr);
    const double peak2048 = MaxExt(m_logSpectrum2048.data() + kPeakFirstBin2048,
                                   kStoredBins2048 - kPeakFirstBin2048, nullptr);
    const double peak512 = MaxExt(m_logSpectrum512.data() + kPeakFirstBin512,
                                  kStoredBins512 - kPeakFirstBin512, nullptr);

    // Only frames with a clear 512-point peak are sounding enough to bound the noise floor.
    const double level = GetBlockLevel(frame);
    if (peak512 >= 0.0) {
        m_noiseFloor = std::min(m_noiseFloor, level);
        if (m_noiseFloor < kNoiseFloorLowest) m_noiseFloor = kNoiseFloorLowest;
    }

    if (!StoreSpectra(frame)) return -1;
    m_peakLogMagnitude8192.push_back(peak8192);
    m_peakLogMagnitude2048.push_back(peak2048);
    m_peakLogMagnitude512.push_back(peak512);
    ++m_computedFrames;
    return frame + 1;
}

const double* SpectrumAnalyzer::LoadFrameSamples(int frame) {
    const std::int64_t first = static_cast<std::int64_t>(kBlockSamples) * frame - kLead8192;
    double* window = m_window.get();
    const bool follows =
        m_windowFrame >= 0 && frame == m_windowFrame + 1 && m_windowBlockCount == m_blockCount;
    m_windowFrame = -1;
    bool read = false;
    if (follows) {
        // Keep the last 7680 samples of the previous frame and read the next block after them.
        if (m_windowStart + kBlockSamples + kFrame8192 > kWindowCapacity) {
            std::copy(window + m_windowStart + kBlockSamples, window + m_windowStart + kFrame8192,
                      window);
            m_windowStart = 0;
        } else {
            m_windowStart += kBlockSamples;
        }
        constexpr int kKept = kFrame8192 - kBlockSamples;
        read = ReadSampleRange(first + kKept, kBlockSamples, window + m_windowStart + kKept);
    } else {
        m_windowStart = 0;
        read = ReadSampleRange(first, kFrame8192, window);
    }
    if (!read) return nullptr;
    m_windowFrame = frame;
    m_windowBlockCount = m_blockCount;
    return window + m_windowStart;
}

// The windows are applied on the way into the three transform inputs, so the 2048- and 512-point
// frames are taken from the samples before any windowing.
void SpectrumAnalyzer::TransformFrame(const double* samples) {
    double* a = m_fft8192->Input();
    for (int i = 0; i < kRampLength; ++i) a[i] = i * samples[i] * kRampStep;
    WinHamming(samples + kHammingStart, a + kHammingStart, kHammingLength);
    const double* falling = samples + kFallingRampStart;
    double* fallingOut = a + kFallingRampStart;
    for (int j = 0; j < kRampLength; ++j) {
        fallingOut[j] = (kRampLength - j) * falling[j] * kRampStep;
    }
    WinHamming(samples + kOffset2048, m_fft2048->Input(), kFrame2048);
    WinHamming(samples + kOffset512, m_fft512->Input(), kFrame512);

    // Only the stored bins need their logarithms; the peak ranges lie inside them.
    m_fft8192->Execute();
    m_fft8192->LogMagnitudes(0, kStoredBins8192, m_logSpectrum8192.data());
    m_fft2048->Execute();
    m_fft2048->LogMagnitudes(0, kStoredBins2048, m_logSpectrum2048.data());
    m_fft512->Execute();
    m_fft512->LogMagnitudes(0, kStoredBins512, m_logSpectrum512.data());
}

bool SpectrumAnalyzer::StoreSpectra(int frame) {
    const std::int64_t record = frame;
    return WriteAt(*m_spectrumFile8192, record * kSpectrumRecordBytes8192, m_logSpectrum8192.data(),
                   kStoredBins8192) &&
           WriteAt(*m_spectrumFile2048, record * kSpectrumRecordBytes2048, m_logSpectrum2048.data(),
                   kStoredBins2048) &&
           WriteAt(*m_spectrumFile512, record * kSpectrumRecordBytes512, m_logSpectrum512.data(),
                   kStoredBins512);
}

bool SpectrumAnalyzer::ReadSampleRange(std::int64_t first, int length, double* out) {
    const std::int64_t stored = static_cast<std::int64_t>(m_blockCount) * kBlockSamples;
    const std::int64_t readFirst = std::max<std::int64_t>(first, 0);
    const std::int64_t readEnd = std::min<std::int64_t>(first + length, stored);
    const int leading = static_cast<int>(std::clamp<std::int64_t>(-first, 0, length));
    const int count = static_cast<int>(std::max<std::int64_t>(readEnd - readFirst, 0));

    std::fill(out, out + leading, 0.0);
    std::size_t got = 0;
    if (count > 0) {
        if (!m_sampleFile->Seek(readFirst * static_cast<std::int64_t>(sizeof(double)))) {
            return false;
        }
        got = m_sampleFile->Read(out + leading, sizeof(double) * count) / sizeof(double);
    }
    std::fill(out + leading + got, out + length, 0.0);
    return true;
}

int SpectrumAnalyzer::GetBlockCount() { return m_blockCount; }

TempFile* SpectrumAnalyzer::GetSampleFile() { return m_sampleFile.get(); }

TempFile* SpectrumAnalyzer::GetSpectrumFile(int size) {
    switch (size) {
        case kFrame512:
            return m_spectrumFile512.get();
        case kFrame2048:
            return m_spectrumFile2048.get();
        case kFrame8192:
            return m_spectrumFile8192.get();
        default:
            return nullptr;
    }
}

const double* SpectrumAnalyzer::ReadSamples(int frame, int length) {
    double* window = SharedSampleWindow();
    if (!m_sampleFile || !window || length < 0 || length > kMaxSampleWindow) return nullptr;
    const std::int64_t first =
        static_cast<std::int64_t>(kBlockSamples) * frame - (length - kBlockSamples) / 2;
    return ReadSampleRange(first, length, window) ? window : nullptr;
}

const double* SpectrumAnalyzer::ReadSpectrum(int frame, int size) {
    TempFile* file = GetSpectrumFile(size);
    double* spectrum = SharedSpectrum();
    if (!file || !spectrum || frame < 0 || frame >= m_computedFrames) return nullptr;
    const int bins = size == kFrame512 ? kStoredBins512 : kStoredBins8192;
    const std::size_t bytes = sizeof(double) * bins;
    if (!file->Seek(static_cast<std::int64_t>(frame) * bytes)) return nullptr;
    if (file->Read(spectrum, bytes) != bytes) return nullptr;
    return spectrum;
}

double SpectrumAnalyzer::GetBlockLevel(int frame) {
    if (frame < 0 || frame >= m_blockCount) return 0.0;
    return m_blockLevels[frame];
}

double SpectrumAnalyzer::GetNoiseFloor() { return m_noiseFloor; }

double SpectrumAnalyzer::GetPeakLogMagnitude(int frame, int size) {
    const std::vector<double>* peaks = nullptr;
    switch (size) {
        case kFrame512:
            peaks = &m_peakLogMagnitude512;
            break;
        case kFrame2048:
            peaks = &m_peakLogMagnitude2048;
            break;
        case kFrame8192:
            peaks = &m_peakLogMagnitude8192;
            break;
        default:
            return kMissingPeakLogMagnitude;
    }
    // A frame not yet computed has no peak either.
    if (frame < 0 || frame >= m_blockCount || frame >= static_cast<int>(peaks->size())) {
        return kMissingPeakLogMagnitude;
    }
    return (*peaks)[frame];
}

}  // namespace pitchloom
