// QtSettingsStore: the settings store as an INI file through QSettings.
//
// The user's store is "Tonquill/Tonquill Pitchloom.ini" under the XDG configuration folder
// (~/.config unless XDG_CONFIG_HOME says otherwise), one [Section] per settings section with the
// keys as the program names them. Every write is flushed to the file at once.
#pragma once

#include <QString>
#include <memory>

#include "conversion/settings_store.h"

class QSettings;

namespace pitchloom {

inline constexpr char kSettingsOrganization[] = "Tonquill";
inline constexpr char kSettingsApplication[] = "Tonquill Pitchloom";

class QtSettingsStore final : public SettingsStore {
  public:
    // The user's store.
    QtSettingsStore();
    // The store in the INI file at iniPath (tests use a scratch file).
    explicit QtSettingsStore(const QString& iniPath);
    ~QtSettingsStore() override;

    int GetInt(const char* section, const char* key, int fallback) override;
    std::string GetText(const char* section, const char* key, const std::string& fallback) override;
    bool WriteInt(const char* section, const char* key, int value) override;
    bool WriteText(const char* section, const char* key, const std::string& value) override;

    // The file the values live in.
    QString FileName() const;

  private:
    bool Flush();

    std::unique_ptr<QSettings> m_settings;
};

}  // namespace pitchloom
