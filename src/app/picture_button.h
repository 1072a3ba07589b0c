// PictureButton: one of the main view's skinned keys. It shows its rectangle of the skin's normal
// image, of the hover image while the pointer is over it, and of the lit image while it is held
// down with the pointer on it; the pointer becomes a hand over it.
//
// Press, drag-off and release are decided here for every key: a press lights the key, dragging
// off shows it normal again (and back on lights it again), and releasing runs `clicked` only when
// the pointer is still on the key. What a key does is connected by the main window.
#pragma once

#include <QWidget>

#include "app/skin.h"
#include "app/view_layout.h"

namespace pitchloom {

class PictureButton final : public QWidget {
    Q_OBJECT

  public:
    PictureButton(Skin& skin, ViewElement element, QWidget* parent);

    ViewElement element() const { return m_element; }
    // Whether the left button went down on the key and has not been released yet.
    bool isPressed() const { return m_pressed; }
    // The skin image the key shows now.
    SkinImage shownImage() const;

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void SetPointerInside(bool inside);

    Skin& m_skin;
    ViewElement m_element;
    bool m_pressed = false;
    bool m_pointerInside = false;
};

}  // namespace pitchloom
