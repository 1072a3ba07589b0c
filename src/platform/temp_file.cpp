#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace

std::unique_ptr<TempFile> TempFile::Create() {
    const int fd = OpenAnonymousFile();
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TempFile>(new TempFile(file));
}

TempFile::~TempFile() { std::fclose(m_file); }

// C streams require a positioning call between a write and a following read (and vice versa).
void TempFile::PrepareFor(bool write) {
    if (write != m_lastWasWrite) std::fseek(m_file, 0, SEEK_CUR);
    m_lastWasWrite = write;
}

std::size_t TempFile::Write(const void* data, std::size_t bytes) {
    PrepareFor(true);
    return std::fwrite(data, 1, bytes, m_file);
}

std::size_t TempFile::Read(void* data, std::size_t bytes) {
    PrepareFor(false);
    return std::fread(data, 1, bytes, m_file);
}

bool TempFile::Seek(std::int64_t offset) {
    if (offset < 0) return false;
    m_lastWasWrite = false;
    return ::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool TempFile::SeekToEnd() {
    m_lastWasWrite = false;
    return ::fseeko(m_file, 0, SEEK_END) == 0;
}

std::int64_t TempFile::Size() {
    std::fflush(m_file);
    struct stat st{};
    if (::fstat(::fileno(m_file), &st) != 0) return -1;
    return st.st_size;
}

}  // namespace pitchloom
