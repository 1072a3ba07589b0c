/*
 * Tests the choice of output folder and MIDI file name. The folder is either the wave's own or a
 * chosen one, with a trailing slash added. The stem is the wave name up to its last dot, and
 * numbered names are searched when the plain name is taken. The search takes a PathExists
 * predicate, so most cases answer with lambdas instead of the disk; one test uses real files.
 * MidiFileTarget pairs the chosen path with whether the save may replace an existing file.
 */
#include "conversion/output_naming.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/midi_test_support.h"

namespace pitchloom {
namespace {

// Creates, or truncates, the file with one byte.
void Touch(const std::string& path) { std::ofstream(path).put('x'); }

// "%0*d" pads n with zeros to `digits` places: ("song", 3, 7) gives "song 007.mid".
std::string Numbered(const char* stem, int digits, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s %0*d.mid", stem, digits, n);
    return name;
}

// Default settings use the wave's folder; WhichFolder 0 switches to SaveFolder, and a missing
// trailing slash is added.
TEST(GetOutputFolder, WaveFolderOrTheChosenFolder) {
    OutputSettings settings;
    EXPECT_EQ(GetOutputFolder("/home/user/Wave Sample/", settings), "/home/user/Wave Sample/");
    settings.WhichFolder = 0;
    settings.SaveFolder = "/data/midi/";
    EXPECT_EQ(GetOutputFolder("/home/user/Wave Sample/", settings), "/data/midi/");
    settings.SaveFolder = "/data/midi";
    EXPECT_EQ(GetOutputFolder("/home/user/", settings), "/data/midi/");
    // An empty folder stays the current one rather than becoming the root.
    settings.SaveFolder = "";
    EXPECT_EQ(GetOutputFolder("/home/user/", settings), "./");
    EXPECT_EQ(DefaultSaveFolder().back(), '/');
}

TEST(MakeMidiFileName, StemIsTheNameUpToItsLastDot) {
    const auto nothingExists = [](const std::string&) { return false; };
    const std::pair<const char*, const char*> cases[] = {
        {"song.wav", "song.mid"},     {"take.one.WAV", "take.one.mid"},   {"noext", "noext.mid"},
        {"노래 1.wav", "노래 1.mid"}, {"../../etc/evil.wav", "evil.mid"},
    };
    for (const auto& [wave, midi] : cases) {
        // Only the file name of the wave counts: "../../etc/evil.wav" gives evil.mid inside /out/,
        // never a path outside it.
        EXPECT_EQ(MakeMidiFileName("/out/", wave, {}, nothingExists), midi);
    }
}

// Real files in a folder named in Korean: the plain name, then the numbered fallbacks.
TEST(MakeMidiFileName, NumberedNamesInAFolderOnDisk) {
    test::ScratchDir scratch;
    const std::string folder = scratch.Folder() + "미디 출력/";
    std::filesystem::create_directory(folder);
    OutputSettings settings;
    EXPECT_EQ(MakeMidiFileName(folder, "song.wav", settings), "song.mid");

    Touch(folder + "song.mid");
    EXPECT_EQ(MakeMidiFileName(folder, "song.wav", settings), "song 001.mid");
    settings.Overwrite = 1;
    EXPECT_EQ(MakeMidiFileName(folder, "song.wav", settings), "song.mid");
    settings.Overwrite = 0;

    // Taking 001 to 999 leaves 000, which comes after 999 in the three-digit round.
    for (int n = 1; n <= 999; ++n) {
        Touch(folder + Numbered("song", 3, n));
    }
    EXPECT_EQ(MakeMidiFileName(folder, "song.wav", settings), "song 000.mid");
    // A folder in the way counts as taken, like a file.
    std::filesystem::create_directory(folder + "song 000.mid");
    // With every three-digit name taken, the search moves on to four digits, starting from 0000.
    EXPECT_EQ(MakeMidiFileName(folder, "song.wav", settings), "song 0000.mid");
}

// The whole search order, and the last resort when every candidate is taken.
TEST(MakeMidiFileName, SearchOrderAndLastResort) {
    std::vector<std::string> asked;
    const auto allTaken = [&](const std::string& path) {
        asked.push_back(path.substr(5));  // without "/out/"
        return true;
    };
    EXPECT_EQ(MakeMidiFileName("/out/", "song.wav", {}, allTaken), "song 000.mid");
    // One plain name, 1000 three-digit names (001 to 999, then 000), 10000 four-digit and 100000
    // five-digit names: 1 + 111000 questions. When all are taken, "song 000.mid" is returned as
    // the last resort.
    ASSERT_EQ(asked.size(), 1u + 111000u);
    EXPECT_EQ(asked[0], "song.mid");
    EXPECT_EQ(asked[1], "song 001.mid");
    EXPECT_EQ(asked[999], "song 999.mid");
    EXPECT_EQ(asked[1000], "song 000.mid");
    EXPECT_EQ(asked[1001], "song 0000.mid");
    EXPECT_EQ(asked[11000], "song 9999.mid");
    EXPECT_EQ(asked[11001], "song 00000.mid");
    EXPECT_EQ(asked.back(), "song 99999.mid");

    // Builds a predicate under which every path is taken except `free`, to show that the search
    // stops exactly there.
    const auto freeAt = [](const std::string& free) {
        return [free](const std::string& path) { return path != "/out/" + free; };
    };
    EXPECT_EQ(MakeMidiFileName("/out/", "song.wav", {}, freeAt("song 0512.mid")), "song 0512.mid");
    EXPECT_EQ(MakeMidiFileName("/out/", "song.wav", {}, freeAt("song 04096.mid")),
              "song 04096.mid");
}

// Only overwriting, or the last resort when every name is taken, may replace a file; a free name
// is linked without replacing, so a name taken meanwhile is never lost.
TEST(MidiFileTarget, ReplacesOnlyWhenOverwritingOrEveryNameIsTaken) {
    const auto nothingExists = [](const std::string&) { return false; };
    const auto allTaken = [](const std::string&) { return true; };
    const OutputSettings plain;
    OutputSettings overwrite;
    overwrite.Overwrite = 1;
    struct Case {
        OutputSettings settings;
        PathExists exists;
        std::string path;
        bool replace;
    };
    // Replacing is allowed only when overwriting, or when the last resort reuses a taken "song
    // 000.mid"; a free numbered name never replaces.
    const Case cases[] = {
        {plain, nothingExists, "/out/song.mid", false},
        {plain, [](const std::string& p) { return p == "/out/song.mid"; }, "/out/song 001.mid",
         false},
        {plain, allTaken, "/out/song 000.mid", true},
        {overwrite, allTaken, "/out/song.mid", true},
        {overwrite, nothingExists, "/out/song.mid", true},
    };
    for (const Case& c : cases) {
        const FileTarget target = MidiFileTarget("/out/", "song.wav", c.settings, c.exists);
        EXPECT_EQ(target.path, c.path);
        EXPECT_EQ(target.replace, c.replace) << c.path;
    }
}

}  // namespace
}  // namespace pitchloom
