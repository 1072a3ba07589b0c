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

#include "engine/conversion_engine.h"
#include "engine/frame_record.h"

namespace pitchloom::test {

// Serves `records` from frame `first` on and silent records elsewhere, for frameCount frames.
class FakeEngine final : public IConversionEngine {
  public:
    // Records then start at frame 0, and there are exactly as many frames as records.
    explicit FakeEngine(std::vector<FrameRecord> records)
        : FakeEngine(records, static_cast<int>(records.size())) {}
    // With 3 records, frameCount 10 and first 4, frames 4 to 6 are the records, frames 0 to 3 and
    // 7 to 9 are silent, and frame 10 gives nullptr.
    FakeEngine(std::vector<FrameRecord> records, int frameCount, int first = 0)
        : m_records(std::move(records)), m_frameCount(frameCount), m_first(first) {}

    // The control calls do nothing and report 0, so code under test can drive the engine without a
    // real conversion.
    int Start(const std::string&, int, int, int, int, EngineCallback) override { return 0; }
    int Stop() override { return 0; }
    int Resume() override { return 0; }
    int Pause() override { return 0; }
    int GetState() override { return 0; }
    int IsPaused() override { return 0; }
    const FrameRecord* GetFrameRecord(int index) override {
        if (index < 0 || index >= m_frameCount) {
            return nullptr;
        }
        const int k = index - m_first;
        return k >= 0 && k < static_cast<int>(m_records.size()) ? &m_records[k] : &m_silent;
    }
    SpectrumAnalyzer* GetAnalyzer() override { return nullptr; }
    int GetSampleRate() override { return 44100; }
    int GetBitsPerSample() override { return 16; }
    int GetChannels() override { return 1; }
    // 1024 bytes per frame, so three frames report 3072.
    int GetDataBytes() override { return m_frameCount * 1024; }
    int GetFrameCount() override { return m_frameCount; }

  private:
    std::vector<FrameRecord> m_records;
    int m_frameCount;
    int m_first;
    // Value-initialised, so it equals what Silent() returns.
    FrameRecord m_silent{};
};

inline FrameRecord Silent() { return FrameRecord{}; }

// Sets the sustain phase and the given bytes; every other field of the record stays zero.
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

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the name of
        // the folder it created.
        std::string pattern = (std::filesystem::temp_directory_path() / "pitchloom-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            // ADD_FAILURE is not fatal, so m_path is still set below.
            ADD_FAILURE() << "cannot create a scratch folder";
        }
        // The trailing slash lets callers append a file name directly.
        m_path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports failure there instead of throwing, so the destructor
        // does not throw.
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return m_path; }
    // directory_iterator gives no set order, so callers should not rely on the order of the names.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::string m_path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // An existing file is truncated before the bytes are written.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Each quote becomes '\'' (close, escaped quote, reopen), so for example it's becomes
        // 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The lines read_midi.py prints for the file at path; a failure of the reader fails the test.
inline std::vector<std::string> ReadWithMido(const std::string& path) {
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
    // Lines are split on '\n' only, and a final line with no newline is not added.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    const int status = ::pclose(pipe);
    std::string output;
    for (const std::string& l : lines) {
        output += l + "\n";
    }
    // pclose gives a wait status, so the exit code is checked with WIFEXITED and WEXITSTATUS.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the MIDI reader failed on " << path << ":\n"
        << output;
    return lines;
}

// The reader's event lines of one track ("<tick> <event> ..."), without the track prefix.
inline std::vector<std::string> TrackEvents(const std::vector<std::string>& lines, int track) {
    // The trailing space keeps track 1 from matching lines of track 10 or higher.
    const std::string prefix = std::to_string(track) + " ";
    std::vector<std::string> events;
    for (const std::string& line : lines) {
        // rfind with position 0 only matches at the start, which makes it a starts-with test.
        if (line.rfind(prefix, 0) == 0) {
            events.push_back(line.substr(prefix.size()));
        }
    }
    return events;
}

}  // namespace pitchloom::test
