// SkinStrip: the list window's top or bottom strip, painted from the skin across its width.
#pragma once

#include <QWidget>

namespace pitchloom {

class SkinStrip final : public QWidget {
  public:
    enum Kind { kTop, kBottom };

    explicit SkinStrip(Kind kind, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind m_kind;
};

}  // namespace pitchloom
