// Test fixtures: RIFF/WAVE files written from samples or assembled chunk by chunk, so that a test
// can build exactly the malformed file it is about.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace pitchloom::test {

inline void AppendLe16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void AppendLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One chunk: identifier, declared size (the real size unless given), data, pad byte.
inline std::string Chunk(const std::string& id, const std::string& data,
                         std::int64_t declaredSize = -1) {
    std::string out = id;
    AppendLe32(out, static_cast<std::uint32_t>(declaredSize < 0 ? data.size() : declaredSize));
    out += data;
    if (data.size() % 2) out.push_back('\0');
    return out;
}

inline std::string FormatChunk(int rate = 44100, int bits = 16, int channels = 1) {
    std::string fmt;
    AppendLe16(fmt, 1);  // PCM
    AppendLe16(fmt, static_cast<std::uint16_t>(channels));
    AppendLe32(fmt, static_cast<std::uint32_t>(rate));
    AppendLe32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    AppendLe16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    AppendLe16(fmt, static_cast<std::uint16_t>(bits));
    return Chunk("fmt ", fmt);
}

inline std::string SampleBytes(const std::vector<std::int16_t>& samples) {
    std::string out;
    out.reserve(samples.size() * 2);
    for (std::int16_t s : samples) AppendLe16(out, static_cast<std::uint16_t>(s));
    return out;
}

inline std::string Riff(const std::string& formType, const std::string& body,
                        std::int64_t declaredSize = -1) {
    return Chunk("RIFF", formType + body, declaredSize);
}

inline std::string WaveBytes(const std::vector<std::int16_t>& samples, int rate = 44100,
                             int bits = 16, int channels = 1) {
    return Riff("WAVE", FormatChunk(rate, bits, channels) + Chunk("data", SampleBytes(samples)));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteWave(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    WriteFile(path, WaveBytes(samples));
}

// A harmonic tone: `partials` harmonics of f0 Hz with amplitudes 1, 1/2, 1/3 ... scaled so that the
// sum peaks near `amplitude` (0 ... 1 of full scale).
inline std::vector<std::int16_t> HarmonicTone(double f0, double seconds, double amplitude = 0.5,
                                              int partials = 4, int rate = 44100) {
    const auto count = static_cast<std::size_t>(seconds * rate);
    double norm = 0.0;
    for (int k = 1; k <= partials; ++k) norm += 1.0 / k;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        double s = 0.0;
        for (int k = 1; k <= partials; ++k) {
            s += std::sin(2.0 * M_PI * f0 * k * static_cast<double>(i) / rate) / k;
        }
        out[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * s / norm));
    }
    return out;
}

}  // namespace pitchloom::test
