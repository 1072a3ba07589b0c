// WaveStream: the samples of a wave file as a sequential read-only device, for the audio output.
// The file is found and checked by the engine's own wave reader, so only the one supported kind
// (44100 Hz, 16-bit, mono PCM) is ever played.
#pragma once

#include <QIODevice>
#include <cstdint>
#include <string>

#include "platform/riff_reader.h"

namespace pitchloom {

class WaveStream final : public QIODevice {
    Q_OBJECT

  public:
    explicit WaveStream(QObject* parent = nullptr);

    // Opens the wave file's sample data; false when it cannot be read or is of another format.
    bool OpenWave(const std::string& path);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    void close() override;

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    RiffReader m_reader;
    std::uint64_t m_remaining = 0;  // sample bytes not yet read
};

}  // namespace pitchloom
