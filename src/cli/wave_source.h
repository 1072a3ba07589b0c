// Where a conversion reads its wave from. A regular file is read where it is. Standard input
// ("-") and special files named as input (a pipe, a device such as /dev/stdin, anything under
// /dev or /proc) are streams: they are copied whole into a private temporary file first, which
// the engine then reads and which is deleted when the source goes, and their MIDI file is never
// put beside them (it needs --output or --output-dir).
#pragma once

#include <memory>
#include <string>

namespace pitchloom::cli {

class WaveSource {
  public:
    // Prepares the input named `name`. On failure the source is not Ready and Problem says why
    // ("No such file or directory", "Is a directory", ...).
    static WaveSource Open(const std::string& name);

    ~WaveSource();
    WaveSource(WaveSource&& other) noexcept;
    WaveSource& operator=(WaveSource&&) = delete;
    WaveSource(const WaveSource&) = delete;

    bool Ready() const { return m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }
    // The path the engine reads.
    const std::string& EnginePath() const { return m_enginePath; }
    // Whether the input is a stream, whose MIDI file must go somewhere named.
    bool IsStream() const { return m_isStream; }
    // The name its output files are named after: the input's own, "stdin" for "-".
    const std::string& OutputStem() const { return m_outputStem; }

    // Whether `name` names a stream rather than a regular file to read in place.
    static bool NamesStream(const std::string& name);

  private:
    WaveSource() = default;
    // Copies everything from `fd` into a new private temporary file.
    void Spool(int fd);

    std::string m_problem;
    std::string m_enginePath;
    std::string m_outputStem;
    int m_spoolFd = -1;
    bool m_isStream = false;
};

}  // namespace pitchloom::cli
