// ListPictureButton: one skinned button of the list window's bottom strip. It shows its glyph
// normal, lit while the pointer is over it and pressed while it is held with the pointer on it;
// what a press or a release does is up to the window.
#pragma once

#include "app/list/list_skin.h"
#include "app/skin_button.h"

namespace pitchloom {

class ListPictureButton final : public SkinButton {
    Q_OBJECT

  public:
    ListPictureButton(list_skin::Glyph glyph, const QString& toolTip, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    list_skin::Glyph m_glyph;
};

}  // namespace pitchloom
