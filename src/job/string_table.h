// The program's string table: every user-visible text by its resource number, in English.
//
// The command-line converter and the conversion core print these texts as they are; the GUI looks
// each one up through Qt's translation system, so a Korean translation follows the same numbers.
// A number without a text gives an empty text. The instrument names 57431 + p and the family
// names 57415 + f live here too, so that every part of the program names a program the same way.
#pragma once

#include <string_view>

#include "engine/engine_codes.h"

namespace pitchloom {

// The translation context under which the GUI looks the texts up.
inline constexpr char kStringTableContext[] = "StringTable";

// Returns the English text of string id, or "" when the table holds no text for it. Never null.
const char* StringText(int id);

// No string: what the helpers below give when a code has no message.
inline constexpr int kStrNone = 0;

inline constexpr int kStrAppTitle = 57344;  // "Tonquill Pitchloom"

// Conversion and saving failures, shown as a job's status text.
inline constexpr int kStrUnsupportedWaveFormat = 57362;
inline constexpr int kStrCannotSave = 57363;
inline constexpr int kStrNotWaveFile = 57364;
inline constexpr int kStrCannotCreateTempFiles = 57365;
inline constexpr int kStrCannotRead = 57366;
inline constexpr int kStrCannotCreateFrameBuffer = 57367;
inline constexpr int kStrMemoryAllocationFailure = 57368;
inline constexpr int kStrMemoryLockFailure = 57369;
inline constexpr int kStrFirstErrorText = kStrUnsupportedWaveFormat;
inline constexpr int kStrLastErrorText = kStrMemoryLockFailure;

// Help topics of the error texts above, in the same order: topic = error text id + 11.
inline constexpr int kStrHelpUnsupported = 57373;
inline constexpr int kStrHelpSave = 57374;
inline constexpr int kStrHelpNotWave = 57375;
inline constexpr int kStrHelpTempFile = 57376;
inline constexpr int kStrHelpRead = 57377;
inline constexpr int kStrHelpFrameBuffer = 57378;
inline constexpr int kStrHelpAlloc = 57379;
inline constexpr int kStrHelpLock = 57380;
inline constexpr int kErrorHelpTopicOffset = kStrHelpUnsupported - kStrUnsupportedWaveFormat;

// Status words of the conversion list.
inline constexpr int kStrWaiting = 57388;
inline constexpr int kStrConverting = 57389;
inline constexpr int kStrDone = 57390;
inline constexpr int kStrPaused = 57391;

inline constexpr int kStrHelpFile = 57400;         // "tqloom.chm"
inline constexpr int kStrListWindowTitle = 57402;  // "Tonquill Pitchloom Converting List"

// Column titles of the conversion list.
inline constexpr int kStrColumnWaveFile = 57406;
inline constexpr int kStrColumnWaveFilePath = 57407;
inline constexpr int kStrColumnMidiFile = 57408;
inline constexpr int kStrColumnStatus = 57409;
inline constexpr int kStrColumnInstrument = 57410;
inline constexpr int kStrColumnMidiFilePath = 57411;

// The 16 General MIDI families ("Piano" ... "Sound Effects") and the 128 programs
// ("001 Acoustic Grand Piano" ... "128 Gun Shot"), each in program order.
inline constexpr int kStrFirstFamily = 57415;
inline constexpr int kFamilyCount = 16;
inline constexpr int kStrFirstInstrument = 57431;
inline constexpr int kInstrumentCount = 128;

// The conductor track's text: " Created by Tonquill Pitchloom v1.0. Creator:", the creator name,
// then a space and the maker's web address.
inline constexpr int kStrCreatedBy = 57559;
inline constexpr int kStrMakerAddress = 57560;

// Failures of the instrument change in a written MIDI file.
inline constexpr int kStrMidiFileOpenFailure = 57561;
inline constexpr int kStrMidiFileReadFailure = 57562;
inline constexpr int kStrMidiFileWriteFailure = 57563;
inline constexpr int kStrMidiFileCloseFailure = 57564;

// The maker's web address; string 57560 is a space followed by it.
inline constexpr char kMakerAddressText[] = " https://www.tonquill.example";
inline constexpr std::string_view kMakerWebAddress{kMakerAddressText + 1};

// The status text of an engine result: kStrNone for None (success), Stopped (the job goes back
// to waiting) and any unknown code.
int EngineErrorStringId(EngineError error);

}  // namespace pitchloom
