/*
 * Implements the typed reads and writes of SettingsStore over its four raw operations, and parses
 * window-place texts. Integer reads pass the stored or default value through the setting's Check.
 * Text reads only substitute the default. Place reads fall back to parsing the default text when
 * the stored text does not give every number.
 */
#include "conversion/settings_store.h"

#include <cctype>
#include <charconv>

namespace pitchloom {

int SettingsStore::Read(const settings::IntSetting& setting) {
    return setting.Check(GetInt(setting.section, setting.key, setting.fallback));
}

std::string SettingsStore::Read(const settings::TextSetting& setting) {
    return GetText(setting.section, setting.key, setting.fallback);
}

std::string SettingsStore::Read(const settings::TextSetting& setting,
                                const std::string& computedDefault) {
    return GetText(setting.section, setting.key, computedDefault);
}

std::vector<int> SettingsStore::Read(const settings::PlaceSetting& setting) {
    // The stored numbers are used all together or not at all; the default's never fill in only the
    // missing ones.
    std::vector<int> numbers = ParsePlace(Read(setting.text), setting.numbers, setting.lowest);
    if (numbers.empty()) {
        numbers = ParsePlace(setting.text.fallback, setting.numbers, setting.lowest);
    }
    return numbers;
}

bool SettingsStore::Write(const settings::IntSetting& setting, int value) {
    return WriteInt(setting.section, setting.key, value);
}

bool SettingsStore::Write(const settings::TextSetting& setting, const std::string& value) {
    return WriteText(setting.section, setting.key, value);
}

MidiOptions ReadDefaultMidiOptions(SettingsStore& settings) {
    MidiOptions o;
    o.Instrument = settings.Read(settings::kInstrument);
    o.Channel = settings.Read(settings::kChannel);
    o.VolumeChange = settings.Read(settings::kVolumeChange);
    o.BrightnessGain = settings.Read(settings::kBrightnessGain);
    o.OnsetDetection = settings.Read(settings::kOnsetDetection);
    o.Brightness = settings.Read(settings::kBrightness);
    // These two are not read from the store; a new job always starts with both at 1.
    o.pitchBendOn = 1;
    o.volumeOn = 1;
    return o;
}

std::vector<int> ParsePlace(const std::string& text, int count, int lowest) {
    std::vector<int> numbers;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Each later number must come right after the previous one with a comma. Blanks are
            // skipped only after the comma, so "1 ,2" fails while "1, 2" reads 1 and 2.
            if (p == end || *p != ',') {
                return {};
            }
            ++p;
        }
        while (p != end && std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        // from_chars takes no plus sign, so '+' is skipped only when a digit follows: "+5" reads
        // 5, and a lone "+" fails in from_chars.
        if (p != end && *p == '+' && p + 1 != end &&
            std::isdigit(static_cast<unsigned char>(p[1]))) {
            ++p;
        }
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        // from_chars reports invalid_argument when there are no digits and result_out_of_range
        // when the number does not fit an int. Either error, or a value below lowest (such as
        // "10,-3" with lowest 0), empties the result.
        if (error != std::errc() || value < lowest) {
            return {};
        }
        numbers.push_back(value);
        p = next;
    }
    return numbers;
}

}  // namespace pitchloom
