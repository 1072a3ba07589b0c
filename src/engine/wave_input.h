// Wave input: finds the samples of a RIFF/WAVE file, checks that they are of the one supported
// kind (44100 Hz, 16-bit, mono), tracks the largest positive and negative sample, and computes the
// one normalisation gain of the whole file.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine_codes.h"
#include "engine/signal_layout.h"
#include "platform/riff_reader.h"

namespace pitchloom {

struct WaveFormat {
    int sampleRate = 0;
    int bitsPerSample = 0;
    int channels = 0;
};

inline constexpr int kSupportedSampleRate = layout::kSampleRate;
inline constexpr int kSupportedBitsPerSample = 8 * layout::kBytesPerSample;
inline constexpr int kSupportedChannels = 1;

// Opens `path`, finds the WAVE form, reads its format into `format` (stored before it is tested),
// checks it and finds the data chunk. On success the reader stands at the first sample and
// `dataBytes` holds the data chunk's size. Returns OpenFailed, NotWave or UnsupportedFormat.
EngineError OpenWaveData(RiffReader& reader, const std::string& path, WaveFormat& format,
                         std::uint32_t& dataBytes);

// The largest positive and the most negative sample seen so far; both start at 0.
struct SamplePeaks {
    std::int16_t positive = 0;
    std::int16_t negative = 0;
};

void TrackPeaks(const std::int16_t* samples, int count, SamplePeaks& peaks);

// The gain that brings the relatively louder side to 0.99 of full scale; 1.0 when a side already
// goes beyond that, for silence, and whenever `normalise` is 0. Never below 1.0.
double NormalisationGain(const SamplePeaks& peaks, int normalise);

// Decodes little-endian 16-bit samples from raw bytes.
void DecodeSamples(const std::uint8_t* bytes, int count, std::int16_t* samples);

}  // namespace pitchloom
