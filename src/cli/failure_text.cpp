/*
 * Builds the problem text printed after "FILE: " for a failed job. It starts with the string-table
 * text for the settlement's status. It then adds in brackets the first detail that applies: the
 * save error with the MIDI path, the wave format found and the one needed, the system's reason the
 * wave cannot be read, or the engine's cause.
 */
#include "cli/failure_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/wave_input.h"
#include "job/string_table.h"

namespace pitchloom::cli {

namespace {

constexpr char kNotRegularFile[] = "not a regular file";

// An empty detail gives the bare text, never "text ()".
std::string WithDetail(const char* text, const std::string& detail) {
    return detail.empty() ? std::string(text) : std::string(text) + " (" + detail + ")";
}

}  // namespace

std::string FormatDescription(int sampleRate, int channels, int bitsPerSample) {
    // The channel word follows the count: (44100, 1, 16) gives "44100 Hz, 1 channel, 16-bit".
    return std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
           (channels == 1 ? " channel, " : " channels, ") + std::to_string(bitsPerSample) + "-bit";
}

std::string ReadProblem(const std::string& path) {
    // Opened without waiting, so that a pipe with no writer cannot hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    const int statted = ::fstat(fd, &info);
    // errno is saved before close, which could overwrite it.
    const int statError = errno;
    ::close(fd);
    if (statted != 0) return std::strerror(statError);
    // A directory opens read-only without error, so it is caught from fstat's mode instead.
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode)) return kNotRegularFile;
    return {};
}

std::string FailureText(IConversionEngine& engine, const std::string& wavePath,
                        const JobSettlement& settled, const std::error_code& cause) {
    const char* text = StringText(settled.statusText);
    // A save error takes precedence over every other detail, even when the status text is one of
    // those checked below.
    if (settled.saveError) {
        return WithDetail(text, settled.MidiPath() + ": " + settled.saveError.message());
    }
    if (settled.statusText == kStrUnsupportedWaveFormat) {
        return WithDetail(text, FormatDescription(engine.GetSampleRate(), engine.GetChannels(),
                                                  engine.GetBitsPerSample()) +
                                    "; needs " +
                                    FormatDescription(kSupportedSampleRate, kSupportedChannels,
                                                      kSupportedBitsPerSample));
    }
    // The file is examined again when the text is built. When nothing is found to stand in the
    // way, the detail is empty and the bare text is returned.
    if (settled.statusText == kStrCannotRead) return WithDetail(text, ReadProblem(wavePath));
    if (cause) return WithDetail(text, cause.message());  // "No space left on device"
    return text;
}

}  // namespace pitchloom::cli
