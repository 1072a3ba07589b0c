#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/unique_fd.h"

namespace pitchloom {

namespace {

// How many fresh temporary names to try before giving up on a crowded folder.
constexpr int kTemporaryNameAttempts = 100;
// How many targets found taken at the last moment to pass over before giving up.
constexpr int kTakenTargetAttempts = 1000;
constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;

PublishHooksForTesting g_hooks;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// A hidden name in folder that no two saves share, of a fixed length, so that any name the folder
// takes can also be replaced.
std::string HiddenName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const auto seed = static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid());
    char name[40];
    std::snprintf(name, sizeof name, ".pitchloom-%08x%04x.tmp", seed, counter++ & 0xFFFFu);
    return folder + name;
}

// Removes a hidden named file unless it was given its final name.
class HiddenPath {
  public:
    HiddenPath() = default;
    ~HiddenPath() { Remove(); }
    HiddenPath(const HiddenPath&) = delete;
    HiddenPath& operator=(const HiddenPath&) = delete;

    void Set(std::string path) { m_path = std::move(path); }
    const std::string& Get() const { return m_path; }
    bool IsSet() const { return !m_path.empty(); }
    void Remove() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
        m_path.clear();
    }
    void Release() { m_path.clear(); }

  private:
    std::string m_path;
};

// The new content before it has its name: an unnamed file, or a hidden named one.
struct StagedFile {
    UniqueFd fd;
    HiddenPath hidden;
};

bool IsUnnamedFileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Creates a new hidden file in folder with a fresh name; false with errno on failure.
bool CreateHidden(const std::string& folder, StagedFile& staged) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string candidate = HiddenName(folder);
        UniqueFd fd(
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
        if (fd.IsOpen()) {
            staged.fd = std::move(fd);
            staged.hidden.Set(std::move(candidate));
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

bool CreateStaged(const std::string& folder, StagedFile& staged) {
    if (!g_hooks.namedTemporaries) {
        staged.fd =
            UniqueFd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
        if (staged.fd.IsOpen()) return true;
        if (!IsUnnamedFileUnsupported(errno)) return false;
    }
    return CreateHidden(folder, staged);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// The replaced file's permission bits pass to its successor, and its owner where the process may
// set it; without the owner, set-user and set-group bits are not passed on to a file of ours.
void KeepModeOf(const std::string& path, int fd) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    const bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    const mode_t mode = old.st_mode & kPermissionBits & (ownerKept ? kPermissionBits : ~kSetIdBits);
    ::fchmod(fd, mode);
}

// Gives the unnamed file of fd the name path, never replacing a file there (EEXIST).
bool LinkUnnamed(int fd, const std::string& path) {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, procPath, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    // Without /proc, linking by descriptor needs a privilege the process may lack.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

bool IsLinkUnsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Gives the staged file the name path without replacing a file there (EEXIST).
bool LinkNew(StagedFile& staged, const std::string& path) {
    if (!staged.hidden.IsSet()) return LinkUnnamed(staged.fd.Get(), path);
    if (::link(staged.hidden.Get().c_str(), path.c_str()) == 0) {
        staged.hidden.Remove();
        return true;
    }
    if (!IsLinkUnsupported(errno)) return false;
    if (::renameat2(AT_FDCWD, staged.hidden.Get().c_str(), AT_FDCWD, path.c_str(),
                    RENAME_NOREPLACE) != 0) {
        return false;
    }
    staged.hidden.Release();
    return true;
}

// Puts the staged file at path, replacing a file there.
bool LinkReplacing(StagedFile& staged, const std::string& path) {
    if (!staged.hidden.IsSet()) {
        const std::string folder = FolderOf(path);
        int attempt = 0;
        while (true) {
            std::string candidate = HiddenName(folder);
            if (LinkUnnamed(staged.fd.Get(), candidate)) {
                staged.hidden.Set(std::move(candidate));
                break;
            }
            if (errno != EEXIST || ++attempt == kTemporaryNameAttempts) return false;
        }
    }
    if (::rename(staged.hidden.Get().c_str(), path.c_str()) != 0) return false;
    staged.hidden.Release();
    return true;
}

}  // namespace

void SetPublishHooksForTesting(const PublishHooksForTesting& hooks) { g_hooks = hooks; }

bool PublishFile(std::span<const std::uint8_t> bytes, const FileTargetChooser& choose,
                 std::string* published, std::error_code* error) {
    FileTarget target = choose();
    StagedFile staged;
    bool ok = CreateStaged(FolderOf(target.path), staged) && WriteAll(staged.fd.Get(), bytes) &&
              ::fsync(staged.fd.Get()) == 0;
    if (ok && g_hooks.beforeLinking != nullptr) g_hooks.beforeLinking();
    for (int attempt = 0; ok; ++attempt) {
        if (target.replace) KeepModeOf(target.path, staged.fd.Get());
        if (target.replace ? LinkReplacing(staged, target.path) : LinkNew(staged, target.path)) {
            break;
        }
        // A name taken since it was chosen: the chooser offers the next one.
        ok = !target.replace && errno == EEXIST && attempt + 1 < kTakenTargetAttempts;
        if (ok) target = choose();
    }
    // fsync has reported any failure to store the bytes, so the close that follows is not
    // examined: the file already has its name.
    if (!ok) {
        if (error != nullptr) *error = std::error_code(errno, std::generic_category());
        return false;
    }
    if (published != nullptr) *published = target.path;
    if (error != nullptr) error->clear();
    return true;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::error_code* error) {
    return PublishFile(
        bytes,
        [&] {
            return FileTarget{path, true};
        },
        nullptr, error);
}

}  // namespace pitchloom
