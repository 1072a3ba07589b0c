#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace pitchloom {

namespace {

// How many fresh temporary names to try before giving up on a crowded folder.
constexpr int kTemporaryNameAttempts = 100;

class UniqueFd {
  public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    // Closes now and reports the result, since a failed close can mean lost data.
    bool Close() {
        if (m_fd < 0) {
            return true;
        }
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int m_fd;
};

// Removes the temporary file unless it was renamed into place.
class TemporaryPath {
  public:
    ~TemporaryPath() {
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }
    void Set(std::string path) { m_path = std::move(path); }
    const std::string& Get() const { return m_path; }
    void Release() { m_path.clear(); }

  private:
    std::string m_path;
};

std::error_code LastError() { return {errno, std::generic_category()}; }

// Creates a new hidden file in path's folder with a random name; -1 with errno on failure. The
// name's length does not depend on path's, so any name the folder takes can be replaced.
int CreateTemporaryBeside(const std::string& path, TemporaryPath& temporary) {
    static std::atomic<unsigned> counter{0};
    // Unpredictable enough to avoid collisions; O_EXCL makes a collision harmless anyway.
    const auto seed = static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid());
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, ".pitchloom-%08x%04x.tmp", seed, counter++ & 0xFFFFu);
        std::string candidate = folder + name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary.Set(std::move(candidate));
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::error_code* error) {
    TemporaryPath temporary;
    UniqueFd fd(CreateTemporaryBeside(path, temporary));
    const bool ok = fd.Get() >= 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 &&
                    fd.Close() && ::rename(temporary.Get().c_str(), path.c_str()) == 0;
    if (!ok) {
        if (error != nullptr) {
            *error = LastError();
        }
        return false;
    }
    temporary.Release();
    if (error != nullptr) {
        error->clear();
    }
    return true;
}

}  // namespace pitchloom
