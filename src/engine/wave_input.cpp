#include "engine/wave_input.h"

#include <algorithm>

namespace pitchloom {

namespace {

constexpr std::size_t kFormatBytes = 16;  // the PCM wave format record

// 1/32767 and -1/32768 as the comparisons against 0.99 use them.
constexpr double kPositiveScale = 3.051850947599719e-05;
constexpr double kNegativeScale = -3.0517578125e-05;
constexpr double kNormalisedFraction = 0.99;
// 0.99 * 32767 and 0.99 * 32768, as the double products.
constexpr double kPositiveTarget = 32439.329999999998;
constexpr double kNegativeTarget = 32440.32;

}  // namespace

EngineError OpenWaveData(RiffReader& reader, const std::string& path, WaveFormat& format,
                         std::uint32_t& dataBytes) {
    if (!reader.Open(path)) return EngineError::OpenFailed;
    RiffChunk riff, fmt, data;
    if (!reader.DescendRiff("WAVE", &riff)) return EngineError::NotWave;
    if (!reader.DescendChunk("fmt ", riff, &fmt)) return EngineError::NotWave;
    // A format record shorter than 16 bytes cannot be read: its fields would be partly undefined.
    unsigned char record[kFormatBytes];
    if (fmt.size < kFormatBytes || reader.Read(record, kFormatBytes) != kFormatBytes) {
        return EngineError::NotWave;
    }
    format.channels = ReadLe16(record + 2);
    format.sampleRate = static_cast<int>(ReadLe32(record + 4));
    format.bitsPerSample = ReadLe16(record + 14);
    if (format.sampleRate != kSupportedSampleRate ||
        format.bitsPerSample != kSupportedBitsPerSample || format.channels != kSupportedChannels) {
        return EngineError::UnsupportedFormat;
    }
    if (!reader.Ascend(fmt)) return EngineError::NotWave;
    if (!reader.DescendChunk("data", riff, &data)) return EngineError::NotWave;
    dataBytes = data.size;
    return EngineError::None;
}

void TrackPeaks(const std::int16_t* samples, int count, SamplePeaks& peaks) {
    // The peaks start at 0 and only move apart, so no sample is both above the positive one and
    // below the negative one: they are the running maximum and minimum, which take many samples
    // at a time.
    std::int16_t positive = peaks.positive;
    std::int16_t negative = peaks.negative;
    for (int i = 0; i < count; ++i) {
        positive = std::max(positive, samples[i]);
        negative = std::min(negative, samples[i]);
    }
    peaks.positive = positive;
    peaks.negative = negative;
}

double NormalisationGain(const SamplePeaks& peaks, int normalise) {
    if (normalise == 0) return 1.0;
    const double p = peaks.positive;
    const double n = peaks.negative;
    if (p * kPositiveScale > kNormalisedFraction || n * kNegativeScale > kNormalisedFraction) {
        return 1.0;
    }
    // A side whose peak is 0 sets no limit.
    double gain = 0.0;
    bool limited = false;
    if (p > 0.0) {
        gain = kPositiveTarget / p;
        limited = true;
    }
    if (n < 0.0) {
        const double negativeGain = kNegativeTarget / -n;
        gain = limited ? std::min(gain, negativeGain) : negativeGain;
        limited = true;
    }
    return limited ? gain : 1.0;
}

void DecodeSamples(const std::uint8_t* bytes, int count, std::int16_t* samples) {
    for (int i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(ReadLe16(bytes + 2 * i));
    }
}

}  // namespace pitchloom
