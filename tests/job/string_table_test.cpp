/*
 * Checks the numbered text table: known texts by number, empty text for numbers that have none,
 * and blocks of instrument and family names in program order. It also checks how each EngineError
 * code maps to the status text shown for it.
 */
#include "job/string_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace pitchloom {
namespace {

TEST(StringTable, KnownTextsByNumber) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {kStrAppTitle, "Tonquill Pitchloom"},
        {kStrUnsupportedWaveFormat, "Unsupported wave format"},
        {kStrCannotSave, "Cannot save"},
        {kStrMemoryLockFailure, "Memory lock failure"},
        {kStrHelpLock, "tqloom.chm::messages.html#ERRLNK_LOCK"},
        {kStrDone, "Done"},
        {kStrListWindowTitle, "Tonquill Pitchloom Converting List"},
        {kStrColumnMidiFilePath, "MIDI file path"},
        {kStrFirstFamily, "Piano"},
        {kStrFirstFamily + 15, "Sound Effects"},
        {kStrFirstInstrument, "001 Acoustic Grand Piano"},
        {kStrFirstInstrument + 72, "073 Piccolo"},
        {kStrFirstInstrument + 127, "128 Gun Shot"},
        {kStrCreatedBy, " Created by Tonquill Pitchloom v1.0. Creator:"},
        {kStrMidiFileReadFailure, "MIDI file read failure"},
        {kStrMidiFileCloseFailure, "MIDI file close failure"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(StringText(c.id), c.text) << c.id;
    }
    EXPECT_EQ(std::string(StringText(kStrMakerAddress)), " " + std::string(kMakerWebAddress));
}

TEST(StringTable, NumbersWithoutTextGiveEmptyText) {
    // A number with no text gives an empty string, never null, so the result can be printed
    // directly.
    for (int id : {-1, 0, 57343, 57345, 57370, 57401, 57565, 99999}) {
        ASSERT_NE(StringText(id), nullptr);
        EXPECT_STREQ(StringText(id), "") << id;
    }
}

// Every instrument name carries its program number + 1 in three digits, and no two are alike.
TEST(StringTable, InstrumentNamesAreNumberedInProgramOrder) {
    std::set<std::string> seen;
    for (int p = 0; p < kInstrumentCount; ++p) {
        const std::string name = StringText(kStrFirstInstrument + p);
        char prefix[8];
        // "%03d " pads to three digits and adds a space, so program 0 must start "001 " and
        // program 127 "128 "; rfind(prefix, 0) tests the start, and a size over 4 needs text after
        // the prefix.
        std::snprintf(prefix, sizeof prefix, "%03d ", p + 1);
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        EXPECT_GT(name.size(), 4u);
        // insert returns false in .second for a repeat, which catches two programs with the same
        // name.
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    for (int f = 0; f < kFamilyCount; ++f) {
        EXPECT_STRNE(StringText(kStrFirstFamily + f), "") << f;
    }
}

TEST(StringTable, EngineErrorsMapToTheirStatusTexts) {
    // Indexed by the code's value 0 to 9: codes 1 and 6 share the cannot-read text, and 0 and 9
    // give kStrNone, as do -1 and 10 below.
    const int expected[] = {kStrNone,
                            kStrCannotRead,
                            kStrNotWaveFile,
                            kStrUnsupportedWaveFormat,
                            kStrMemoryAllocationFailure,
                            kStrMemoryLockFailure,
                            kStrCannotRead,
                            kStrCannotCreateFrameBuffer,
                            kStrCannotCreateTempFiles,
                            kStrNone};
    for (int code = 0; code <= 9; ++code) {
        EXPECT_EQ(EngineErrorStringId(static_cast<EngineError>(code)), expected[code]) << code;
    }
    EXPECT_EQ(EngineErrorStringId(static_cast<EngineError>(-1)), kStrNone);
    EXPECT_EQ(EngineErrorStringId(static_cast<EngineError>(10)), kStrNone);
    // Every failure text has its help topic eleven numbers on.
    EXPECT_STREQ(StringText(kStrCannotSave + kErrorHelpTopicOffset),
                 "tqloom.chm::messages.html#ERRLNK_SAVE");
}

}  // namespace
}  // namespace pitchloom
