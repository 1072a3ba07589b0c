/*
 * Hands a wave file's sample bytes to the audio output through QIODevice reads, taken from a
 * RiffReader that OpenWave prepares. m_remaining caps what readData may still return.
 */
#include "app/wave_stream.h"

#include <algorithm>

#include "engine/wave_input.h"

namespace pitchloom {

WaveStream::WaveStream(QObject* parent) : QIODevice(parent) {}

bool WaveStream::OpenWave(const std::string& path) {
    close();
    WaveFormat format;
    std::uint32_t dataBytes = 0;
    if (OpenWaveData(m_reader, path, format, dataBytes) != EngineError::None) {
        m_reader.Close();
        return false;
    }
    // A data chunk that claims more than the file holds plays what is there.
    const std::uint64_t inFile = m_reader.FileLength() - m_reader.Position();
    // Takes the smaller of the chunk's claim and the bytes left in the file, rounded down to whole
    // 16-bit samples. For example, a 1001-byte claim with 999 bytes left gives 998.
    m_remaining = std::min<std::uint64_t>(dataBytes, inFile) & ~std::uint64_t{1};
    return open(QIODevice::ReadOnly);
}

qint64 WaveStream::bytesAvailable() const {
    return static_cast<qint64>(m_remaining) + QIODevice::bytesAvailable();
}

void WaveStream::close() {
    QIODevice::close();
    m_reader.Close();
    m_remaining = 0;
}

qint64 WaveStream::readData(char* data, qint64 maxSize) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(
        m_remaining, static_cast<std::uint64_t>(std::max<qint64>(maxSize, 0))));
    if (wanted == 0) return m_remaining == 0 && !m_reader.IsOpen() ? -1 : 0;
    const std::size_t got = m_reader.Read(data, wanted);
    // A short read ends the samples, so no further file read is tried.
    m_remaining = got < wanted ? 0 : m_remaining - got;
    return static_cast<qint64>(got);
}

}  // namespace pitchloom
