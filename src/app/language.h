// The language of the program's texts: English, or Korean when the system speaks Korean, the
// Korean translation is at hand and Option/LCID (default Korean) asks for it.
//
// The Korean texts are the program's own translation (built into its resources) and Qt's own
// Korean texts for its standard buttons and the file dialog, when the system has them. The
// language in use also becomes the default locale, which chooses the help pages' language.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace pitchloom {

class SettingsStore;

class LanguageChoice {
  public:
    LanguageChoice() = default;
    LanguageChoice(const LanguageChoice&) = delete;
    LanguageChoice& operator=(const LanguageChoice&) = delete;
    ~LanguageChoice();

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
    void Install(bool korean);

    QTranslator m_translator;
    QTranslator m_qtTranslator;
    bool m_qtTranslationLoaded = false;
    int m_chosen = 0;
    bool m_available = false;
    bool m_installed = false;
};

}  // namespace pitchloom
