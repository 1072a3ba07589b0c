// AboutDialog: the product's picture in a window of its own size, without a frame; a click
// anywhere on it closes it (so does Escape).
#pragma once

#include <QDialog>
#include <QPixmap>

namespace pitchloom {

class AboutDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // The picture at the device pixel ratio `ratio`.
    static QPixmap Picture(qreal ratio);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace pitchloom
