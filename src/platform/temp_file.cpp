#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace pitchloom {

namespace {

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return (dir && *dir) ? dir : "/tmp";
}

// An unnamed file in the temporary folder: O_TMPFILE where the file system supports it, otherwise
// a uniquely named file that is unlinked at once.
int OpenAnonymousFile() {
    const std::string dir = TempDirectory();
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) return fd;
#endif
    std::string pattern = dir + "/pitchloom-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

// What writes to temporary files may still store, process-wide; negative: no limit (test hook).
std::atomic<std::int64_t> g_writeBudget{-1};

// The bytes the next write may store under the test budget; 0 means the disk is "full".
std::size_t AllowedByBudget(std::size_t bytes) {
    const std::int64_t budget = g_writeBudget.load();
    return budget < 0 ? bytes : std::min<std::size_t>(bytes, static_cast<std::size_t>(budget));
}

// Positioned transfers that carry on after interruptions and partial transfers; they return the
// bytes moved, fewer only at the end of the file (reads) or on an error, whose errno goes to
// `error` (left as it was otherwise).
std::size_t WriteFully(int fd, const char* data, std::size_t bytes, std::int64_t offset,
                       int& error) {
    std::size_t done = 0;
    while (done < bytes) {
        const std::size_t allowed = AllowedByBudget(bytes - done);
        ssize_t n = -1;
        if (allowed == 0) {
            errno = ENOSPC;
        } else {
            n = ::pwrite(fd, data + done, allowed, offset + done);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        if (g_writeBudget.load() >= 0) g_writeBudget -= n;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t ReadFully(int fd, char* data, std::size_t bytes, std::int64_t offset, int& error) {
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(fd, data + done, bytes - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

std::unique_ptr<TempFile> TempFile::Create() {
    const int fd = OpenAnonymousFile();
    if (fd < 0) return nullptr;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferBytes]);
    std::unique_ptr<TempFile> file;
    if (buffer) file.reset(new (std::nothrow) TempFile(fd, std::move(buffer)));
    if (!file) ::close(fd);
    return file;
}

TempFile::~TempFile() { ::close(m_fd); }

bool TempFile::Flush() {
    if (m_use != BufferUse::PendingWrite) return true;
    const std::size_t written =
        WriteFully(m_fd, m_buffer.get(), m_bufferLength, m_bufferOffset, m_errno);
    const bool complete = written == m_bufferLength;
    m_use = BufferUse::None;
    m_bufferLength = 0;
    if (!complete) {
        // The bytes counted as written but lost are no longer part of the file.
        struct stat st {};
        m_size = ::fstat(m_fd, &st) == 0 ? st.st_size : 0;
    }
    return complete;
}

bool TempFile::DropBuffer() {
    const bool flushed = Flush();
    m_use = BufferUse::None;
    m_bufferLength = 0;
    return flushed;
}

std::size_t TempFile::Write(const void* data, std::size_t bytes) {
    const char* source = static_cast<const char*>(data);
    if (m_use == BufferUse::CachedRead) DropBuffer();
    // Pending bytes are gathered only while the writes follow each other.
    const bool contiguous =
        m_use == BufferUse::PendingWrite &&
        m_bufferOffset + static_cast<std::int64_t>(m_bufferLength) == m_position;
    if (m_use == BufferUse::PendingWrite &&
        (!contiguous || m_bufferLength + bytes > kBufferBytes) && !Flush()) {
        return 0;
    }
    std::size_t written = bytes;
    if (bytes >= kBufferBytes) {
        written = WriteFully(m_fd, source, bytes, m_position, m_errno);
    } else if (bytes > 0) {
        if (m_use == BufferUse::None) {
            m_use = BufferUse::PendingWrite;
            m_bufferOffset = m_position;
        }
        std::memcpy(m_buffer.get() + m_bufferLength, source, bytes);
        m_bufferLength += bytes;
    }
    m_position += static_cast<std::int64_t>(written);
    m_size = std::max(m_size, m_position);
    return written;
}

std::size_t TempFile::Read(void* data, std::size_t bytes) {
    char* target = static_cast<char*>(data);
    if (m_use == BufferUse::PendingWrite && !DropBuffer()) return 0;
    std::size_t done = 0;
    while (done < bytes) {
        const std::int64_t cachedEnd = m_bufferOffset + static_cast<std::int64_t>(m_bufferLength);
        if (m_use == BufferUse::CachedRead && m_position >= m_bufferOffset &&
            m_position < cachedEnd) {
            const std::size_t n =
                std::min(bytes - done, static_cast<std::size_t>(cachedEnd - m_position));
            std::memcpy(target + done, m_buffer.get() + (m_position - m_bufferOffset), n);
            done += n;
            m_position += static_cast<std::int64_t>(n);
            continue;
        }
        if (bytes - done >= kBufferBytes) {  // large reads go straight to the caller
            const std::size_t n = ReadFully(m_fd, target + done, bytes - done, m_position, m_errno);
            done += n;
            m_position += static_cast<std::int64_t>(n);
            break;
        }
        m_use = BufferUse::CachedRead;
        m_bufferOffset = m_position;
        m_bufferLength = ReadFully(m_fd, m_buffer.get(), kBufferBytes, m_position, m_errno);
        if (m_bufferLength == 0) break;  // end of the file
    }
    return done;
}

bool TempFile::Seek(std::int64_t offset) {
    if (offset < 0) return false;
    m_position = offset;
    return true;
}

bool TempFile::SeekToEnd() {
    m_position = m_size;
    return true;
}

std::int64_t TempFile::Size() { return m_size; }

std::error_code TempFile::Error() const { return {m_errno, std::generic_category()}; }

void SetTempFileWriteBudgetForTesting(std::int64_t bytes) { g_writeBudget.store(bytes); }

}  // namespace pitchloom
