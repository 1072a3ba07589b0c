// PitchloomApplication: the program's start-up. It makes sure one copy runs per user (a later
// start hands its wave files to the first copy and ends), reads the settings under "Tonquill",
// chooses the language, opens the main frame and the list window, shows the Preference dialog on
// the very first start and the Tip of the Day afterwards, and queues the wave files named on the
// command line.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "app/language.h"
#include "app/single_instance.h"

namespace pitchloom {

class ConversionListModel;
class MainWindow;
class QtSettingsStore;

// The folder the program was started in (captured at start-up).
QString StartupFolder();

class PitchloomApplication {
  public:
    explicit PitchloomApplication(
        const QString& instanceName = SingleInstance::DefaultServerName());
    ~PitchloomApplication();

    // Runs the start-up; false when the process should end at once (another copy runs).
    bool InitInstance(const QStringList& arguments);

    MainWindow* mainWindow() const { return m_window.get(); }
    ConversionListModel* list() const { return m_list.get(); }

  private:
    void ShowFirstStartDialogs();

    SingleInstance m_instance;
    std::unique_ptr<QtSettingsStore> m_settings;
    LanguageChoice m_language;
    std::unique_ptr<ConversionListModel> m_list;
    std::unique_ptr<MainWindow> m_window;
};

}  // namespace pitchloom
