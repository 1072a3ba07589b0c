/*
 * Drives start-up. The settings store is made first so that the language can be chosen from it.
 * The single-instance claim then decides whether this process runs, or passes its arguments to the
 * copy already running and ends. A process that runs builds the conversion list over the settings,
 * then the main window over both, and routes the files of later starts to that window. The
 * start-up folder is kept in a function-local static that is filled on first use.
 */
#include "app/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include "app/dialogs/app_windows.h"
#include "app/dialogs/dialog_texts.h"
#include "app/main_window.h"
#include "job/string_table.h"
#include "joblist/conversion_list_model.h"
#include "joblist/qt_settings_store.h"

namespace pitchloom {

namespace {

constexpr char kRunningMessage[] =
    QT_TRANSLATE_NOOP("Application", "Tonquill Pitchloom is running");

// The static is initialised on the first call only, so later calls return the folder that was
// current at that first call, even if the current folder changes afterwards.
QString& StartupFolderStore() {
    static QString folder = QDir::currentPath();
    return folder;
}

}  // namespace

QString StartupFolder() { return StartupFolderStore(); }

PitchloomApplication::PitchloomApplication(const QString& instanceName) : m_instance(instanceName) {
    StartupFolderStore();  // captured before anything can change the current folder
}

PitchloomApplication::~PitchloomApplication() {
    // The window (and the engine in it) goes before the list and the settings it uses.
    m_window.reset();
    m_list.reset();
}

bool PitchloomApplication::InitInstance(const QStringList& arguments) {
    // The language is settled first, so that a second start tells the user in it.
    m_settings = std::make_unique<QtSettingsStore>();
    m_language.Choose(*m_settings);
    if (!m_instance.Claim()) {
        QMessageBox running(QMessageBox::NoIcon, TableText(kStrAppTitle),
                            QCoreApplication::translate("Application", kRunningMessage),
                            QMessageBox::Ok);
        running.exec();
        m_instance.HandOver(arguments);
        return false;
    }
    m_list = std::make_unique<ConversionListModel>(*m_settings);
    m_window = std::make_unique<MainWindow>(*m_settings, *m_list, &m_language);
    QObject::connect(&m_instance, &SingleInstance::activationRequested, m_window.get(),
                     [this](const QStringList& files) {
                         m_window->Activate();
                         m_window->AddWaveFiles(files, false);
                     });
    m_window->show();
    m_window->SetListWindow(CreateListWindow(*m_list, *m_settings, m_window.get()));
    ShowFirstStartDialogs();
    // The preference and tip dialogs are modal, so the command-line files are queued only after
    // the first-start dialog has closed.
    m_window->AddWaveFiles(arguments, false);
    return true;
}

void PitchloomApplication::ShowFirstStartDialogs() {
    if (m_settings->IsSet(settings::kShowPreference)) {
        if (ShowPreferenceDialog(m_window.get(), *m_settings, m_language.translationAvailable())) {
            m_window->ReloadLanguage();
        }
        // Writing 0 clears the flag, so the Preference dialog shows on this start only. Later
        // starts take the tip branch when kShowTips is set.
        m_settings->Write(settings::kShowPreference, 0);
    } else if (m_settings->IsSet(settings::kShowTips)) {
        ShowTipOfTheDay(m_window.get(), *m_settings);
    }
}

}  // namespace pitchloom
