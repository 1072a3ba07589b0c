// TempFile: an anonymous temporary file that is deleted when closed, and never left behind after
// a crash (O_TMPFILE in $TMPDIR, or an unlinked file where the file system lacks it).
//
// Reads and writes are buffered; the file remembers whether the last operation was a write so that
// switching between the two is always legal. Not thread safe: one owner, one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace pitchloom {

class TempFile {
public:
    // Creates a new anonymous file; returns null when none can be created.
    static std::unique_ptr<TempFile> Create();

    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Appends or writes at the current position; returns the number of bytes written.
    std::size_t Write(const void* data, std::size_t bytes);
    // Reads from the current position; returns the number of bytes read.
    std::size_t Read(void* data, std::size_t bytes);
    // Moves to an absolute byte offset; false on failure.
    bool Seek(std::int64_t offset);
    bool SeekToEnd();
    bool Rewind() { return Seek(0); }
    std::int64_t Size();

private:
    explicit TempFile(std::FILE* file) : m_file(file) {}
    void PrepareFor(bool write);

    std::FILE* m_file;
    bool m_lastWasWrite = false;
};

}  // namespace pitchloom
