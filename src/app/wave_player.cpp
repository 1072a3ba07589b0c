/*
 * Opens the default audio output for 16-bit samples at the engine's supported rate and channel
 * count, and lets it pull them from a WaveStream. The player owns both objects, and the sink
 * always goes before the stream it reads.
 */
#include "app/wave_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "app/wave_stream.h"
#include "engine/wave_input.h"

namespace pitchloom {

WavePlayer::WavePlayer(QObject* parent) : QObject(parent) {}

WavePlayer::~WavePlayer() { Stop(); }

bool WavePlayer::Play(const QString& path) {
    // Stopping first keeps at most one sink open, and any failure below leaves the player closed.
    Stop();
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(kSupportedSampleRate);
    format.setChannelCount(kSupportedChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    // The format is checked before the file is opened, so an unsuitable device never touches the
    // file.
    if (!output.isFormatSupported(format)) return false;
    auto stream = std::make_unique<WaveStream>();
    if (!stream->OpenWave(path.toStdString())) return false;
    auto sink = std::make_unique<QAudioSink>(output, format);
    // In pull mode the sink reads samples from the stream as it needs them, so the stream must
    // outlive the sink.
    sink->start(stream.get());
    if (sink->error() != QAudio::NoError) {
        // On return the locals are destroyed in reverse order, so the sink goes before the stream
        // it reads.
        sink->stop();
        return false;
    }
    m_stream = std::move(stream);
    m_sink = std::move(sink);
    return true;
}

void WavePlayer::Pause() {
    if (m_sink) m_sink->suspend();
}

void WavePlayer::Resume() {
    if (m_sink) m_sink->resume();
}

void WavePlayer::Stop() {
    // The sink is reset before the stream because it reads from it.
    if (m_sink) m_sink->stop();
    m_sink.reset();
    m_stream.reset();
}

bool WavePlayer::IsPaused() const { return m_sink && m_sink->state() == QAudio::SuspendedState; }

}  // namespace pitchloom
