// ListPictureButton: one skinned button of the list window's bottom strip.
//
// Owns the button's press, drag-off, drag-on and release and shows its normal, lit and pressed
// images; what a press or a release does is up to the window. The pointer over it is the hand.
#pragma once

#include <QWidget>

#include "app/list/list_skin.h"

namespace pitchloom {

class ListPictureButton final : public QWidget {
    Q_OBJECT

  public:
    ListPictureButton(list_skin::Glyph glyph, const QString& toolTip, QWidget* parent = nullptr);

    bool isDown() const { return m_down && m_inside; }

  signals:
    void pressed();
    // The pointer left the button while it was held, or came back onto it.
    void draggedOff();
    void draggedOn();
    // The button was let go; `inside` tells whether the pointer was on it.
    void released(bool inside);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    list_skin::Glyph m_glyph;
    bool m_down = false;
    bool m_inside = false;
    bool m_hover = false;
};

}  // namespace pitchloom
