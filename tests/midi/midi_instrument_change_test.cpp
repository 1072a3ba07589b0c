/*
 * Tests ChangeMidiInstrument, which rewrites the program byte of a MIDI file in place. A file is
 * built from a fake engine by MidiFileBuilder and edited, then compared byte by byte with its
 * earlier copy and read back by the independent Python reader. Hand-made byte files cover a track
 * tag at offset zero and layouts that must be refused and left untouched. A last test checks the
 * message text each failure kind maps to.
 */
#include "midi/midi_instrument_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/string_table.h"
#include "midi/midi_file_builder.h"
#include "support/midi_test_support.h"

namespace pitchloom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets its own scratch folder, so the files it writes go away with the fixture.
class MidiInstrumentChange : public ::testing::Test {
  protected:
    // Writes a file of ours with program 72 and returns its path.
    std::string WriteBuiltFile(const std::string& name) {
        // Three frames (silent, one voiced note 60 at level 100 with bend bytes 0 and 0x40,
        // silent), so the built track holds a single note.
        test::FakeEngine engine({test::Silent(), test::Voiced(60, 100, 0, 0x40), test::Silent()});
        MidiFileBuilder builder;
        builder.WriteHeader({});
        builder.WriteEvents(engine);
        const std::string path = m_folder.Folder() + name;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(builder.Save(path));
        return path;
    }

    test::ScratchDir m_folder;
};

TEST_F(MidiInstrumentChange, ChangesExactlyTheProgramByte) {
    const std::string path = WriteBuiltFile("노래 1.mid");
    const Bytes before = test::ReadBytes(path);
    const InstrumentChangeResult result = ChangeMidiInstrument(path, 40);
    ASSERT_TRUE(result.Succeeded()) << result.detail;
    EXPECT_EQ(result.MessageId(), kStrNone);

    const Bytes after = test::ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // The program byte is expected 40 bytes past the value read here; for example L = 10 puts it
    // at offset 50.
    const std::size_t L = before[25];  // the text length, below 128
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Only this byte may differ, from 0x48 (72) to 0x28 (40); the size and every other byte
        // must stay as they were.
        if (i == 40 + L) {
            EXPECT_EQ(before[i], 0x48);
            EXPECT_EQ(after[i], 0x28);
        } else {
            EXPECT_EQ(after[i], before[i]) << "offset " << i;
        }
    }
    // The independent reader must see program 40 on channel 0 at tick 0 as the first event of
    // track 1.
    const auto events = test::TrackEvents(test::ReadWithMido(path), 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "0 program_change 0 40");
}

// A track tag at the very start counts as if a zero byte came before it.
TEST_F(MidiInstrumentChange, TrackAtTheStartOfTheFile) {
    const std::string path = m_folder.Folder() + "bare.mid";
    // Delta 0, then 0xC3 (program change on channel 3) with program 5, then the end-of-track meta
    // event; the program byte is at index 10, after the 8 bytes of tag and length, the delta and
    // the status.
    const Bytes track = {'M', 'T', 'r', 'k', 0, 0, 0, 7, 0x00, 0xC3, 0x05, 0x00, 0xFF, 0x2F, 0x00};
    test::WriteBytes(path, track);
    ASSERT_TRUE(ChangeMidiInstrument(path, 127).Succeeded());
    Bytes expected = track;
    // 127 is accepted, while 128 is refused in the out-of-range case below.
    expected[10] = 127;
    EXPECT_EQ(test::ReadBytes(path), expected);
}

// Files that are missing, empty or of another layout are reported and never modified.
TEST_F(MidiInstrumentChange, ForeignFilesAreReportedAndLeftAlone) {
    // The division bytes 0x01 0x00 give 256, so the header's last byte is zero.
    const Bytes header256 = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0x00};
    struct Case {
        const char* what;
        bool exists;
        Bytes content;
        int program;
        InstrumentChangeError error;
    };
    // Only the low byte of the track length is set, so each case's events must stay under 256
    // bytes.
    const auto withTrack = [&](Bytes events) {
        Bytes file = header256;
        file.insert(file.end(), {'M', 'T', 'r', 'k', 0, 0, 0, std::uint8_t(events.size())});
        file.insert(file.end(), events.begin(), events.end());
        return file;
    };
    const Case cases[] = {
        {"missing", false, {}, 40, InstrumentChangeError::OpenFailure},
        {"empty", true, {}, 40, InstrumentChangeError::ReadFailure},
        {"text",
         true,
         {'n', 'o', 't', ' ', 'M', 'T', 'r', 'k'},
         40,
         InstrumentChangeError::ReadFailure},
        // Division 256 ends the header in a zero byte: the first track's name event would be hit.
        {"name first", true, withTrack({0x00, 0xFF, 0x03, 0x01, 'x', 0x00, 0xFF, 0x2F, 0x00}), 40,
         InstrumentChangeError::ReadFailure},
        {"note first", true, withTrack({0x00, 0x90, 0x3C, 0x7F, 0x00, 0xFF, 0x2F, 0x00}), 40,
         InstrumentChangeError::ReadFailure},
        {"program later", true, withTrack({0x10, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00}), 40,
         InstrumentChangeError::ReadFailure},
        // Cut off before the program byte: writing there would grow the file.
        {"cut short",
         true,
         {0x00, 'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 0xC0},
         40,
         InstrumentChangeError::ReadFailure},
        {"program out of range", true, withTrack({0x00, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00}), 128,
         InstrumentChangeError::WriteFailure},
    };
    // Every case writes to its own file in the shared folder, so no case sees another's bytes.
    for (const Case& c : cases) {
        const std::string path = m_folder.Folder() + c.what + ".mid";
        if (c.exists) {
            test::WriteBytes(path, c.content);
        }
        const InstrumentChangeResult result = ChangeMidiInstrument(path, c.program);
        EXPECT_EQ(result.error, c.error) << c.what;
        // Every failure detail has to name the path it concerns.
        EXPECT_NE(result.detail.find(path), std::string::npos) << result.detail;
        if (c.exists) {
            EXPECT_EQ(test::ReadBytes(path), c.content) << c.what;
        } else {
            // A missing file must not be created by the failed call.
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

// Each failure kind, with an empty detail, must give a message id whose text is the one listed.
TEST(InstrumentChangeResult, MessagesByFailure) {
    const std::pair<InstrumentChangeError, const char*> cases[] = {
        {InstrumentChangeError::OpenFailure, "MIDI file open failure"},
        {InstrumentChangeError::ReadFailure, "MIDI file read failure"},
        {InstrumentChangeError::WriteFailure, "MIDI file write failure"},
        {InstrumentChangeError::CloseFailure, "MIDI file close failure"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_STREQ(StringText(InstrumentChangeResult{error, {}}.MessageId()), text);
    }
}

}  // namespace
}  // namespace pitchloom
