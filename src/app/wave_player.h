// WavePlayer: plays the wave file being converted through the default audio output.
//
// At most one file plays. Without an audio output, or for a file the player cannot read, nothing
// plays and nothing is reported: playback accompanies the conversion and never holds it up.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAudioSink;

namespace pitchloom {

class WaveStream;

class WavePlayer final : public QObject {
    Q_OBJECT

  public:
    explicit WavePlayer(QObject* parent = nullptr);
    ~WavePlayer() override;

    // Closes what plays and plays the file from its start; false when nothing plays.
    bool Play(const QString& path);
    void Pause();
    void Resume();
    // Stops and closes the output; nothing is open afterwards.
    void Stop();

    // Whether an output is open (playing, paused or played to the end).
    bool IsOpen() const { return m_sink != nullptr; }
    bool IsPaused() const;

  private:
    std::unique_ptr<WaveStream> m_stream;
    std::unique_ptr<QAudioSink> m_sink;
};

}  // namespace pitchloom
