// The language of the program's texts: English, or Korean when the system speaks Korean, the
// Korean translation is at hand and Option/LCID (default Korean) asks for it.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace pitchloom {

class SettingsStore;

class LanguageChoice {
  public:
    // Chooses at start-up and installs the translation when one is used.
    void Choose(SettingsStore& settings, const QLocale& system = QLocale::system());
    // After the Preference dialog: true when the stored choice differs from the one in use and
    // the texts were switched to it (the windows must then re-read their texts).
    bool Reload(SettingsStore& settings);

    // 1033 (English) or 1042 (Korean).
    int chosenLcid() const { return m_chosen; }
    // Whether the Korean texts could be offered at all (the Preference dialog shows the choice).
    bool translationAvailable() const { return m_available; }

  private:
    void Apply(int lcid);

    QTranslator m_translator;
    int m_chosen = 0;
    bool m_available = false;
    bool m_installed = false;
};

}  // namespace pitchloom
