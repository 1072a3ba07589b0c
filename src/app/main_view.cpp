/*
 * Implements the main face. Each setter the conversion driver calls stores its value, returns
 * early when nothing changed and repaints only that element's rectangle; paintEvent then redraws
 * everything from the stored state. The buttons sit in m_buttons in the order of kButtonElements,
 * and texts sit in m_texts in the order of kTextStyles, each found by a linear search.
 * JobStarting, JobPaused, JobResumed and StopTimers switch between the animation and blink timers,
 * which both change the activity image through SetActivityImage, and drive the wave player
 * alongside. Drops are accepted only when they carry local files, and they are reported after the
 * drop completes.
 */
#include "app/main_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "app/picture_button.h"

namespace pitchloom {

namespace {

// This order sets each button's slot in m_buttons, both in the constructor and in button().
constexpr std::array<ViewElement, 4> kButtonElements{
    ViewElement::OpenButton, ViewElement::StartButton, ViewElement::ListButton,
    ViewElement::StopButton};

QFont TextFont() {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(kTextFontPixels);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QStringList DroppedFiles(const QMimeData* data) {
    QStringList paths;
    // A null payload or one with no URLs gives an empty list. URLs that are not local files are
    // skipped, so a drag of only remote links ends up empty.
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

void AcceptFileDrag(QDropEvent* event) {
    // A drag with no local file is left unaccepted, so the pointer shows that it cannot be dropped
    // here.
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

QStringList TakeFileDrop(QDropEvent* event) {
    const QStringList paths = DroppedFiles(event->mimeData());
    if (!paths.isEmpty()) event->acceptProposedAction();
    return paths;
}

MainView::MainView(SettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
    setFixedSize(kViewSize);
    // paintEvent starts by drawing the whole skin over rect(), so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // The playback flag is read once here; later changes come in through ReadPlaybackSetting.
    m_playWave = m_settings.IsSet(settings::kPlayWave);
    for (std::size_t i = 0; i < kButtonElements.size(); ++i) {
        m_buttons[i] = new PictureButton(m_skin, kButtonElements[i], this);
    }
    connect(button(ViewElement::OpenButton), &PictureButton::clicked, this, &MainView::openClicked);
    connect(button(ViewElement::StartButton), &PictureButton::clicked, this,
            &MainView::startClicked);
    connect(button(ViewElement::StopButton), &PictureButton::clicked, this, &MainView::stopClicked);
    connect(button(ViewElement::ListButton), &PictureButton::clicked, this, &MainView::listClicked);
    m_animationTimer.setInterval(kTimerPeriodMs);
    m_blinkTimer.setInterval(kTimerPeriodMs);
    connect(&m_animationTimer, &QTimer::timeout, this, &MainView::AnimationTick);
    connect(&m_blinkTimer, &QTimer::timeout, this, &MainView::BlinkTick);
}

MainView::~MainView() { m_player.Stop(); }

PictureButton* MainView::button(ViewElement element) const {
    const auto found = std::find(kButtonElements.begin(), kButtonElements.end(), element);
    // Returns nullptr for an element that is not one of the four buttons.
    return found == kButtonElements.end() ? nullptr : m_buttons[found - kButtonElements.begin()];
}

int MainView::TextIndex(ViewElement field) {
    const auto found = std::find_if(kTextStyles.begin(), kTextStyles.end(),
                                    [field](const TextStyle& s) { return s.element == field; });
    // Returns -1 for an element without a text slot; text() then returns an empty string and
    // SetText does nothing.
    return found == kTextStyles.end() ? -1 : static_cast<int>(found - kTextStyles.begin());
}

QString MainView::text(ViewElement field) const {
    const int index = TextIndex(field);
    return index < 0 ? QString() : m_texts[index];
}

void MainView::SetText(ViewElement field, const QString& text) {
    const int index = TextIndex(field);
    if (index < 0 || m_texts[index] == text) return;
    m_texts[index] = text;
    update(ElementRect(field));
}

void MainView::ShowStage(int stage) {
    // A repeated or out-of-range stage is ignored, and no signal is emitted. The old lamp's
    // rectangle is queued for repaint before m_stageShown changes, so it is redrawn unlit. Stage 0
    // has no lamp; for example, going from 2 to 0 repaints lamp 2 and returns the activity icon to
    // normal.
    if (stage == m_stageShown || stage < 0 || stage >= kStageCount) return;
    if (m_stageShown > 0) update(ElementRect(StageElement(m_stageShown)));
    m_stageShown = stage;
    if (stage == 0) {
        SetActivityImage(SkinImage::Normal);
    } else {
        update(ElementRect(StageElement(stage)));
    }
    emit stageChanged(stage);
}

void MainView::SetProgress(int units) {
    // Out-of-range values are clamped first: -3 becomes 0, and anything above kProgressSteps
    // becomes kProgressSteps. The comparison and the signal both use the clamped value.
    const int clamped = std::clamp(units, 0, kProgressSteps);
    if (clamped == m_progress) return;
    m_progress = clamped;
    update(ElementRect(ViewElement::ProgressBar));
    emit progressChanged(clamped);
}

void MainView::SetRemainingTime(const std::string& text) {
    SetText(ViewElement::RemainingTime, FromUtf8(text));
}

void MainView::SetCounts(int done, int all) {
    SetText(ViewElement::DoneCount, QString::number(done));
    SetText(ViewElement::JobCount, QString::number(all));
}

void MainView::SetJobNames(const std::string& waveName, const std::string& instrumentName) {
    SetText(ViewElement::WaveName, FromUtf8(waveName));
    // Only the instrument name is looked up in the "StringTable" translations; the wave name is
    // shown as it is.
    SetText(ViewElement::InstrumentName,
            QCoreApplication::translate("StringTable", instrumentName.c_str()));
}

void MainView::JobStarting(const ConversionJob& job) {
    // The folder and the name are joined with nothing inserted between them.
    m_wavePath = FromUtf8(job.waveFolder + job.waveName);
    if (m_playWave) m_player.Play(m_wavePath);
    m_blinkTimer.stop();
    m_pausedFlag = 0;
    // Every tick advances the counter before showing a frame, so resetting it to 0 makes the
    // animation begin at frame 1.
    m_animationCounter = 0;
    m_animationTimer.start();
}

void MainView::JobPaused() {
    m_animationTimer.stop();
    // Setting the flag to 1 makes the first blink tick show Normal, then Lit, and so on.
    m_pausedFlag = 1;
    m_animationCounter = 0;
    m_blinkTimer.start();
    m_player.Pause();
}

void MainView::JobResumed() {
    // The counter that JobPaused reset is not touched here, so after a resume the animation
    // restarts at frame 1.
    m_blinkTimer.stop();
    m_animationTimer.start();
    m_player.Resume();
}

void MainView::StopTimers() {
    m_animationTimer.stop();
    m_blinkTimer.stop();
    // The icon rests in its normal look whatever frame or blink it stopped on.
    SetActivityImage(SkinImage::Normal);
}

void MainView::StopPlayback() { m_player.Stop(); }

void MainView::Beep() { QApplication::beep(); }

void MainView::ReadPlaybackSetting(bool converting, bool paused) {
    const bool enabled = m_settings.IsSet(settings::kPlayWave);
    // Only a change in the setting acts. When nothing is converting, just the flag changes. When
    // playback is turned on mid-job, the current file plays and is paused at once if the job is
    // paused, and a failed Play skips that pause.
    if (enabled == m_playWave) return;
    m_playWave = enabled;
    if (!converting) return;
    if (!enabled) {
        m_player.Stop();
    } else if (m_player.Play(m_wavePath) && paused) {
        m_player.Pause();
    }
}

void MainView::AnimationTick() {
    // The counter wraps within 0 to kAnimationFrames - 1.
    m_animationCounter = (m_animationCounter + 1) % kAnimationFrames;
    SetActivityImage(Skin::AnimationFrame(m_animationCounter));
}

void MainView::BlinkTick() {
    const int wasSet = m_pausedFlag;
    m_pausedFlag = wasSet ? 0 : 1;
    SetActivityImage(wasSet ? SkinImage::Normal : SkinImage::Lit);
}

void MainView::SetActivityImage(SkinImage image) {
    if (image == m_activityImage) return;
    m_activityImage = image;
    update(ElementRect(ViewElement::Stage0));
}

void MainView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Layers are painted back to front: the whole face in its normal look, then the lit lamp, the
    // activity icon, the lit part of the bar and the texts.
    m_skin.Draw(painter, rect(), SkinImage::Normal);
    if (m_stageShown > 0) m_skin.Draw(painter, StageElement(m_stageShown), SkinImage::Lit);
    m_skin.Draw(painter, ViewElement::Stage0, m_activityImage);
    if (m_progress > 0) {
        QRect filled = ElementRect(ViewElement::ProgressBar);
        // The lit bar grows kProgressStepPixels per unit from the bar's left edge; at 0 nothing is
        // drawn, so the bar shows fully unlit.
        filled.setWidth(kProgressStepPixels * m_progress);
        m_skin.Draw(painter, filled, SkinImage::Lit);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(TextFont());
    const QFontMetrics metrics(painter.font());
    // m_texts shares kTextStyles' indices. Empty texts are skipped, and long ones are cut in the
    // middle to the field's width, so both ends stay readable.
    for (std::size_t i = 0; i < kTextStyles.size(); ++i) {
        if (m_texts[i].isEmpty()) continue;
        const TextStyle& style = kTextStyles[i];
        const QRect field = ElementRect(style.element);
        painter.setPen(style.Color());
        painter.drawText(field, static_cast<int>(style.alignment),
                         metrics.elidedText(m_texts[i], Qt::ElideMiddle, field.width()));
    }
}

void MainView::contextMenuEvent(QContextMenuEvent* event) {
    // Only the global position is passed on; the window builds and shows the menu.
    emit contextMenuRequested(event->globalPos());
}

void MainView::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event); }

void MainView::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(event); }

void MainView::dropEvent(QDropEvent* event) {
    const QStringList paths = TakeFileDrop(event);
    if (paths.isEmpty()) return;
    // Handled once the drop is over, so that a dialog it opens never holds up the drag's source.
    QMetaObject::invokeMethod(
        this, [this, paths] { emit filesDropped(paths); }, Qt::QueuedConnection);
}

}  // namespace pitchloom
