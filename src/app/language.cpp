#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "conversion/settings_store.h"

namespace pitchloom {

namespace {

// The compiled Korean translation, looked for among the program's resources.
constexpr char kKoreanTranslation[] = ":/translations/pitchloom_ko.qm";
// Qt's own Korean texts (standard buttons, file dialog), from the system's Qt translations.
constexpr char kQtTranslation[] = "qtbase_ko";

// Any stored value but Korean's means English.
int KnownLcid(int lcid) {
    return lcid == settings::kLcidKorean ? settings::kLcidKorean : settings::kLcidEnglish;
}

QLocale LocaleOf(int lcid) {
    return lcid == settings::kLcidKorean ? QLocale(QLocale::Korean, QLocale::SouthKorea)
                                         : QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

LanguageChoice::~LanguageChoice() { Install(false); }

void LanguageChoice::Choose(SettingsStore& settings, const QLocale& system) {
    m_chosen = settings::kLcidEnglish;
    m_available = false;
    Install(false);
    if (system.language() != QLocale::Korean) {
        QLocale::setDefault(system);
        return;
    }
    m_available = m_translator.load(QString::fromLatin1(kKoreanTranslation));
    if (!m_available) {
        QLocale::setDefault(LocaleOf(settings::kLcidEnglish));
        return;
    }
    m_qtTranslationLoaded = m_qtTranslator.load(QString::fromLatin1(kQtTranslation),
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Apply(settings.Read(settings::kLcid));
}

bool LanguageChoice::Reload(SettingsStore& settings) {
    if (!m_available) return false;
    const int stored = KnownLcid(settings.Read(settings::kLcid));
    if (stored == m_chosen) return false;
    Apply(stored);
    return true;
}

void LanguageChoice::Apply(int lcid) {
    m_chosen = KnownLcid(lcid);
    // The locale first: the windows re-read their texts (and the help its pages) when the
    // translators change.
    QLocale::setDefault(LocaleOf(m_chosen));
    Install(m_chosen == settings::kLcidKorean);
}

void LanguageChoice::Install(bool korean) {
    if (korean == m_installed) return;
    if (korean) {
        if (m_qtTranslationLoaded) QCoreApplication::installTranslator(&m_qtTranslator);
        m_installed = QCoreApplication::installTranslator(&m_translator);
    } else {
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::removeTranslator(&m_qtTranslator);
        m_installed = false;
    }
}

}  // namespace pitchloom
