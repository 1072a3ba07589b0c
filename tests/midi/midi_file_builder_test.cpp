/*
 * Checks the bytes MidiFileBuilder makes from frame records, and what an independent MIDI reader
 * makes of the saved file. WriteHeader takes the options, WriteEvents pulls the frame records from
 * a FakeEngine, Bytes shows the buffer, and Save writes it out and empties it. The expected layout
 * is a format-1 file with two tracks: a conductor track holding one text event, then a note track
 * that starts with program and bend-range setup and continues with one block of events per frame,
 * each frame 256 ticks long. Long silences, channels, option-driven controllers, text length and
 * failed saves each get their own test.
 */
#include "midi/midi_file_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "job/string_table.h"
#include "support/midi_test_support.h"

namespace pitchloom {
namespace {

using test::FakeEngine;
using test::ReadWithMido;
using test::Silent;
using test::TrackEvents;
using test::Voiced;
using Bytes = std::vector<std::uint8_t>;

// The conductor track's text with an empty creator name.
std::string DefaultText() {
    // With no creator name, the conductor text is just the two string-table pieces joined.
    return std::string(StringText(kStrCreatedBy)) + StringText(kStrMakerAddress);
}

// Builds a whole file in memory. A negative frameCount means one frame per record; a larger count
// adds silent frames to the length.
Bytes Build(const std::vector<FrameRecord>& records, const MidiOptions& options = {},
            int frameCount = -1) {
    FakeEngine engine(records, frameCount < 0 ? static_cast<int>(records.size()) : frameCount);
    MidiFileBuilder builder;
    builder.WriteHeader(options);
    builder.WriteEvents(engine);
    return builder.Bytes();
}

// The note track's bytes after its setup events (program, bend range and the delta 0 after them).
Bytes FrameEvents(const Bytes& file) {
    // 14 header bytes, 8 for the conductor track's chunk header, 4 for the text event's delta,
    // type and length, the L text bytes and 4 for its end of track, then 8 for the note track's
    // chunk header: 38 + L. After that come 3 bytes of program change, three 4-byte controller
    // events, and the 1-byte delta 0 that follows them.
    const std::size_t setupEnd = 38 + DefaultText().size() + 3 + 3 * 4 + 1;
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(setupEnd), file.end());
}

// MIDI chunk lengths are four bytes, most significant first.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3];
}

// Saves into a scratch folder so the file can be checked by a reader that does not share the
// builder's code.
class MidiFileBuilderFiles : public ::testing::Test {
  protected:
    // Saves the bytes and returns what the independent reader makes of them.
    std::vector<std::string> SaveAndRead(const std::vector<FrameRecord>& records,
                                         const MidiOptions& options = {}, int frameCount = -1,
                                         int first = 0) {
        // first is passed through to FakeEngine; the longest-silence test uses it to put its one
        // record at frame 1048576.
        FakeEngine engine(records, frameCount < 0 ? static_cast<int>(records.size()) : frameCount,
                          first);
        MidiFileBuilder builder;
        builder.WriteHeader(options);
        builder.WriteEvents(engine);
        const std::string path = m_folder.Folder() + "built.mid";
        EXPECT_TRUE(builder.Save(path));
        return ReadWithMido(path);
    }

    test::ScratchDir m_folder;
};

TEST(MidiFileBuilder, HeaderAndConductorTrackFollowTheLayout) {
    const Bytes file = Build({});
    const std::string text = DefaultText();
    const std::size_t L = text.size();
    ASSERT_LT(L, 128u);
    // Format 1 with 2 tracks; the division bytes 0x2B 0x11 are 43 × 256 + 17 = 11025 ticks per
    // quarter note, as the reader later reports.
    const Bytes head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x2B, 0x11, 'M', 'T', 'r', 'k'};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), head);
    // The text event's 4-byte head, the L text bytes and the 4-byte end of track: L + 8.
    EXPECT_EQ(BigEndian32(file, 18), L + 8);
    EXPECT_EQ(Bytes(file.begin() + 22, file.begin() + 26),
              (Bytes{0x00, 0xFF, 0x03, std::uint8_t(L)}));
    EXPECT_EQ(std::string(file.begin() + 26, file.begin() + 26 + L), text);
    // 3 + 4 × 3 + 4 = 19 bytes.
    const Bytes noteTrack = {
        0x00, 0xFF, 0x2F, 0x00,               // end of the conductor track
        'M',  'T',  'r',  'k',  0, 0, 0, 19,  // note track of 19 bytes
        0x00, 0xC0, 72,                       // program 72
        0x00, 0xB0, 101,  0,                  // registered parameter 0: pitch-bend range ...
        0x00, 0xB0, 100,  0,                  //
        0x00, 0xB0, 6,    12,                 // ... of 12 semitones
        0x00, 0xFF, 0x2F, 0x00,               // zero frames: the end of track follows at once
    };
    EXPECT_EQ(Bytes(file.begin() + 26 + L, file.end()), noteTrack);
    EXPECT_EQ(text,
              " Created by Tonquill Pitchloom v1.0. Creator: " + std::string(kMakerWebAddress));
}

// Each frame lasts 256 ticks, written as the two-byte quantity 0x82 0x00. The gap event is a
// note-off of note 0 whose delta covers the silence, here 0x84 0x00 = 512 ticks for two frames. A
// voiced frame writes controller 11 with the record's level and a bend whose low byte comes first;
// the note-on follows only where no note is already sounding.
TEST(MidiFileBuilder, SilentVoicedPatternPlacesEveryEventOnItsFrame) {
    const std::uint8_t v = 100, l = 0x11, m = 0x42;
    const Bytes events = FrameEvents(
        Build({Silent(), Silent(), Voiced(60, v, l, m), Voiced(60, v, l, m), Silent()}));
    const Bytes expected = {0x80, 0x00, 0x00, 0x84, 0x00,                    // gap of 2 frames
                            0xB0, 0x0B, v,    0x00, 0xE0, l, m, 0x00,        // frame 2
                            0x90, 0x3C, 0x7F, 0x82, 0x00,                    // note-on
                            0xB0, 0x0B, v,    0x00, 0xE0, l, m, 0x82, 0x00,  // frame 3
                            0x80, 0x3C, 0x00, 0x00,                          // frame 4: note ends
                            0x80, 0x00, 0x00, 0x82, 0x00,                    // gap of 1 frame
                            0xFF, 0x2F, 0x00};
    EXPECT_EQ(events, expected);
}

// The bend 0x11, 0x42 reads as 0x42 × 128 + 0x11 = 8465, and 0, 0x40 as 8192, the centre. Ticks
// run 0, 512, 768, 1024, 1280 as frames 2 to 5 begin.
TEST_F(MidiFileBuilderFiles, SilentVoicedPatternAsAReaderSeesIt) {
    const auto lines = SaveAndRead(
        {Silent(), Silent(), Voiced(60, 100, 0x11, 0x42), Voiced(60, 90, 0, 0x40), Silent()});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "file 1 2 11025");
    EXPECT_EQ(TrackEvents(lines, 0),
              (std::vector<std::string>{"0 track_name " + DefaultText(), "0 end_of_track"}));
    const std::vector<std::string> expected = {
        "0 program_change 0 72",   "0 control_change 0 101 0", "0 control_change 0 100 0",
        "0 control_change 0 6 12", "0 note_off 0 0 0",         "512 control_change 0 11 100",
        "512 pitchwheel 0 8465",   "512 note_on 0 60 127",     "768 control_change 0 11 90",
        "768 pitchwheel 0 8192",   "1024 note_off 0 60 0",     "1024 note_off 0 0 0",
        "1280 end_of_track"};
    EXPECT_EQ(TrackEvents(lines, 1), expected);
}

// The fifth Voiced argument sets an onset on the second frame: the old note ends and the new one
// starts on the same tick, with no gap between them. The first gap event covers zero frames,
// written as 0x80 0x00.
TEST_F(MidiFileBuilderFiles, OnsetOnConsecutiveVoicedFramesRestartsOnTheSameTick) {
    const std::vector<FrameRecord> records = {Voiced(60, 100, 0, 0x40),
                                              Voiced(62, 101, 5, 0x41, 1)};
    const Bytes expected = {
        0x80, 0x00, 0x00, 0x80, 0x00,                 // a gap of 0 frames
        0xB0, 0x0B, 100,  0x00, 0xE0, 0, 0x40, 0x00,  // frame 0: controls, bend
        0x90, 60,   0x7F, 0x82, 0x00,                 // note-on, frame delta
        0x80, 60,   0x00, 0x00,                       // frame 1: the old note ends,
        0xB0, 0x0B, 101,  0x00, 0xE0, 5, 0x41, 0x00,  // controls and bend,
        0x90, 62,   0x7F, 0x82, 0x00,                 // the new note starts
        0x80, 62,   0x00, 0x00,                       // the last note ends with its frame
        0xFF, 0x2F, 0x00,
    };
    EXPECT_EQ(FrameEvents(Build(records)), expected);
    const auto events = TrackEvents(SaveAndRead(records), 1);
    // The first four events are the setup; the new bend 5, 0x41 reads as 65 × 128 + 5 = 8325.
    const std::vector<std::string> tail(events.begin() + 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"0 note_off 0 0 0", "0 control_change 0 11 100",
                                              "0 pitchwheel 0 8192", "0 note_on 0 60 127",
                                              "256 note_off 0 60 0", "256 control_change 0 11 101",
                                              "256 pitchwheel 0 8325", "256 note_on 0 62 127",
                                              "512 note_off 0 62 0", "512 end_of_track"}));
}

// Channel, controllers and bend by option: every status carries the channel, brightness and the
// volume controller appear by choice, and a job without bend writes the centre.
TEST_F(MidiFileBuilderFiles, OptionsShapeTheFrameEvents) {
    // pitchBendOn 0 writes the centre bend 0x00 0x40 whatever the record holds. volumeOn 0 drops
    // the level controller. Brightness 1 adds controller 0x4A with the record's last value, 33.
    // VolumeChange 1 moves the level from controller 11 to controller 7.
    struct Case {
        int channel, program, brightness, volumeChange, pitchBendOn, volumeOn;
        Bytes frame;  // the voiced frame's events after the leading gap event
    };
    const Case cases[] = {
        {9, 40, 0, 0, 1, 1, {0xB9, 0x0B, 100, 0, 0xE9, 3, 0x44, 0, 0x99, 64, 0x7F, 0x82, 0}},
        {9,
         40,
         1,
         1,
         1,
         1,
         {0xB9, 0x4A, 33, 0, 0xB9, 0x07, 100, 0, 0xE9, 3, 0x44, 0, 0x99, 64, 0x7F, 0x82, 0}},
        {15, 0, 0, 0, 0, 1, {0xBF, 0x0B, 100, 0, 0xEF, 0x00, 0x40, 0, 0x9F, 64, 0x7F, 0x82, 0}},
        {0, 127, 0, 0, 1, 0, {0xE0, 3, 0x44, 0, 0x90, 64, 0x7F, 0x82, 0}},
    };
    for (const Case& c : cases) {
        MidiOptions options;
        options.Channel = c.channel;
        options.Instrument = c.program;
        options.Brightness = c.brightness;
        options.VolumeChange = c.volumeChange;
        options.pitchBendOn = c.pitchBendOn;
        options.volumeOn = c.volumeOn;
        const std::vector<FrameRecord> records = {Voiced(64, 100, 3, 0x44, 0, 33)};
        const Bytes file = Build(records, options);
        // Every status byte carries the channel in its low four bits.
        const std::uint8_t n = static_cast<std::uint8_t>(c.channel);
        const std::size_t program = 38 + DefaultText().size();
        EXPECT_EQ(Bytes(file.begin() + program, file.begin() + program + 3),
                  (Bytes{0x00, std::uint8_t(0xC0 | n), std::uint8_t(c.program)}));
        // The leading gap covers zero frames; the note-off of 64 with delta 0 and the end of track
        // close the file.
        Bytes expected = {std::uint8_t(0x80 | n), 0, 0, 0x80, 0};
        expected.insert(expected.end(), c.frame.begin(), c.frame.end());
        expected.insert(expected.end(), {std::uint8_t(0x80 | n), 64, 0, 0, 0xFF, 0x2F, 0x00});
        EXPECT_EQ(FrameEvents(file), expected) << "channel " << c.channel;
        const auto events = TrackEvents(SaveAndRead(records, options), 1);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], "0 program_change " + std::to_string(c.channel) + " " +
                                 std::to_string(c.program));
    }
}

// Silences of every length class end the file with one gap event; the longest are cut into
// chunks of 1 048 575 frames, each of which runs 128 ticks long.
TEST_F(MidiFileBuilderFiles, LongSilencesAreCutIntoChunks) {
    // The gap's tick count is written as a variable-length quantity of at most four bytes, 7 bits
    // per byte. The largest, 0xFF 0xFF 0xFF 0x00, is 268435328 ticks: 1048575 frames of 256 plus
    // 128. A chunk is only cut when the rest would not fit, so 2097150 frames take one chunk and
    // 1048575 frames after it.
    struct Case {
        int frames;
        int chunks;
        Bytes delta;
    };
    const Case cases[] = {
        {1, 0, {0x82, 0x00}},
        {63, 0, {0xFE, 0x00}},
        {64, 0, {0x81, 0x80, 0x00}},
        {8192, 0, {0x81, 0x80, 0x80, 0x00}},
        {1048575, 0, {0xFF, 0xFF, 0xFE, 0x00}},
        {1048576, 1, {0x82, 0x00}},
        {2097150, 1, {0xFF, 0xFF, 0xFE, 0x00}},
        {2097151, 2, {0x82, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes expected;
        for (int k = 0; k < c.chunks; ++k) {
            // Each chunk is its own note-off of note 0 with the largest delta.
            expected.insert(expected.end(), {0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00});
        }
        expected.insert(expected.end(), {0x80, 0x00, 0x00});
        expected.insert(expected.end(), c.delta.begin(), c.delta.end());
        expected.insert(expected.end(), {0xFF, 0x2F, 0x00});
        EXPECT_EQ(FrameEvents(Build({}, {}, c.frames)), expected) << c.frames << " frames";

        const auto events = TrackEvents(SaveAndRead({}, {}, c.frames), 1);
        ASSERT_FALSE(events.empty());
        // Each frame adds 256 ticks and each chunk adds its extra 128.
        const long long ticks = 256LL * c.frames + 128LL * c.chunks;
        EXPECT_EQ(events.back(), std::to_string(ticks) + " end_of_track") << c.frames;
    }
}

// With silence + 1 frames and the record at frame 1048576, the note comes after one chunk and one
// frame's gap.
TEST_F(MidiFileBuilderFiles, NoteAfterTheLongestSilence) {
    const int silence = 1048576;
    const auto events =
        TrackEvents(SaveAndRead({Voiced(72, 80, 0, 0x40)}, {}, silence + 1, silence), 1);
    // The chunk's extra 128 ticks delay everything after it by half a frame.
    const std::string tick = std::to_string(256LL * 1048576 + 128);
    EXPECT_EQ(events[4], "0 note_off 0 0 0");
    // 268435328 is the chunk's delta: 1048575 frames × 256 + 128.
    EXPECT_EQ(events[5], "268435328 note_off 0 0 0");
    // 256 × 1048576 + 128 = 268435584, which follows the controller and bend at indices 6 and 7.
    EXPECT_EQ(events[8], tick + " note_on 0 72 127");
}

// The text length is a variable-length quantity: one byte up to 127, two from 128.
TEST_F(MidiFileBuilderFiles, CreatorNameSetsTheTextLength) {
    // The creator pads the text to exactly 127 or 128 bytes.
    for (const std::size_t length : {std::size_t{127}, std::size_t{128}}) {
        const std::string creator(length - DefaultText().size(), 'x');
        MidiFileBuilder builder;
        builder.SetCreatorName(creator);
        builder.WriteHeader({});
        FakeEngine engine({Voiced(60, 100, 0, 0x40)});
        builder.WriteEvents(engine);
        const Bytes& file = builder.Bytes();
        if (length == 127) {
            // 127 + 8 = 135, and the length fits one byte.
            EXPECT_EQ(BigEndian32(file, 18), 135u);
            EXPECT_EQ(file[25], 0x7F);
        } else {
            // 128 needs the two-byte length 0x81 0x00, so the track is 128 + 8 + 1 = 137 bytes.
            EXPECT_EQ(BigEndian32(file, 18), 137u);
            EXPECT_EQ(file[25], 0x81);
            EXPECT_EQ(file[26], 0x00);
        }
        // The note track starts after the first chunk's 22 bytes of header and prefix plus its
        // length. Its own length must cover everything to the end of the file.
        const std::size_t secondTrack = 22 + BigEndian32(file, 18);
        EXPECT_EQ(std::string(file.begin() + secondTrack, file.begin() + secondTrack + 4), "MTrk");
        EXPECT_EQ(BigEndian32(file, secondTrack + 4), file.size() - secondTrack - 8);

        const std::string path = m_folder.Folder() + "creator.mid";
        ASSERT_TRUE(builder.Save(path));
        const auto lines = ReadWithMido(path);
        EXPECT_EQ(TrackEvents(lines, 0)[0], "0 track_name " +
                                                std::string(StringText(kStrCreatedBy)) + creator +
                                                StringText(kStrMakerAddress));
        // One voiced frame still ends the note track 256 ticks in.
        EXPECT_EQ(TrackEvents(lines, 1).back(), "256 end_of_track");
    }
}

// A MIDI file with a Korean name saves, and saving empties the builder's buffer.
TEST_F(MidiFileBuilderFiles, SavesUnderAKoreanNameAndEmptiesTheBuffer) {
    const std::string folder = m_folder.Folder();
    // A file name with non-ASCII characters and a space.
    const std::string name = "노래 1.mid";

    FakeEngine engine({Silent(), Voiced(69, 110, 0, 0x40), Silent()});
    MidiFileBuilder builder;
    builder.WriteHeader({});
    builder.WriteEvents(engine);
    // A copy is kept because Save empties the buffer.
    const Bytes built = builder.Bytes();
    ASSERT_TRUE(builder.Save(folder + name));
    EXPECT_TRUE(builder.Bytes().empty());
    EXPECT_EQ(test::ReadBytes(folder + name), built);
    // Index 7 follows the four setup events, the leading gap, and the controller and bend of frame
    // 1.
    EXPECT_EQ(TrackEvents(ReadWithMido(folder + name), 1)[7], "256 note_on 0 69 127");
    // Only the saved file is in the folder.
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{name});

    // A second save replaces the file with the new content.
    builder.WriteHeader({});
    FakeEngine silent({Silent()});
    builder.WriteEvents(silent);
    const Bytes second = builder.Bytes();
    ASSERT_TRUE(builder.Save(folder + name));
    EXPECT_EQ(test::ReadBytes(folder + name), second);
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{name});

    // A name as long as the file system allows (255 bytes) saves as well.
    const std::string longest = std::string(251, 'x') + ".mid";
    builder.WriteHeader({});
    builder.WriteEvents(silent);
    // On failure the message from LastSaveError goes into the test output.
    ASSERT_TRUE(builder.Save(folder + longest)) << builder.LastSaveError().message();
    EXPECT_EQ(test::ReadBytes(folder + longest), second);
}

// A save that cannot complete reports false, empties the buffer and leaves nothing behind.
TEST_F(MidiFileBuilderFiles, FailedSaveLeavesNoFile) {
    // Two paths that cannot be written: one inside a folder that does not exist, and one already
    // taken by a folder.
    const std::string intoMissingFolder = m_folder.Folder() + "missing/song.mid";
    const std::string ontoAFolder = m_folder.Folder() + "taken.mid";
    std::filesystem::create_directory(ontoAFolder);
    for (const std::string& path : {intoMissingFolder, ontoAFolder}) {
        MidiFileBuilder builder;
        builder.WriteHeader({});
        FakeEngine engine({Voiced(60, 100, 0, 0x40)});
        builder.WriteEvents(engine);
        EXPECT_FALSE(builder.Save(path)) << path;
        // LastSaveError holds an error after a failed save.
        EXPECT_TRUE(builder.LastSaveError()) << path;
        EXPECT_TRUE(builder.Bytes().empty());
    }
    // The folder made by the test is the only entry left, and it is still a folder.
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"taken.mid"});
    EXPECT_TRUE(std::filesystem::is_directory(ontoAFolder));
}

}  // namespace
}  // namespace pitchloom
