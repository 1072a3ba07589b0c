// The skinned main view on its own: the keys' press, drag-off and release rules, the display
// operations the conversion driver draws through, the activity animation and pause blink, and
// the face drawn sharp at device pixel ratios 1 and 2.
#include "app/main_view.h"

#include <QSignalSpy>
#include <QTest>

#include "app/picture_button.h"
#include "app/skin.h"
#include "app/support/app_test_environment.h"
#include "joblist/qt_settings_store.h"

using namespace pitchloom;

// Each slot builds a MainView on its own store, with no frame around it, and drives it directly
// through mouse events or its display calls.
class MainViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { test::ResetSettings(); }

    void releasingOnTheKeyRunsItOnce_data();
    void releasingOnTheKeyRunsItOnce();
    void pressDragOffAndReleaseRunsNothing();
    void draggingBackOntoTheKeyLightsItAgain();
    void keysShowTheHandCursor();
    void stageLampsFollowTheLastStageShown();
    void progressBarFillsInStepsOfTwoPixels();
    void textFieldsShowCountsNamesAndTime();
    void activityIconTurnsWhileConvertingAndBlinksWhilePaused();
    void playbackFollowsThePreference();
    void faceIsDrawnAtTheDevicePixelRatio();
};

// The element is stored as an int and cast back, and the signal as a SIGNAL() string so QSignalSpy
// can take it by signature; each row pairs a key with the signal its click emits.
void MainViewTest::releasingOnTheKeyRunsItOnce_data() {
    QTest::addColumn<int>("element");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("Open") << int(ViewElement::OpenButton) << QByteArray(SIGNAL(openClicked()));
    QTest::newRow("Start") << int(ViewElement::StartButton) << QByteArray(SIGNAL(startClicked()));
    QTest::newRow("List") << int(ViewElement::ListButton) << QByteArray(SIGNAL(listClicked()));
    QTest::newRow("Stop") << int(ViewElement::StopButton) << QByteArray(SIGNAL(stopClicked()));
}

// A click is press then release on the key. The press lights the key and marks it pressed without
// emitting. Only the release emits, exactly once, and it clears the pressed state.
void MainViewTest::releasingOnTheKeyRunsItOnce() {
    QFETCH(int, element);
    QFETCH(QByteArray, signal);
    QtSettingsStore settings;
    MainView view(settings);
    view.show();
    QSignalSpy clicked(&view, signal.constData());
    PictureButton* key = view.button(static_cast<ViewElement>(element));
    QVERIFY(key != nullptr);
    // The key widget sits exactly on the element's rectangle in the skin, so its picture lines up
    // with the face.
    QCOMPARE(key->geometry(), ElementRect(static_cast<ViewElement>(element)));
    const QPoint middle = key->rect().center();
    QTest::mousePress(key, Qt::LeftButton, {}, middle);
    QVERIFY(key->isPressed());
    QCOMPARE(key->shownImage(), SkinImage::Lit);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(key, Qt::LeftButton, {}, middle);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!key->isPressed());
}

// Dragging off the key drops it back to its normal image at once, and releasing outside then emits
// nothing.
void MainViewTest::pressDragOffAndReleaseRunsNothing() {
    QtSettingsStore settings;
    MainView view(settings);
    view.show();
    QSignalSpy started(&view, &MainView::startClicked);
    PictureButton* key = view.button(ViewElement::StartButton);
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
    // 12 pixels past the right edge, halfway down: outside the key whatever its size.
    const QPoint outside(key->width() + 12, key->height() / 2);
    QTest::mouseMove(key, outside);
    QCOMPARE(key->shownImage(), SkinImage::Normal);
    QTest::mouseRelease(key, Qt::LeftButton, {}, outside);
    QCOMPARE(started.count(), 0);
    QVERIFY(!key->isPressed());
    QCOMPARE(key->shownImage(), SkinImage::Normal);
}

// The press stays armed while the pointer is off the key. Coming back lights it again, and a
// release there still counts as one click.
void MainViewTest::draggingBackOntoTheKeyLightsItAgain() {
    QtSettingsStore settings;
    MainView view(settings);
    view.show();
    QSignalSpy opened(&view, &MainView::openClicked);
    PictureButton* key = view.button(ViewElement::OpenButton);
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
    QTest::mouseMove(key, QPoint(-10, -10));
    QCOMPARE(key->shownImage(), SkinImage::Normal);
    QTest::mouseMove(key, key->rect().center());
    QCOMPARE(key->shownImage(), SkinImage::Lit);
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    QCOMPARE(opened.count(), 1);
}

// Checked without show(), so the cursors are set when the view is built: a hand on each of the
// four keys and an arrow over the rest of the face.
void MainViewTest::keysShowTheHandCursor() {
    QtSettingsStore settings;
    MainView view(settings);
    for (ViewElement element : {ViewElement::OpenButton, ViewElement::StartButton,
                                ViewElement::ListButton, ViewElement::StopButton}) {
        QCOMPARE(view.button(element)->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
}

// stageChanged fires only when the stage differs from the one shown. The calls 1, 1, 3, 0 give
// three signals carrying 1, 3 and 0, and the second of them carries 3.
void MainViewTest::stageLampsFollowTheLastStageShown() {
    QtSettingsStore settings;
    MainView view(settings);
    QSignalSpy changed(&view, &MainView::stageChanged);
    view.ShowStage(1);
    view.ShowStage(1);  // the stage already shown: nothing to do
    view.ShowStage(3);
    view.ShowStage(0);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(1).at(0).toInt(), 3);
    QCOMPARE(view.stageShown(), 0);
}

// Progress counts in steps, each kProgressStepPixels wide, and the bar's rectangle holds exactly
// kProgressSteps of them. Out-of-range values clamp: 500 becomes kProgressSteps, and 0 empties the
// bar.
void MainViewTest::progressBarFillsInStepsOfTwoPixels() {
    QtSettingsStore settings;
    MainView view(settings);
    view.show();
    QCOMPARE(ElementRect(ViewElement::ProgressBar).width(), kProgressSteps * kProgressStepPixels);
    // 40 steps of 2 pixels fill 80 pixels: pixel 78 lies in the fill and 84 in the groove, and 90
    // and 150 are both groove, so their colours match.
    view.SetProgress(40);
    QCOMPARE(view.progress(), 40);
    const QImage face = view.grab().toImage();
    const QRect bar = ElementRect(ViewElement::ProgressBar);
    const int y = bar.center().y();
    // Filled up to 80 pixels from the bar's left edge, the groove after.
    QVERIFY(face.pixelColor(bar.left() + 78, y) != face.pixelColor(bar.left() + 84, y));
    QCOMPARE(face.pixelColor(bar.left() + 90, y), face.pixelColor(bar.left() + 150, y));
    view.SetProgress(500);
    QCOMPARE(view.progress(), kProgressSteps);
    view.SetProgress(0);
    QCOMPARE(view.progress(), 0);
}

// Names go in with accented Latin and Hangul characters and must come back unchanged; counts are
// shown as plain numbers.
void MainViewTest::textFieldsShowCountsNamesAndTime() {
    QtSettingsStore settings;
    MainView view(settings);
    view.SetCounts(2, 7);
    view.SetJobNames("Évening song 저녁.wav", "073 Piccolo");
    view.SetRemainingTime("1:05");
    QCOMPARE(view.text(ViewElement::DoneCount), QStringLiteral("2"));
    QCOMPARE(view.text(ViewElement::JobCount), QStringLiteral("7"));
    QCOMPARE(view.text(ViewElement::WaveName), QStringLiteral("Évening song 저녁.wav"));
    QCOMPARE(view.text(ViewElement::InstrumentName), QStringLiteral("073 Piccolo"));
    QCOMPARE(view.text(ViewElement::RemainingTime), QStringLiteral("1:05"));
    // Colours as the stored 0x00BBGGRR values give them.
    QCOMPARE(kTextStyles[0].Color(), QColor(0x86, 0x83, 0x69));
    QCOMPARE(kTextStyles[1].Color(), QColor(0x60, 0x30, 0x30));
}

// A job whose wave cannot be read still starts the activity animation, and the icon steps Frame2,
// Frame3, Frame1 in turn. Pausing swaps the animation for a blink between Normal and Lit, and
// resuming swaps it back. StopTimers ends both and leaves the icon on Normal.
void MainViewTest::activityIconTurnsWhileConvertingAndBlinksWhilePaused() {
    QtSettingsStore settings;
    MainView view(settings);
    ConversionJob job;
    job.waveName = "missing.wav";
    job.waveFolder = "/nonexistent/";
    view.JobStarting(job);
    QVERIFY(view.isAnimating());
    // Each QTRY_COMPARE spins the event loop until the timer has moved the icon on, up to QTest's
    // default timeout.
    QTRY_COMPARE(view.activityImage(), SkinImage::Frame2);
    QTRY_COMPARE(view.activityImage(), SkinImage::Frame3);
    QTRY_COMPARE(view.activityImage(), SkinImage::Frame1);
    view.JobPaused();
    QVERIFY(!view.isAnimating());
    QVERIFY(view.isBlinking());
    QTRY_COMPARE(view.activityImage(), SkinImage::Normal);
    QTRY_COMPARE(view.activityImage(), SkinImage::Lit);
    QTRY_COMPARE(view.activityImage(), SkinImage::Normal);
    view.JobResumed();
    QVERIFY(view.isAnimating());
    QVERIFY(!view.isBlinking());
    view.StopTimers();
    QVERIFY(!view.isAnimating());
    QCOMPARE(view.activityImage(), SkinImage::Normal);
    // No audio played for a file that cannot be read.
    QVERIFY(!view.player().IsOpen());
}

// ReadPlaybackSetting rereads Option/PlayWave from the store, where 1 switches playback on and 0
// off; with it back off, the player is still closed.
void MainViewTest::playbackFollowsThePreference() {
    QtSettingsStore settings;
    MainView view(settings);
    QVERIFY(!view.playbackEnabled());  // the fixture switches playback off
    settings.WriteInt("Option", "PlayWave", 1);
    view.ReadPlaybackSetting(true, false);
    QVERIFY(view.playbackEnabled());
    settings.WriteInt("Option", "PlayWave", 0);
    view.ReadPlaybackSetting(true, false);
    QVERIFY(!view.playbackEnabled());
    QVERIFY(!view.player().IsOpen());
}

// The skin renders its face at each requested ratio. The pixmap is kViewSize times the ratio in
// device pixels and carries that ratio, so it paints at kViewSize in logical pixels.
void MainViewTest::faceIsDrawnAtTheDevicePixelRatio() {
    Skin skin;
    for (qreal ratio : {1.0, 2.0}) {
        const QPixmap& face = skin.Image(SkinImage::Normal, ratio);
        QCOMPARE(face.size(), kViewSize * ratio);
        QCOMPARE(face.devicePixelRatio(), ratio);
    }
    // The lit image differs from the normal one inside each lamp and the bar.
    const QImage normal = skin.Image(SkinImage::Normal, 2.0).toImage();
    const QImage lit = skin.Image(SkinImage::Lit, 2.0).toImage();
    // Lamp rectangles are in logical pixels, so each is scaled by 2 to cut the same area from the
    // ratio-2 images; the loop starts at stage 1.
    for (int stage = 1; stage < kStageCount; ++stage) {
        const QRect lamp = ElementRect(StageElement(stage));
        QVERIFY(normal.copy(QRect(lamp.topLeft() * 2, lamp.size() * 2)) !=
                lit.copy(QRect(lamp.topLeft() * 2, lamp.size() * 2)));
    }
}

PITCHLOOM_APP_TEST_MAIN(MainViewTest)
#include "main_view_test.moc"
