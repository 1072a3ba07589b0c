/*
 * Builds the MIDI option form from a MidiOptions value and keeps that value current as each
 * control changes, so options() and accept never read the widgets back. Both public constructors
 * feed the private one. The settings form passes the stored defaults, its store and the
 * show-at-file-open flag. The selected-jobs form passes the given options after ApplyRangeRule, a
 * null store and false. Combo indexes map straight onto the option fields and the slider onto the
 * brightness gain. The instrument is shown by its string-table name.
 */
#include "app/dialogs/midi_option_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/dialogs/dialog_texts.h"
#include "app/dialogs/select_instrument_dialog.h"
#include "app/help/help_window.h"
#include "conversion/settings_store.h"
#include "job/string_table.h"

namespace pitchloom {

namespace {

// The entries are numbered from 1, while Channel holds the 0-based combo index: Channel 0 shows as
// " MIDI Channel 1" and Channel 15 as " MIDI Channel 16".
constexpr int kMidiChannels = 16;

QComboBox* MakeCombo(const QStringList& items, int current, const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    // The index is set here, before the constructor connects any signal, so filling the combos
    // does not write back into m_options.
    combo->setCurrentIndex(current);
    return combo;
}

}  // namespace

MidiOptionDialog::MidiOptionDialog(SettingsStore& settings, QWidget* parent)
    : MidiOptionDialog(&settings, ReadDefaultMidiOptions(settings),
                       settings.IsSet(settings::kShowAtFileOpen), parent) {}

MidiOptionDialog::MidiOptionDialog(const MidiOptions& options, QWidget* parent)
    : MidiOptionDialog(nullptr, ApplyRangeRule(options), false, parent) {}

MidiOptionDialog::MidiOptionDialog(SettingsStore* settings, const MidiOptions& options,
                                   bool showAtFileOpen, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_options(options) {
    setWindowTitle(tr("MIDI Option"));

    m_instrument = new QLineEdit;
    m_instrument->setObjectName(QStringLiteral("instrument"));
    m_instrument->setReadOnly(true);
    auto* browse = new QPushButton(tr("&Browse..."));
    browse->setObjectName(QStringLiteral("browse"));
    auto* instrumentRow = new QHBoxLayout;
    instrumentRow->addWidget(m_instrument, 1);
    instrumentRow->addWidget(browse);

    QStringList channels;
    for (int c = 1; c <= kMidiChannels; ++c) {
        channels << tr(" MIDI Channel %1").arg(c);
    }
    m_channel = MakeCombo(channels, m_options.Channel, "channel");
    m_volumeChange = MakeCombo(
        {tr(" MIDI Control 0x0B - Volume Expression"), tr(" MIDI Control 0x07 - Channel Volume")},
        m_options.VolumeChange, "volumeChange");
    m_onsetDetection = MakeCombo({tr(" New onset only at time of strong volume attack"),
                                  tr(" Plus at time of volume and note transition together"),
                                  tr(" Plus at time of every note transition")},
                                 m_options.OnsetDetection, "onsetDetection");

    m_brightness = new QCheckBox(tr("Brightness Effect"));
    m_brightness->setObjectName(QStringLiteral("brightness"));
    m_brightness->setChecked(m_options.Brightness != 0);
    m_gain = new QSlider(Qt::Horizontal);
    m_gain->setObjectName(QStringLiteral("gain"));
    m_gain->setRange(kBrightnessGainRange.low, kBrightnessGainRange.high);
    // A page step of 1 makes PageUp and PageDown move the gain one step at a time between
    // kBrightnessGainRange.low and high.
    m_gain->setPageStep(1);
    m_gain->setTickPosition(QSlider::TicksBelow);
    m_gain->setValue(m_options.BrightnessGain);
    m_gainNumber = new QLabel(QString::number(m_options.BrightnessGain));
    m_gainNumber->setObjectName(QStringLiteral("gainNumber"));
    // The label is at least two digits wide, so the slider keeps its width when the number grows,
    // for example from 9 to 10.
    m_gainNumber->setMinimumWidth(
        m_gainNumber->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    m_gainNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* gainRow = new QHBoxLayout;
    gainRow->addWidget(m_gain, 1);
    gainRow->addWidget(m_gainNumber);

    m_showAtFileOpen = new QCheckBox(tr("&Show this dialog automatically when select wave files"));
    m_showAtFileOpen->setObjectName(QStringLiteral("showAtFileOpen"));
    m_showAtFileOpen->setChecked(showAtFileOpen);
    // For selected jobs there is no store to keep this choice in, so the box stays disabled and
    // cleared.
    m_showAtFileOpen->setEnabled(!forSelectedFiles());

    auto* form = new QFormLayout;
    form->addRow(tr("Instrument:"), instrumentRow);
    form->addRow(tr("Channel:"), m_channel);
    form->addRow(tr("Volume:"), m_volumeChange);
    form->addRow(tr("Onset detection:"), m_onsetDetection);
    form->addRow(QString(), m_brightness);
    form->addRow(tr("Brightness gain:"), gainRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QLatin1String(kHelpMidiOptionPage)); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_showAtFileOpen);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &MidiOptionDialog::BrowseInstrument);
    // From here on, each control writes its value straight into m_options, so the form and the
    // options never differ.
    connect(m_channel, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_options.Channel = index; });
    connect(m_volumeChange, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_options.VolumeChange = index; });
    connect(m_onsetDetection, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_options.OnsetDetection = index; });
    connect(m_brightness, &QCheckBox::toggled, this,
            [this](bool on) { m_options.Brightness = on ? 1 : 0; });
    // The label is updated with the value so that it follows the slider while it is dragged.
    connect(m_gain, &QSlider::valueChanged, this, [this](int value) {
        m_options.BrightnessGain = value;
        m_gainNumber->setNum(value);
    });
    // Called last, so the field shows the name of the program the dialog started with.
    ShowInstrument();
}

void MidiOptionDialog::ShowInstrument() {
    // Programs map to consecutive string-table ids: program 0 reads kStrFirstInstrument, and
    // program 5 reads kStrFirstInstrument + 5.
    m_instrument->setText(TableText(kStrFirstInstrument + m_options.Instrument));
}

void MidiOptionDialog::BrowseInstrument() {
    // The instrument dialog starts on the current program. On Cancel, both m_options.Instrument
    // and the field stay as they were.
    SelectInstrumentDialog dialog(m_options.Instrument, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_options.Instrument = dialog.program();
        ShowInstrument();
    }
}

void MidiOptionDialog::accept() {
    if (m_settings != nullptr) {
        // The six options and the show-at-file-open flag go to the store one after another, and
        // then the dialog closes.
        m_settings->Write(settings::kInstrument, m_options.Instrument);
        m_settings->Write(settings::kChannel, m_options.Channel);
        m_settings->Write(settings::kVolumeChange, m_options.VolumeChange);
        m_settings->Write(settings::kBrightness, m_options.Brightness);
        m_settings->Write(settings::kBrightnessGain, m_options.BrightnessGain);
        m_settings->Write(settings::kOnsetDetection, m_options.OnsetDetection);
        m_settings->Write(settings::kShowAtFileOpen, m_showAtFileOpen->isChecked() ? 1 : 0);
    }
    QDialog::accept();
}

}  // namespace pitchloom
