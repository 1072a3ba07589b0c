// TempFile: an anonymous temporary file that is deleted when closed, and never left behind after
// a crash (O_TMPFILE in $TMPDIR, or an unlinked file where the file system lacks it).
//
// Reads and writes go through one 64 KiB buffer over positioned reads and writes (pread/pwrite),
// so that seeking costs nothing: appends after a seek to the end are gathered into large writes,
// and small reads near each other are served from the buffered part of the file. A gathered write
// reaches the file only when the buffer is flushed: a caller that must know that its data is
// stored (a full file system, a small RAM-backed /tmp) calls Flush() and looks at its result; a
// read that cannot first flush the pending bytes reads nothing. Not thread safe: one owner, one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

namespace pitchloom {

class TempFile {
  public:
    // Creates a new anonymous file; returns null when none can be created.
    static std::unique_ptr<TempFile> Create();

    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Appends or writes at the current position; returns the number of bytes taken, fewer when a
    // flush of earlier pending bytes or a large direct write fails.
    std::size_t Write(const void* data, std::size_t bytes);
    // Writes the pending bytes out; false when not all of them could be written (they are lost,
    // and Size() shrinks to what the file holds).
    bool Flush();
    // Reads from the current position; returns the number of bytes read.
    std::size_t Read(void* data, std::size_t bytes);
    // Moves to an absolute byte offset; false on failure.
    bool Seek(std::int64_t offset);
    bool SeekToEnd();
    bool Rewind() { return Seek(0); }
    std::int64_t Size();
    // The system's reason for the last transfer that failed (a full disk, an I/O error); empty
    // while every write and read has worked.
    std::error_code Error() const;

  private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    enum class BufferUse { None, PendingWrite, CachedRead };

    TempFile(int fd, std::unique_ptr<char[]> buffer) : m_fd(fd), m_buffer(std::move(buffer)) {}
    // Forgets the buffer's content after flushing pending writes; false when that flush failed.
    bool DropBuffer();

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    BufferUse m_use = BufferUse::None;
    std::int64_t m_bufferOffset = 0;  // file offset of m_buffer[0]
    std::size_t m_bufferLength = 0;   // valid bytes in the buffer
    std::int64_t m_position = 0;
    std::int64_t m_size = 0;  // including pending writes
    int m_errno = 0;          // of the last failed transfer
};

// Test hook: from now on, writes to temporary files store at most `bytes` more bytes in all, then
// fail as on a full disk (ENOSPC), with a short write at the limit. Negative: no limit again.
void SetTempFileWriteBudgetForTesting(std::int64_t bytes);

}  // namespace pitchloom
