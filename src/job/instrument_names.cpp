/*
 * Finds program and family names in the string table by their offset from its first entry, and
 * turns user text into programs. A whole number is tried first, then a full or number-less name
 * compared letter by letter with case ignored, then any number-less name that contains the text.
 */
#include "job/instrument_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "job/string_table.h"

namespace pitchloom {

namespace {

// The number and space before each instrument name: "073 ".
constexpr std::size_t kNumberPrefixLength = 4;

// Casting to unsigned char first keeps std::tolower defined for chars with the high bit set.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameLetter(char a, char b) { return Lower(a) == Lower(b); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), SameLetter) !=
           text.end();
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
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
    // A number counts only when from_chars uses up the whole text, so "12a" falls through to the
    // name search. "-1" parses as a number and returns -1 without any name being tried.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size()) {
        return number >= 0 && number < kInstrumentCount ? number : -1;
    }
    for (int program = 0; program < kInstrumentCount; ++program) {
        const std::string_view full = InstrumentName(program);
        // The second comparison drops the "073 " prefix, so "piccolo" finds program 72.
        if (EqualsIgnoringCase(name, full) ||
            EqualsIgnoringCase(name, full.substr(kNumberPrefixLength))) {
            return program;
        }
    }
    return -1;
}

std::vector<int> ProgramsMatching(std::string_view text) {
    if (IsBlank(text)) {
        return {};
    }
    // An exact number or name ends the search, so "73" yields just {73}.
    if (const int program = ProgramFromName(text); program >= 0) {
        return {program};
    }
    std::vector<int> matches;
    for (int program = 0; program < kInstrumentCount; ++program) {
        if (ContainsIgnoringCase(InstrumentName(program).substr(kNumberPrefixLength), text)) {
            matches.push_back(program);
        }
    }
    return matches;
}

}  // namespace pitchloom
