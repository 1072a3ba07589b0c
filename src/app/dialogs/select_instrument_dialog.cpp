/*
 * Lets the user pick a General MIDI program from two linked lists: choosing a family on the left
 * refills the right list with that family's kProgramsPerFamily instruments. The constructor passes
 * the given program through kInstrumentRange.Apply and selects its family and its place within
 * that family. Only accept writes a new number into m_program, so program() still returns the
 * starting value after Cancel.
 */
#include "app/dialogs/select_instrument_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "app/dialogs/dialog_texts.h"
#include "job/instrument_names.h"
#include "job/midi_options.h"
#include "job/string_table.h"

namespace pitchloom {

SelectInstrumentDialog::SelectInstrumentDialog(int program, QWidget* parent)
    : QDialog(parent), m_program(kInstrumentRange.Apply(program)) {
    setWindowTitle(tr("Select Instrument"));

    m_families = new QListWidget;
    m_families->setObjectName(QStringLiteral("families"));
    // Family names are consecutive entries in the string table, so family n is string
    // kStrFirstFamily + n.
    for (int family = 0; family < kFamilyCount; ++family) {
        m_families->addItem(TableText(kStrFirstFamily + family));
    }
    m_instruments = new QListWidget;
    m_instruments->setObjectName(QStringLiteral("instruments"));
    m_families->setMinimumWidth(170);
    m_instruments->setMinimumWidth(230);

    auto* familyLabel = new QLabel(tr("&Class"));
    familyLabel->setBuddy(m_families);
    auto* instrumentLabel = new QLabel(tr("&Instrument"));
    instrumentLabel->setBuddy(m_instruments);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(familyLabel, 0, 0);
    layout->addWidget(instrumentLabel, 0, 1);
    layout->addWidget(m_families, 1, 0);
    layout->addWidget(m_instruments, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);

    const int family = FamilyOfProgram(m_program);
    m_families->setCurrentRow(family);
    FillInstruments(family);
    // The instrument row is the program's place within its family. With 8 programs per family,
    // program 73 gives row 73 % 8 = 1.
    m_instruments->setCurrentRow(m_program % kProgramsPerFamily);
    connect(m_families, &QListWidget::currentRowChanged, this, [this](int row) {
        FillInstruments(row);
        // Switching family always lands on that family's first instrument.
        m_instruments->setCurrentRow(0);
    });
    connect(m_instruments, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    m_instruments->setFocus();
}

void SelectInstrumentDialog::FillInstruments(int family) {
    m_instruments->clear();
    // A row of -1 (no current family) leaves the instrument list empty.
    if (family < 0) {
        return;
    }
    for (int i = 0; i < kProgramsPerFamily; ++i) {
        // Instrument names follow family by family. With 8 per family, family 2 and i = 3 read
        // string kStrFirstInstrument + 19.
        m_instruments->addItem(TableText(kStrFirstInstrument + family * kProgramsPerFamily + i));
    }
}

void SelectInstrumentDialog::accept() {
    const int family = m_families->currentRow();
    const int instrument = m_instruments->currentRow();
    // Both the current row and the selection are checked, because a list can have a current row
    // with nothing selected. In either case a message is shown and the dialog stays open.
    if (family < 0 || instrument < 0 || m_families->selectedItems().isEmpty() ||
        m_instruments->selectedItems().isEmpty()) {
        ShowInformation(this, tr("Please select an instrument."));
        return;
    }
    // This is the reverse of the constructor's split. With 8 per family, family 9 and instrument 1
    // give 9 * 8 + 1 = 73.
    m_program = family * kProgramsPerFamily + instrument;
    QDialog::accept();
}

}  // namespace pitchloom
