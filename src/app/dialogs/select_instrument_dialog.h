// SelectInstrumentDialog: a General MIDI program chosen from 16 families of 8 instruments.
//
// Opens at the given program (a number outside 0-127 opens at the default, 073 Piccolo). A double
// click on an instrument acts as OK; OK without an instrument selected says so and stays open.
#pragma once

#include <QDialog>

class QListWidget;

namespace pitchloom {

class SelectInstrumentDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit SelectInstrumentDialog(int program, QWidget* parent = nullptr);

    // The chosen program (the one given until OK).
    int program() const { return m_program; }

    void accept() override;

  private:
    void FillInstruments(int family);

    int m_program;
    QListWidget* m_families;
    QListWidget* m_instruments;
};

}  // namespace pitchloom
