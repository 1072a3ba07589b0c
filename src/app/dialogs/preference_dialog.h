// PreferenceDialog: the program's options (automatic start, normalising, playback, the sound when
// a job is done, overwriting, where MIDI files are saved, and the language).
//
// Reads the Option settings when built and writes all of them only on OK; Cancel writes nothing.
// OK with a specific folder that does not exist, or is not a folder, keeps the dialog open.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pitchloom {

class SettingsStore;

class PreferenceDialog final : public QDialog {
    Q_OBJECT

  public:
    // The language combo is shown only when `languageChoice` is true: the system locale is
    // Korean and the Korean translation was loaded at start-up.
    PreferenceDialog(SettingsStore& settings, bool languageChoice, QWidget* parent = nullptr);

    void accept() override;

    // Lets the folder browser be replaced (tests); it gets the current folder and returns the
    // chosen one, or an empty text on Cancel.
    using FolderBrowser = std::function<QString(QWidget* parent, const QString& current)>;
    void SetFolderBrowser(FolderBrowser browser) { m_browseFolder = std::move(browser); }

  private:
    void UpdateFolderEnabled();
    void BrowseFolder();
    bool WriteSettings();

    SettingsStore& m_settings;
    QCheckBox* m_autoStart;
    QCheckBox* m_normalize;
    QCheckBox* m_playWave;
    QCheckBox* m_soundDone;
    QCheckBox* m_overwrite;
    QRadioButton* m_sameFolder;
    QRadioButton* m_specificFolder;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QComboBox* m_language;
    FolderBrowser m_browseFolder;
};

}  // namespace pitchloom
