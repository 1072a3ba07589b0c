/*
 * Decides whether an input name is read in place or is a stream. A stream's bytes are copied into
 * an unlinked or unnamed temporary file whose descriptor the source owns, and the engine reads
 * that copy through a /proc/self/fd path. The copy lives as long as the descriptor: the move
 * constructor hands it over and the destructor closes it. Every failure is kept as text in the
 * problem, which Ready tests.
 */
#include "cli/wave_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/cli_options.h"
#include "cli/failure_text.h"
#include "cli/interrupt.h"

namespace pitchloom::cli {

namespace {

constexpr char kStandardInputStem[] = "stdin";
constexpr std::size_t kSpoolChunkBytes = 64 * 1024;
// The folders of device and process files: a name there is never a place for output.
constexpr const char* kSpecialFolders[] = {"/dev/", "/proc/"};

// An empty TMPDIR counts as unset.
std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A new file that only this process can reach: unnamed where the file system allows it, else
// named and removed at once.
int CreatePrivateFile(std::string& problem) {
    const std::string folder = TemporaryFolder();
    // O_TMPFILE makes an unnamed file in the folder. When that open fails, the named fallback
    // below is used instead.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = folder + "/pitchloom-input-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return -1;
    }
    ::unlink(pattern.c_str());
    return fd;
}

bool WriteAll(int fd, const char* data, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t written = ::write(fd, data, bytes);
        // A write interrupted by a signal is retried, unless an interrupt was requested, in which
        // case it fails like any other.
        if (written < 0 && errno == EINTR && !InterruptHandler::Requested()) continue;
        // Zero bytes written counts as failure, so the loop cannot spin forever.
        if (written <= 0) return false;
        data += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool WaveSource::NamesStream(const std::string& name) {
    if (name == kStandardStream) return true;
    // The name is made absolute and normalized first. For example, from "/" the name "dev/null"
    // becomes "/dev/null" and is caught by the prefix test.
    const std::string absolute = std::filesystem::absolute(name).lexically_normal().string();
    for (const char* folder : kSpecialFolders) {
        if (absolute.rfind(folder, 0) == 0) return true;
    }
    struct stat info {};
    // Anything that exists but is neither a regular file nor a folder, such as a pipe, is a
    // stream. A name that cannot be stat'ed is treated as a file, so ReadProblem reports it.
    return ::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

WaveSource WaveSource::Open(const std::string& name) {
    WaveSource source;
    if (!NamesStream(name)) {
        source.m_enginePath = name;
        // A file keeps its extension in the stem ("song.wav"), whereas a stream below uses the
        // stem without one.
        source.m_outputStem = std::filesystem::path(name).filename().string();
        source.m_problem = ReadProblem(name);
        return source;
    }
    source.m_isStream = true;
    if (name == kStandardStream) {
        source.m_outputStem = kStandardInputStem;
        source.Spool(STDIN_FILENO);
        return source;
    }
    source.m_outputStem = std::filesystem::path(name).stem().string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        source.m_problem = std::strerror(errno);
        return source;
    }
    struct stat info {};
    // A folder can reach this point under /dev or /proc. It is reported as "Is a directory"
    // instead of being read.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        source.m_problem = std::strerror(EISDIR);
    } else {
        source.Spool(fd);
    }
    ::close(fd);
    return source;
}

void WaveSource::Spool(int fd) {
    m_spoolFd = CreatePrivateFile(m_problem);
    if (m_spoolFd < 0) return;
    // The engine path is set before copying, even if the copy then fails. Ready, not this path,
    // tells whether the source is usable.
    m_enginePath = "/proc/self/fd/" + std::to_string(m_spoolFd);
    char buffer[kSpoolChunkBytes];
    for (;;) {
        if (InterruptHandler::Requested()) {
            m_problem = std::strerror(EINTR);
            return;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // End of input finishes the copy and leaves the problem empty.
        if (got == 0) return;
        if (got < 0) {
            if (errno == EINTR) continue;
            m_problem = std::strerror(errno);
            return;
        }
        if (!WriteAll(m_spoolFd, buffer, static_cast<std::size_t>(got))) {
            m_problem = std::string("cannot keep a copy: ") + std::strerror(errno);
            return;
        }
    }
}

WaveSource::WaveSource(WaveSource&& other) noexcept
    : m_problem(std::move(other.m_problem)),
      m_enginePath(std::move(other.m_enginePath)),
      m_outputStem(std::move(other.m_outputStem)),
      m_spoolFd(other.m_spoolFd),
      m_isStream(other.m_isStream) {
    // The moved-from source gives up the descriptor, so its destructor does not close the one now
    // owned here.
    other.m_spoolFd = -1;
}

WaveSource::~WaveSource() {
    if (m_spoolFd >= 0) ::close(m_spoolFd);
}

}  // namespace pitchloom::cli
