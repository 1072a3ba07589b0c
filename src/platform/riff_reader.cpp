/*
 * Reads chunk headers of a RIFF file through a buffered stdio stream opened on a regular file.
 * Open takes the file's length from fstat, and every seek and header read is checked against it,
 * so an offset past the end fails instead of reading. DescendRiff walks top-level chunks from
 * offset 0. DescendChunk walks sibling chunks from the current position, so the caller must first
 * place the position with DescendRiff, Ascend or SeekTo. Each step moves to the next header
 * through RiffChunk::End, which rounds odd sizes up to even.
 */
#include "platform/riff_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/regular_file.h"

namespace pitchloom {

namespace {

constexpr std::uint64_t kChunkHeaderBytes = 8;  // identifier + size
constexpr std::uint64_t kFormTypeBytes = 4;

}  // namespace

RiffReader::~RiffReader() { Close(); }

bool RiffReader::Open(const std::string& path) {
    Close();
    std::string problem;
    UniqueFd fd = OpenRegularFile(path, O_RDONLY, problem);
    struct stat st {};
    // If fdopen fails, fd still owns the descriptor and closes it on return.
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0 || !(m_file = ::fdopen(fd.Get(), "rb"))) {
        return false;
    }
    fd.Release();  // the stream owns it now
    std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    m_length = static_cast<std::uint64_t>(st.st_size);
    m_position = 0;
    return true;
}

void RiffReader::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_length = 0;
    m_position = 0;
}

bool RiffReader::SeekTo(std::uint64_t offset) {
    if (!m_file || offset > m_length) return false;
    if (::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    m_position = offset;
    return true;
}

bool RiffReader::ReadHeaderAt(std::uint64_t offset, char id[4], std::uint32_t* size) {
    unsigned char header[kChunkHeaderBytes];
    // The whole 8-byte header must lie inside the file: in an 18-byte file a header at offset 10
    // passes (10 + 8 = 18), one at 11 fails.
    if (offset + kChunkHeaderBytes > m_length || !SeekTo(offset)) return false;
    if (Read(header, sizeof header) != sizeof header) return false;
    std::memcpy(id, header, 4);
    *size = ReadLe32(header + 4);
    return true;
}

bool RiffReader::DescendRiff(const char formType[4], RiffChunk* riff) {
    char id[4];
    std::uint32_t size = 0;
    for (std::uint64_t offset = 0; ReadHeaderAt(offset, id, &size);) {
        const RiffChunk chunk{offset + kChunkHeaderBytes, size};
        char form[kFormTypeBytes];
        if (std::memcmp(id, "RIFF", 4) == 0 && size >= kFormTypeBytes &&
            Read(form, sizeof form) == sizeof form && std::memcmp(form, formType, 4) == 0) {
            *riff = chunk;
            return true;
        }
        // A chunk at offset 0 with size 5 has its data at 8 and ends at 8 + 5 + 1 = 14, where the
        // next header is tried.
        offset = chunk.End();
    }
    return false;
}

bool RiffReader::DescendChunk(const char wanted[4], const RiffChunk& parent, RiffChunk* chunk) {
    // Clamped so that a parent whose declared size runs past the file cannot stretch the search
    // beyond it.
    const std::uint64_t end = std::min(parent.End(), m_length);
    char id[4];
    std::uint32_t size = 0;
    for (std::uint64_t offset = m_position; offset + kChunkHeaderBytes <= end;) {
        if (!ReadHeaderAt(offset, id, &size)) return false;
        const RiffChunk found{offset + kChunkHeaderBytes, size};
        if (std::memcmp(id, wanted, 4) == 0) {
            *chunk = found;
            return true;
        }
        offset = found.End();
    }
    return false;
}

bool RiffReader::Ascend(const RiffChunk& chunk) { return SeekTo(chunk.End()); }

std::size_t RiffReader::Read(void* data, std::size_t bytes) {
    if (!m_file) return 0;
    const std::size_t got = std::fread(data, 1, bytes, m_file);
    m_position += got;
    return got;
}

}  // namespace pitchloom
