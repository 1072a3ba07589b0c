// Helpers of the MIDI tests: an engine that serves given frame records, a scratch folder, file
// bytes, and the independent MIDI reader.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/frame_record.h"
#include "support/fake_engine.h"
#include "support/process.h"
#include "support/scratch_dir.h"

namespace pitchloom::test {

inline FrameRecord Silent() { return FrameRecord{}; }

// Builds a record in the Sustain phase; every field not set here stays zero.
inline FrameRecord Voiced(std::uint8_t note, std::uint8_t level, std::uint8_t bendLsb,
                          std::uint8_t bendMsb, std::uint8_t onsetMark = 0,
                          std::uint8_t brightness = 0) {
    FrameRecord r{};
    r.phase = static_cast<std::uint8_t>(EnvelopePhase::Sustain);
    r.midiNote = note;
    r.levelByte = level;
    r.bendLsb = bendLsb;
    r.bendMsb = bendMsb;
    r.onsetMark = onsetMark;
    r.brightness = brightness;
    return r;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // If the file cannot be opened, the stream buffer yields end-of-file at once, so the result is
    // empty rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The lines read_midi.py prints for the file at path; a failure of the reader fails the test.
inline std::vector<std::string> ReadWithMido(const std::string& path) {
    // Each word is quoted so that paths with spaces or quotes survive the shell. "2>&1" merges the
    // reader's error text into the lines, so it appears in the failure message below.
    const std::string command = ShellQuoted(PITCHLOOM_PYTHON) + " " +
                                ShellQuoted(PITCHLOOM_MIDI_READER) + " " + ShellQuoted(path) +
                                " 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string line;
    // Splits the output on '\n'. Any text after the last newline is dropped.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // pclose waits for the reader and gives its wait status. A signal or a nonzero exit fails the
    // expectation, but the lines read so far are still returned.
    const int status = ::pclose(pipe);
    std::string output;
    for (const std::string& l : lines) {
        output += l + "\n";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the MIDI reader failed on " << path << ":\n"
        << output;
    return lines;
}

// The reader's event lines of one track ("<tick> <event> ..."), without the track prefix.
inline std::vector<std::string> TrackEvents(const std::vector<std::string>& lines, int track) {
    // The trailing space keeps track 1 from matching lines of track 10 or 12. Example: for track
    // 1, "1 0 note_on 60" yields "0 note_on 60", and "12 0 note_on 60" is skipped.
    const std::string prefix = std::to_string(track) + " ";
    std::vector<std::string> events;
    for (const std::string& line : lines) {
        // rfind from position 0 only tests whether the line starts with the prefix.
        if (line.rfind(prefix, 0) == 0) {
            events.push_back(line.substr(prefix.size()));
        }
    }
    return events;
}

}  // namespace pitchloom::test
