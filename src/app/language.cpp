#include "app/language.h"

#include <QCoreApplication>

#include "conversion/settings_store.h"

namespace pitchloom {

namespace {

// The compiled Korean translation, looked for among the program's resources.
constexpr char kKoreanTranslation[] = ":/translations/pitchloom_ko.qm";

}  // namespace

void LanguageChoice::Choose(SettingsStore& settings, const QLocale& system) {
    m_chosen = settings::kLcidEnglish;
    if (system.language() != QLocale::Korean) return;
    m_available = m_translator.load(QString::fromLatin1(kKoreanTranslation));
    if (!m_available) return;
    Apply(settings.Read(settings::kLcid));
}

bool LanguageChoice::Reload(SettingsStore& settings) {
    if (!m_available) return false;
    const int stored = settings.Read(settings::kLcid);
    if (stored == m_chosen) return false;
    Apply(stored);
    return true;
}

void LanguageChoice::Apply(int lcid) {
    m_chosen = lcid == settings::kLcidKorean ? settings::kLcidKorean : settings::kLcidEnglish;
    const bool korean = m_chosen == settings::kLcidKorean;
    if (korean && !m_installed) {
        m_installed = QCoreApplication::installTranslator(&m_translator);
    } else if (!korean && m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
}

}  // namespace pitchloom
