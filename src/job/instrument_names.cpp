#include "job/instrument_names.h"

#include <cctype>
#include <charconv>

#include "job/string_table.h"

namespace pitchloom {

namespace {

// The number and space before each instrument name: "073 ".
constexpr std::size_t kNumberPrefixLength = 4;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view InstrumentName(int program) {
    if (program < 0 || program >= kInstrumentCount) {
        return {};
    }
    return StringText(kStrFirstInstrument + program);
}

std::string_view FamilyName(int family) {
    if (family < 0 || family >= kFamilyCount) {
        return {};
    }
    return StringText(kStrFirstFamily + family);
}

int ProgramFromName(std::string_view name) {
    int number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size()) {
        return number >= 0 && number < kInstrumentCount ? number : -1;
    }
    for (int program = 0; program < kInstrumentCount; ++program) {
        const std::string_view full = InstrumentName(program);
        if (EqualsIgnoringCase(name, full) ||
            EqualsIgnoringCase(name, full.substr(kNumberPrefixLength))) {
            return program;
        }
    }
    return -1;
}

}  // namespace pitchloom
