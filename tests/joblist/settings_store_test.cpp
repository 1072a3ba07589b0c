/*
 * Checks the store that keeps the program's settings in an ini file: what a missing or
 * out-of-range value reads as, how values are laid out by section and key, how hand-written text
 * is parsed, how ParsePlace splits comma-separated numbers, and where the default store lives.
 * Most tests work on store.ini in a fresh scratch folder, and open a second QtSettingsStore on the
 * same file to see what a later run would read. Reads leave the file uncreated; writes create it.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "job/settings_keys.h"
#include "joblist/qt_settings_store.h"
#include "support/qt_test_app.h"
#include "support/wave_writer.h"

namespace pitchloom {
namespace {

namespace keys = settings;

// Each test gets its own Qt application and an empty scratch folder, so no test sees another's
// store.ini.
class SettingsStoreTest : public ::testing::Test {
  protected:
    test::QtTestApp m_app;
    QString IniPath() const { return QString::fromStdString((m_scratch / "store.ini").string()); }
    // Reads the whole ini file as one string, or an empty string when the file does not exist.
    std::string IniText() const {
        std::ifstream in(m_scratch / "store.ini");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteIni(const std::string& text) { test::WriteFile(m_scratch / "store.ini", text); }

    test::ScratchDir m_scratch;
};

// A store on a file that does not exist must answer every key with its own default.
TEST_F(SettingsStoreTest, MissingValuesReadAsTheirDefaults) {
    QtSettingsStore store(IniPath());
    const std::pair<keys::IntSetting, int> ints[] = {
        {keys::kShowPreference, 1}, {keys::kLcid, 1042},        {keys::kAutoStart, 0},
        {keys::kNormalize, 1},      {keys::kPlayWave, 1},       {keys::kSoundDone, 1},
        {keys::kOverwrite, 0},      {keys::kWhichFolder, 1},    {keys::kInstrument, 72},
        {keys::kChannel, 0},        {keys::kVolumeChange, 0},   {keys::kBrightness, 0},
        {keys::kBrightnessGain, 8}, {keys::kOnsetDetection, 0}, {keys::kShowAtFileOpen, 1},
        {keys::kFrames, 8},         {keys::kListVisible, 0},    {keys::kTopMost, 0},
        {keys::kShowTips, 1},       {keys::kTipNumber, 1},
    };
    for (const auto& [setting, fallback] : ints) {
        EXPECT_EQ(store.Read(setting), fallback) << setting.section << "/" << setting.key;
    }
    // Both the stage times and the bar weights default to this same five-stage profile.
    const int profile[] = {1, 3, 85, 20, 1};
    for (int i = 0; i < keys::kTimedStageCount; ++i) {
        EXPECT_EQ(store.Read(keys::kStageTime[i]), profile[i]) << keys::kStageTime[i].key;
        EXPECT_EQ(store.Read(keys::kBarWeight[i]), profile[i]) << keys::kBarWeight[i].key;
    }
    EXPECT_EQ(store.Read(keys::kListPlace), (std::vector<int>{100, 355, 570, 400}));
    EXPECT_EQ(store.Read(keys::kMainPlace), (std::vector<int>{100, 100}));
    // A missing text setting reads as whatever fallback the caller passes in.
    EXPECT_EQ(store.Read(keys::kSaveFolder, "/home/me/"), "/home/me/");
    // Reading wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "store.ini"));
}

// Read checks each value against its setting's range and answers the fallback when it is outside,
// while GetInt shows the stored number untouched. For example, instrument 200 reads as 72 but 127
// reads as itself, and the tip number takes 1 to 17, so both 0 and 18 read as 0. Normalize 7 and
// frames -3 come back as stored.
TEST_F(SettingsStoreTest, OutOfRangeValuesReadAsTheReadersFallbackAndStayStored) {
    struct Case {
        keys::IntSetting setting;
        int stored;
        int read;
    };
    const Case cases[] = {
        {keys::kInstrument, 200, 72},   {keys::kInstrument, 127, 127}, {keys::kChannel, -1, 0},
        {keys::kChannel, 16, 0},        {keys::kChannel, 15, 15},      {keys::kVolumeChange, 2, 0},
        {keys::kBrightnessGain, 16, 8}, {keys::kOnsetDetection, 3, 0}, {keys::kBrightness, 5, 5},
        {keys::kTipNumber, 18, 0},      {keys::kTipNumber, 0, 0},      {keys::kTipNumber, 17, 17},
        {keys::kNormalize, 7, 7},       {keys::kFrames, -3, -3},
    };
    for (const Case& c : cases) {
        // A new store on the same file for each case, so each Write replaces the previous case's
        // value.
        QtSettingsStore store(IniPath());
        ASSERT_TRUE(store.Write(c.setting, c.stored));
        EXPECT_EQ(store.Read(c.setting), c.read) << c.setting.key << " = " << c.stored;
        EXPECT_EQ(store.GetInt(c.setting.section, c.setting.key, 0), c.stored) << c.setting.key;
    }
}

// The block closes the first store before the raw text is read and before a second store reopens
// the file.
TEST_F(SettingsStoreTest, ValuesLiveInTheIniFileBySectionAndKey) {
    {
        QtSettingsStore store(IniPath());
        EXPECT_TRUE(store.Write(keys::kInstrument, 5));
        EXPECT_TRUE(store.Write(keys::kListPlace.text, "10,20,600,300"));
        EXPECT_TRUE(store.Write(keys::kSaveFolder, "/data/미디/"));
    }
    const std::string ini = IniText();
    // The instrument is stored under the MidiOption section; the list place text goes under
    // ListInfo.
    EXPECT_NE(ini.find("[MidiOption]\nInstrument=5\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[ListInfo]\n"), std::string::npos) << ini;
    QtSettingsStore again(IniPath());
    EXPECT_EQ(again.Read(keys::kInstrument), 5);
    EXPECT_EQ(again.Read(keys::kListPlace), (std::vector<int>{10, 20, 600, 300}));
    // A folder with non-ASCII characters comes back byte for byte.
    EXPECT_EQ(again.Read(keys::kSaveFolder, ""), "/data/미디/");
}

// Text a person might type by hand: a negative place, a word where a number belongs, a number past
// 32 bits, and a value with a leading space.
TEST_F(SettingsStoreTest, HandWrittenValuesAreReadAsTheyWereMeant) {
    WriteIni(
        "[ListInfo]\nPlace=1,2,300,400\n"
        "[MainInfo]\nPlace=-5,10\n"
        "[MidiOption]\nChannel=three\nInstrument=4294967296\nBrightnessGain= 3\n");
    QtSettingsStore store(IniPath());
    // An unquoted list of numbers is still one text.
    EXPECT_EQ(store.Read(keys::kListPlace.text), "1,2,300,400");
    EXPECT_EQ(store.Read(keys::kListPlace), (std::vector<int>{1, 2, 300, 400}));
    EXPECT_EQ(store.Read(keys::kMainPlace), (std::vector<int>{100, 100}));  // left below 0
    // A non-number reads as the channel's fallback 0.
    EXPECT_EQ(store.Read(keys::kChannel), 0);
    EXPECT_EQ(store.Read(keys::kInstrument), 72);  // not a 32-bit value
    // The leading space is skipped, so the gain reads as 3.
    EXPECT_EQ(store.Read(keys::kBrightnessGain), 3);
}

// The second argument is how many numbers must be found and the third is the lowest one allowed;
// any failure gives an empty list. Leading spaces and a sign are accepted and text after the last
// needed number is ignored, but a space before a comma, another separator, a missing number, a
// trailing comma with nothing after it, a number past int range, or a double sign all fail.
TEST(ParsePlace, ReadsTheNumbersLikeAScanOfCommaSeparatedIntegers) {
    struct Case {
        const char* text;
        int count;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"100,355,570,400", 4, {100, 355, 570, 400}},
        {" 5, -3,+7,8 and more", 4, {5, -3, 7, 8}},
        {"100,355", 4, {}},  // two numbers: the list window's default place
        {"1,2,3,", 4, {}},
        {"1;2;3;4", 4, {}},
        {"1 ,2,3,4", 4, {}},
        {"99999999999,1,2,3", 4, {}},
        {"+-4,1", 2, {}},
        {"", 2, {}},
        {"7,8,9", 2, {7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePlace(c.text, c.count, INT_MIN), c.numbers) << '"' << c.text << '"';
    }
    // -1 is below the minimum of 0, so the whole list is rejected.
    EXPECT_EQ(ParsePlace("0,-1", 2, 0), std::vector<int>{});
}

// With the test application's settings folder in place, a store built with no path uses an ini
// file in a subfolder named for the application, and the first write creates it.
TEST(QtSettingsStore, UsersStoreIsTheApplicationsIniFileInTheConfigFolder) {
    const QString before = test::QtTestApp::UserIniPath();
    {
        test::QtTestApp app;
        QtSettingsStore store;
        const std::filesystem::path expected =
            std::filesystem::path(app.SettingsFolder().toStdString()) / "Tonquill" /
            "Tonquill Pitchloom.ini";
        EXPECT_EQ(store.FileName().toStdString(), expected.string());
        EXPECT_TRUE(store.Write(keys::kShowPreference, 0));
        EXPECT_TRUE(std::filesystem::is_regular_file(expected));
    }
    // Ending the test application must put back the user's real settings path.
    EXPECT_EQ(test::QtTestApp::UserIniPath(), before) << "the settings folder was not restored";
}

}  // namespace
}  // namespace pitchloom
