// RiffReader: finds chunks of a RIFF file: a RIFF form by its form type among the top-level
// chunks, then sub-chunks by identifier, searching forward from the current position inside the
// form, so that chunks are found in file order and unknown chunks between them are skipped. Every
// chunk size is checked against the file's real length, so a lying size can never move a read
// outside the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pitchloom {

// Little-endian numbers as RIFF files store them.
inline std::uint16_t ReadLe16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t ReadLe32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

struct RiffChunk {
    std::uint64_t dataOffset = 0;  // first byte of the chunk's data
    std::uint32_t size = 0;        // the chunk's declared data size
    std::uint64_t End() const { return dataOffset + size + (size & 1u); }  // padded to even
};

class RiffReader {
  public:
    RiffReader() = default;
    ~RiffReader();
    RiffReader(const RiffReader&) = delete;
    RiffReader& operator=(const RiffReader&) = delete;

    // Opens a regular file for reading; false when it cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    std::uint64_t FileLength() const { return m_length; }

    // Finds the first top-level "RIFF" chunk whose form type is `formType`, searching from the
    // start of the file; on success the position is just after the form type.
    bool DescendRiff(const char formType[4], RiffChunk* riff);
    // Finds the first chunk with identifier `id` from the current position up to the end of
    // `parent`; on success the position is at the chunk's first data byte.
    bool DescendChunk(const char id[4], const RiffChunk& parent, RiffChunk* chunk);
    // Moves past the chunk's data, rounded up to an even length; false if that is outside the file.
    bool Ascend(const RiffChunk& chunk);

    // Reads up to `bytes` from the current position; returns the number of bytes read.
    std::size_t Read(void* data, std::size_t bytes);
    std::uint64_t Position() const { return m_position; }
    // Moves to a byte offset within the file (as it was when opened); false outside it.
    bool SeekTo(std::uint64_t offset);

  private:
    bool ReadHeaderAt(std::uint64_t offset, char id[4], std::uint32_t* size);

    // Wave data is read a block at a time from start to end: with a buffer of its own, which
    // outlives the stream, a system call brings 64 KiB instead of stdio's 4 KiB.
    static constexpr std::size_t kStreamBufferBytes = 64 * 1024;
    std::array<char, kStreamBufferBytes> m_buffer;
    std::FILE* m_file = nullptr;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
};

}  // namespace pitchloom
