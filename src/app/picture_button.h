// PictureButton: one of the main view's skinned keys. It shows its rectangle of the skin's normal
// image, of the hover image while the pointer is over it, and of the lit image while it is held
// down with the pointer on it. What a key does is connected by the main window to `clicked`.
#pragma once

#include "app/skin.h"
#include "app/skin_button.h"
#include "app/view_layout.h"

namespace pitchloom {

class PictureButton final : public SkinButton {
    Q_OBJECT

  public:
    PictureButton(Skin& skin, ViewElement element, QWidget* parent);

    ViewElement element() const { return m_element; }
    // The skin image the key shows now.
    SkinImage shownImage() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Skin& m_skin;
    ViewElement m_element;
};

}  // namespace pitchloom
