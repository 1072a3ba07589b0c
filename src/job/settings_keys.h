// Every value of the per-user settings store: its section, key, default and the check its reader
// makes. Nothing else in the program spells a section or key name.
//
// Sections: Option (the user's preferences), MidiOption (the options of new jobs), Settings (the
// timing profile the conversion driver learns), ListInfo and MainInfo (window places), Tips.
// Integers are 32-bit; a missing value reads as its default, and a value outside the reader's
// range reads as that reader's fallback without being rewritten.
#pragma once

#include <climits>

#include "job/midi_options.h"

namespace pitchloom::settings {

inline constexpr char kOptionSection[] = "Option";
inline constexpr char kMidiOptionSection[] = "MidiOption";
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kListInfoSection[] = "ListInfo";
inline constexpr char kMainInfoSection[] = "MainInfo";
inline constexpr char kTipsSection[] = "Tips";

// Any stored integer passes.
inline constexpr OptionRange kUnchecked{INT_MIN, INT_MAX, 0};

struct IntSetting {
    const char* section;
    const char* key;
    int fallback;                    // read when the value is missing
    OptionRange range = kUnchecked;  // values outside it read as range.fallback

    constexpr int Check(int stored) const { return range.Apply(stored); }
};

// An integer option whose default and fallback are those of a MidiOptions field.
constexpr IntSetting MidiOptionSetting(const char* key, OptionRange range) {
    return {kMidiOptionSection, key, range.fallback, range};
}

struct TextSetting {
    const char* section;
    const char* key;
    const char* fallback;  // "" where the reader computes the default (noted at the key)
};

// A window place: a text of `numbers` integers separated by commas ("%d,%d,..."); a text that
// does not give them all, or gives one below `lowest`, reads as the default text.
struct PlaceSetting {
    TextSetting text;
    int numbers;
    int lowest;
};

// Option: "non-zero = set" flags are read as stored and tested against zero.
inline constexpr IntSetting kShowPreference{kOptionSection, "ShowPreference", 1};
inline constexpr int kLcidEnglish = 1033;
inline constexpr int kLcidKorean = 1042;
inline constexpr IntSetting kLcid{kOptionSection, "LCID", kLcidKorean};
inline constexpr IntSetting kAutoStart{kOptionSection, "AutoStart", 0};
inline constexpr IntSetting kNormalize{kOptionSection, "Normalize", 1};  // non-zero: normalise
inline constexpr IntSetting kPlayWave{kOptionSection, "PlayWave", 1};
inline constexpr IntSetting kSoundDone{kOptionSection, "SoundDone", 1};
inline constexpr IntSetting kOverwrite{kOptionSection, "Overwrite", 0};
inline constexpr IntSetting kWhichFolder{kOptionSection, "WhichFolder", 1};  // 0: SaveFolder
// Default: the home folder (DefaultSaveFolder); stored with a trailing "/".
inline constexpr TextSetting kSaveFolder{kOptionSection, "SaveFolder", ""};
// Default: the start-up folder followed by kWaveSampleFolder.
inline constexpr TextSetting kRecentWavePath{kOptionSection, "RecentWavePath", ""};
inline constexpr char kWaveSampleFolder[] = "/Wave Sample";

// MidiOption: the defaults of new jobs. Brightness is taken as stored.
inline constexpr IntSetting kInstrument = MidiOptionSetting("Instrument", kInstrumentRange);
inline constexpr IntSetting kChannel = MidiOptionSetting("Channel", kChannelRange);
inline constexpr IntSetting kVolumeChange = MidiOptionSetting("VolumeChange", kVolumeChangeRange);
inline constexpr IntSetting kBrightness{kMidiOptionSection, "Brightness",
                                        kBrightnessRange.fallback};
inline constexpr IntSetting kBrightnessGain =
    MidiOptionSetting("BrightnessGain", kBrightnessGainRange);
inline constexpr IntSetting kOnsetDetection =
    MidiOptionSetting("OnsetDetection", kOnsetDetectionRange);
inline constexpr IntSetting kShowAtFileOpen{kMidiOptionSection, "ShowAtFileOpen", 1};

// Settings: the timing profile of the last complete job, written by the program alone.
inline constexpr int kFirstTimedStage = 2;  // stages 2 (Reading) to 6 (Deciding) are timed
inline constexpr int kTimedStageCount = 5;
inline constexpr IntSetting kFrames{kSettingsSection, "FRAMES", 8};
// Net duration in ms of stage kFirstTimedStage + i.
inline constexpr IntSetting kStageTime[kTimedStageCount] = {
    {kSettingsSection, "TIME2", 1},  {kSettingsSection, "TIME3", 3},
    {kSettingsSection, "TIME4", 85}, {kSettingsSection, "TIME5", 20},
    {kSettingsSection, "TIME6", 1},
};
// Progress-bar share (of 110) of stage kFirstTimedStage + i.
inline constexpr IntSetting kBarWeight[kTimedStageCount] = {
    {kSettingsSection, "BAR2", 1},  {kSettingsSection, "BAR3", 3}, {kSettingsSection, "BAR4", 85},
    {kSettingsSection, "BAR5", 20}, {kSettingsSection, "BAR6", 1},
};

// ListInfo: the conversion list window's left, top, width and height, and whether it is shown.
inline constexpr PlaceSetting kListPlace{
    {kListInfoSection, "Place", "100,355,570,400"}, 4, INT_MIN};
inline constexpr IntSetting kListVisible{kListInfoSection, "Visible", 0};

// MainInfo: the main frame's left and top, and whether it stays on top.
inline constexpr PlaceSetting kMainPlace{{kMainInfoSection, "Place", "100,100"}, 2, 0};
inline constexpr IntSetting kTopMost{kMainInfoSection, "TopMost", 0};

// Tips: whether the Tip of the Day shows at start, and the next tip (1-17; else 0, no tip).
inline constexpr IntSetting kShowTips{kTipsSection, "ShowTips", 1};
inline constexpr IntSetting kTipNumber{kTipsSection, "Number", 1, {1, 17, 0}};

}  // namespace pitchloom::settings
