// MidiOptionDialog: the MIDI options of new jobs, or of jobs selected in the conversion list.
//
// For the defaults it reads the MidiOption settings when built (each value outside its range
// shown as its default) and writes the seven values only on OK. For selected jobs it starts from
// the first job's options, leaves the settings alone, and keeps "show at file open" cleared and
// disabled; the caller takes options() after OK.
#pragma once

#include <QDialog>

#include "job/midi_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace pitchloom {

class SettingsStore;

class MidiOptionDialog final : public QDialog {
    Q_OBJECT

  public:
    // The defaults of new jobs, in the settings.
    explicit MidiOptionDialog(SettingsStore& settings, QWidget* parent = nullptr);
    // Jobs of the list, starting from `options`.
    explicit MidiOptionDialog(const MidiOptions& options, QWidget* parent = nullptr);

    // The options as the dialog shows them; pitchBendOn and volumeOn stay as they came.
    const MidiOptions& options() const { return m_options; }
    bool forSelectedFiles() const { return m_settings == nullptr; }

    void accept() override;

  private:
    MidiOptionDialog(SettingsStore* settings, const MidiOptions& options, bool showAtFileOpen,
                     QWidget* parent);
    void BrowseInstrument();
    void ShowInstrument();

    SettingsStore* m_settings;  // null for selected jobs
    MidiOptions m_options;
    QLineEdit* m_instrument;
    QComboBox* m_channel;
    QComboBox* m_volumeChange;
    QComboBox* m_onsetDetection;
    QCheckBox* m_brightness;
    QSlider* m_gain;
    QLabel* m_gainNumber;
    QCheckBox* m_showAtFileOpen;
};

}  // namespace pitchloom
