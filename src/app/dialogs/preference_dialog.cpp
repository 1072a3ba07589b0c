/*
 * Builds the option form from the store's current values. The folder field and its Browse button
 * work only while "Specific folder" is chosen. On OK the folder is checked before every value is
 * written back. The folder picker lives in m_browseFolder: it defaults to the system directory
 * dialog and can be replaced through SetFolderBrowser. Folders get a trailing slash when filled in
 * by browsing and when saved. A failed write is reported in an information box but does not keep
 * the dialog open.
 */
#include "app/dialogs/preference_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_texts.h"
#include "conversion/output_naming.h"
#include "conversion/settings_store.h"

namespace pitchloom {

namespace {

// The language combo's entries, in the order of their index.
constexpr int kLanguageIds[] = {settings::kLcidEnglish, settings::kLcidKorean};

// Adds '/' only to a non-empty text that lacks one: "out" becomes "out/", "out/" is unchanged, and
// an empty text stays empty.
QString WithTrailingSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

// The object name lets each box be found with findChild.
QCheckBox* AddCheck(QVBoxLayout* layout, const QString& text, const char* name, bool checked) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

}  // namespace

PreferenceDialog::PreferenceDialog(SettingsStore& settings, bool languageChoice, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(tr("Preference"));
    // The directory dialog opens at the field's text. Cancel returns an empty text, which
    // BrowseFolder ignores.
    m_browseFolder = [](QWidget* owner, const QString& current) {
        return QFileDialog::getExistingDirectory(owner, tr("Select Folder"), current,
                                                 QFileDialog::ShowDirsOnly);
    };

    auto* options = new QVBoxLayout;
    m_autoStart = AddCheck(options, tr("&Automatic converting start when open wave files"),
                           "autoStart", settings.IsSet(settings::kAutoStart));
    // Any non-zero stored value checks this box.
    m_normalize =
        AddCheck(options, tr("&Normalize"), "normalize", settings.Read(settings::kNormalize) != 0);
    m_playWave = AddCheck(options, tr("&Play current wave file during its conversion"), "playWave",
                          settings.IsSet(settings::kPlayWave));
    m_soundDone = AddCheck(options, tr("&Sound notify when each conversion is done"), "soundDone",
                           settings.IsSet(settings::kSoundDone));
    m_overwrite = AddCheck(options, tr("Over&write existing MIDI file"), "overwrite",
                           settings.IsSet(settings::kOverwrite));

    auto* folderBox = new QGroupBox(tr("Where to save MIDI files"));
    m_sameFolder = new QRadioButton(tr("Sa&me folder with wave file"));
    m_sameFolder->setObjectName(QStringLiteral("sameFolder"));
    m_specificFolder = new QRadioButton(tr("Sp&ecific folder"));
    m_specificFolder->setObjectName(QStringLiteral("specificFolder"));
    // A set kWhichFolder means the same folder as the wave file. Both buttons are set explicitly,
    // so exactly one starts checked.
    const bool same = settings.IsSet(settings::kWhichFolder);
    m_sameFolder->setChecked(same);
    m_specificFolder->setChecked(!same);
    // An unset save folder shows DefaultSaveFolder(). The stored text is a std::string and is
    // converted here.
    m_folder = new QLineEdit(
        QString::fromStdString(settings.Read(settings::kSaveFolder, DefaultSaveFolder())));
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setMinimumWidth(260);
    m_browse = new QPushButton(tr("&Browse..."));
    m_browse->setObjectName(QStringLiteral("browse"));
    auto* folderLayout = new QGridLayout(folderBox);
    folderLayout->addWidget(m_sameFolder, 0, 0, 1, 2);
    folderLayout->addWidget(m_specificFolder, 1, 0, 1, 2);
    folderLayout->addWidget(m_folder, 2, 0);
    folderLayout->addWidget(m_browse, 2, 1);

    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("language"));
    m_language->addItems({tr("  English"), tr("  Korean")});
    // Only the Korean id selects index 1; any other stored value shows English. Because OK maps
    // the index back through kLanguageIds, a stored id other than those two becomes the English id
    // after OK.
    m_language->setCurrentIndex(settings.Read(settings::kLcid) == settings::kLcidKorean ? 1 : 0);
    auto* languageLabel = new QLabel(tr("&Language:"));
    languageLabel->setBuddy(m_language);
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(m_language, 1);
    // The combo is hidden, not removed, so WriteSettings still writes its value even when no
    // language choice is offered. That value is the one read from the settings.
    m_language->setVisible(languageChoice);
    languageLabel->setVisible(languageChoice);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(folderBox);
    layout->addLayout(languageRow);
    layout->addWidget(buttons);

    connect(m_sameFolder, &QRadioButton::toggled, this, &PreferenceDialog::UpdateFolderEnabled);
    connect(m_browse, &QPushButton::clicked, this, &PreferenceDialog::BrowseFolder);
    // Run once so the field's enabled state matches the stored choice. After that, the toggled
    // signal drives it, and it fires when either exclusive button is chosen.
    UpdateFolderEnabled();
}

void PreferenceDialog::UpdateFolderEnabled() {
    const bool specific = m_specificFolder->isChecked();
    m_folder->setEnabled(specific);
    m_browse->setEnabled(specific);
}

void PreferenceDialog::BrowseFolder() {
    const QString chosen = m_browseFolder(this, m_folder->text());
    if (!chosen.isEmpty()) {
        m_folder->setText(WithTrailingSlash(chosen));
    }
}

void PreferenceDialog::accept() {
    // Only a specific folder is checked. An empty field fails isDir and keeps the dialog open.
    // With "same folder", the field's text is saved unchecked.
    if (m_specificFolder->isChecked() && !QFileInfo(m_folder->text()).isDir()) {
        ShowInformation(this, tr("Invalid folder. Please select another folder."));
        m_folder->setFocus();
        return;
    }
    // The dialog closes even after a failed write, keeping whatever values were stored.
    if (!WriteSettings()) {
        ShowInformation(this, tr("Cannot save options to windows registry."));
    }
    QDialog::accept();
}

// Every value is written even after a failed one, so that as much as possible is kept.
bool PreferenceDialog::WriteSettings() {
    bool ok = true;
    auto writeFlag = [&](const settings::IntSetting& setting, const QCheckBox* box) {
        // Because the write comes before `&& ok`, it runs even when ok is already false. Written
        // as `ok && Write(...)`, every write after the first failure would be skipped.
        ok = m_settings.Write(setting, box->isChecked() ? 1 : 0) && ok;
    };
    writeFlag(settings::kAutoStart, m_autoStart);
    writeFlag(settings::kNormalize, m_normalize);
    writeFlag(settings::kPlayWave, m_playWave);
    writeFlag(settings::kSoundDone, m_soundDone);
    writeFlag(settings::kOverwrite, m_overwrite);
    ok = m_settings.Write(settings::kWhichFolder, m_sameFolder->isChecked() ? 1 : 0) && ok;
    ok = m_settings.Write(settings::kSaveFolder,
                          WithTrailingSlash(m_folder->text()).toStdString()) &&
         ok;
    // Index 1 gives kLcidKorean. Any other index, including -1 for an empty combo, gives
    // kLcidEnglish.
    ok = m_settings.Write(settings::kLcid, kLanguageIds[m_language->currentIndex() == 1 ? 1 : 0]) &&
         ok;
    return ok;
}

}  // namespace pitchloom
