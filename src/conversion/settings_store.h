// SettingsStore: the per-user store of named sections holding integer and text values, as the
// conversion driver and the conversion list see it.
//
// Implementations supply the four raw operations (the desktop program's is over QSettings, tests
// use a map). The typed reads below apply the defaults and reader's checks of settings_keys.h, so
// callers never repeat them. Values are read where needed and written at once; the store is used
// on the user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "job/settings_keys.h"

namespace pitchloom {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // The stored integer, or fallback when the value is missing (or is not a 32-bit integer).
    virtual int GetInt(const char* section, const char* key, int fallback) = 0;
    // The stored text, or fallback when the value is missing.
    virtual std::string GetText(const char* section, const char* key,
                                const std::string& fallback) = 0;
    // Store a value, creating its section when needed; false when it could not be stored.
    virtual bool WriteInt(const char* section, const char* key, int value) = 0;
    virtual bool WriteText(const char* section, const char* key, const std::string& value) = 0;

    // The value with its default and its reader's check applied.
    int Read(const settings::IntSetting& setting);
    // Whether a "non-zero = set" value is set.
    bool IsSet(const settings::IntSetting& setting) { return Read(setting) != 0; }
    // The text, or its default; `computedDefault` for the keys whose default the reader computes.
    std::string Read(const settings::TextSetting& setting);
    std::string Read(const settings::TextSetting& setting, const std::string& computedDefault);
    // The numbers of a window place: the stored ones when the text gives them all, else the
    // default's.
    std::vector<int> Read(const settings::PlaceSetting& setting);

    bool Write(const settings::IntSetting& setting, int value);
    bool Write(const settings::TextSetting& setting, const std::string& value);
};

// The MidiOption settings as the options of a new job: each value after its reader's check
// (Brightness as stored), pitchBendOn and volumeOn 1.
MidiOptions ReadDefaultMidiOptions(SettingsStore& settings);

// The numbers of a place text read as "%d,%d,..." would read them: each may follow blanks and
// carry a sign, the commas must be there, anything after the last number is ignored. Empty when
// the text does not give `count` numbers of at least `lowest`, or one does not fit an int.
std::vector<int> ParsePlace(const std::string& text, int count, int lowest);

}  // namespace pitchloom
