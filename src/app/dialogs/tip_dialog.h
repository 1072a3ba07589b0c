// TipDialog: the Tip of the Day, one tip at a time.
//
// Opens at the stored next tip (Tips/Number; a number outside 1-17 shows an empty tip and counts
// as 0) and counts on from there, back to 1 after 17. Closing it writes whether tips show at
// start and the number of the next tip, so the next opening continues where this one stopped.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace pitchloom {

class SettingsStore;

class TipDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit TipDialog(SettingsStore& settings, QWidget* parent = nullptr);

    // Shows tip `m_next` and counts on.
    void NextTip();
    QString tipText() const;
    // The number of the tip the next NextTip shows.
    int nextNumber() const { return m_next; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    SettingsStore& m_settings;
    int m_next;
    QLabel* m_tip;
    QCheckBox* m_showTips;
};

}  // namespace pitchloom
