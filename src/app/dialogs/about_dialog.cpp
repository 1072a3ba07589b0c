/*
 * Renders an SVG picture from the Qt resources into a frameless dialog fixed at the picture's
 * size, and closes the dialog on any mouse press. paintEvent asks Picture for the widget's own
 * device pixel ratio, so at ratio 2 the picture is drawn into 840×520 pixels and shown at 420×260.
 */
#include "app/dialogs/about_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE has to be used outside a namespace, hence this wrapper. It is called before each
// use of the resource path.
static void InitAboutResources() { Q_INIT_RESOURCE(dialogs); }

namespace pitchloom {

namespace {

constexpr char kPicturePath[] = ":/about/pitchloom_about.svg";
constexpr QSize kPictureSize{420, 260};

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    InitAboutResources();
    setWindowTitle(tr("About Tonquill Pitchloom"));
    setFixedSize(kPictureSize);
    // The skin's hand: the whole picture is one button that closes it.
    setCursor(Qt::PointingHandCursor);
}

QPixmap AboutDialog::Picture(qreal ratio) {
    InitAboutResources();
    QPixmap picture(kPictureSize * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(kPicturePath));
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(kPictureSize)));
    return picture;
}

void AboutDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(devicePixelRatioF()));
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
    event->accept();
    unsetCursor();
    accept();
}

}  // namespace pitchloom
