// Names of the General MIDI programs and their 16 families, as the string table holds them.
//
// Program p (0-127) is named by string 57431 + p ("001 Acoustic Grand Piano" ... "128 Gun Shot")
// and belongs to family p / 8, named by string 57415 + family ("Piano" ... "Sound Effects").
#pragma once

#include <string_view>
#include <vector>

namespace pitchloom {

inline constexpr int kProgramsPerFamily = 8;

// "073 Piccolo" for 72; "" outside 0-127.
std::string_view InstrumentName(int program);
// "Piano" for 0; "" outside 0-15.
std::string_view FamilyName(int family);
inline constexpr int FamilyOfProgram(int program) { return program / kProgramsPerFamily; }

// The program a user names: a number 0-127, a full name ("074 Flute") or a name without its
// number ("flute"), letter case ignored. -1 when nothing matches.
int ProgramFromName(std::string_view name);

// The programs a user may mean by `text`: the one ProgramFromName finds, else every program whose
// name without its number contains `text` ("grand piano": 0 and 2), letter case ignored, in
// program order. Empty when nothing matches, and for an empty or blank text.
std::vector<int> ProgramsMatching(std::string_view text);

}  // namespace pitchloom
