// MainView: the main frame's skinned face. It shows the current job's wave file and instrument,
// the done and jobs counts, the stage lamps with the activity icon, the progress bar and the
// remaining time, and carries the four keys (Open, Start/Pause, List, Stop).
//
// It is the conversion driver's display: the driver lights the lamps, fills the bar and writes the
// texts through ConversionDisplay, and tells it when a job starts, pauses, resumes and ends, which
// runs the activity animation (timer 0), the pause blink (timer 1) and the wave playback. The
// keys, the context menu and dropped files are handed to the main window as signals: the view
// draws, the window decides.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>

#include "app/skin.h"
#include "app/view_layout.h"
#include "app/wave_player.h"
#include "conversion/conversion_display.h"
#include "conversion/settings_store.h"

class QDropEvent;
class QMimeData;

namespace pitchloom {

class PictureButton;

class MainView final : public QWidget, public ConversionDisplay {
    Q_OBJECT

  public:
    static constexpr int kTimerPeriodMs = 300;

    MainView(SettingsStore& settings, QWidget* parent = nullptr);
    ~MainView() override;

    QSize sizeHint() const override { return kViewSize; }

    // ConversionDisplay.
    void ShowStage(int stage) override;
    void SetProgress(int units) override;
    void SetRemainingTime(const std::string& text) override;
    void SetCounts(int done, int all) override;
    void SetJobNames(const std::string& waveName, const std::string& instrumentName) override;
    void JobStarting(const ConversionJob& job) override;
    void JobPaused() override;
    void JobResumed() override;
    void StopTimers() override;
    void StopPlayback() override;
    void Beep() override;

    // Re-reads Option/PlayWave; while a job runs, playback starts (paused when the job is) or
    // stops to follow it.
    void ReadPlaybackSetting(bool converting, bool paused);

    PictureButton* button(ViewElement element) const;
    // What the face shows, for the window's tests and screenshots.
    int stageShown() const { return m_stageShown; }
    int progress() const { return m_progress; }
    QString text(ViewElement field) const;
    SkinImage activityImage() const { return m_activityImage; }
    bool isAnimating() const { return m_animationTimer.isActive(); }
    bool isBlinking() const { return m_blinkTimer.isActive(); }
    const WavePlayer& player() const { return m_player; }
    bool playbackEnabled() const { return m_playWave; }

  signals:
    void openClicked();
    void startClicked();
    void stopClicked();
    void listClicked();
    void contextMenuRequested(const QPoint& globalPos);
    void filesDropped(const QStringList& paths);
    // The stage lamp or the bar changed (emitted while the driver handles a report).
    void stageChanged(int stage);
    void progressChanged(int units);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void AnimationTick();
    void BlinkTick();
    void SetActivityImage(SkinImage image);
    void SetText(ViewElement field, const QString& text);
    static int TextIndex(ViewElement field);

    SettingsStore& m_settings;
    Skin m_skin;
    std::array<PictureButton*, 4> m_buttons{};
    WavePlayer m_player;
    QTimer m_animationTimer;  // timer 0: the activity icon turns while converting
    QTimer m_blinkTimer;      // timer 1: the activity icon blinks while paused
    QString m_wavePath;       // the file of the job being converted
    bool m_playWave = true;
    int m_stageShown = 0;
    int m_progress = 0;
    int m_animationCounter = 0;
    int m_pausedFlag = 0;
    SkinImage m_activityImage = SkinImage::Normal;
    std::array<QString, kTextStyles.size()> m_texts;
};

// The local files of a drag's URLs, in the drag's order.
QStringList DroppedFiles(const QMimeData* data);
// Accepts a drag (entering or moving) that carries local files.
void AcceptFileDrag(QDropEvent* event);
// The local files of a drop, accepting it when there are any.
QStringList TakeFileDrop(QDropEvent* event);

}  // namespace pitchloom
