/*
 * Keeps settings in a QSettings INI file, each value addressed as "section/key". Reads return the
 * caller's fallback when a key is missing or, for integers, when it is not a number that fits in
 * an int. Every write is synced to the file at once and reports whether QSettings saw no error.
 */
#include "joblist/qt_settings_store.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <limits>

namespace pitchloom {

namespace {

// The slash puts the key in the INI group named by section, so ("Options", "Channel") becomes
// "Options/Channel".
QString SettingsKey(const char* section, const char* key) {
    return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(key);
}

// An INI value with unquoted commas reads back as a list; the store's texts are single strings.
QString AsText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(','));
    }
    return value.toString();
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QString::fromUtf8(kSettingsOrganization),
                                             QString::fromUtf8(kSettingsApplication))) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

int QtSettingsStore::GetInt(const char* section, const char* key, int fallback) {
    const QVariant value = m_settings->value(SettingsKey(section, key));
    if (!value.isValid()) {
        return fallback;
    }
    bool ok = false;
    // Parsed as 64-bit first, so a value such as 3000000000 falls back instead of wrapping.
    // Surrounding spaces are allowed; any other text falls back.
    const qlonglong number = AsText(value).trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(number);
}

std::string QtSettingsStore::GetText(const char* section, const char* key,
                                     const std::string& fallback) {
    const QVariant value = m_settings->value(SettingsKey(section, key));
    // Only a missing key gives the fallback; a key that is present but empty gives an empty
    // string.
    return value.isValid() ? AsText(value).toStdString() : fallback;
}

bool QtSettingsStore::WriteInt(const char* section, const char* key, int value) {
    m_settings->setValue(SettingsKey(section, key), value);
    return Flush();
}

bool QtSettingsStore::WriteText(const char* section, const char* key, const std::string& value) {
    m_settings->setValue(SettingsKey(section, key), QString::fromStdString(value));
    return Flush();
}

// sync() writes the pending changes; a failure such as an unwritable file makes the write return
// false.
bool QtSettingsStore::Flush() {
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString QtSettingsStore::FileName() const { return m_settings->fileName(); }

}  // namespace pitchloom
