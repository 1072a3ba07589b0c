// Fuzz target: the instrument patch on arbitrary files.
//
// The first byte is the program to set (0-255, so out-of-range programs are tried too), the rest
// is the file. The result is checked against an expectation worked out here independently: the
// patch succeeds exactly when the first "MTrk" that follows a zero byte (or opens the file) is
// followed by a length, delta 0 and a program change Cn pp, and then only pp changes, to the new
// program. Anything else leaves every byte as it was.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "midi/midi_instrument_change.h"

namespace {

constexpr std::string_view kTag = "MTrk";

// The offset of the program byte the patch may write, or npos when the file has no such byte.
std::size_t ExpectedProgramOffset(std::string_view file) {
    std::size_t tag = file.find(kTag);
    while (tag != std::string_view::npos && tag > 0 && file[tag - 1] != '\0') {
        tag = file.find(kTag, tag + 1);
    }
    if (tag == std::string_view::npos) return std::string_view::npos;
    const std::size_t delta = tag + kTag.size() + 4;
    if (delta + 3 > file.size()) return std::string_view::npos;
    const auto status = static_cast<unsigned char>(file[delta + 1]);
    const auto program = static_cast<unsigned char>(file[delta + 2]);
    if (file[delta] != '\0' || (status & 0xF0) != 0xC0 || program > 0x7F) {
        return std::string_view::npos;
    }
    return delta + 2;
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int program = data[0];
    const std::string before(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int fd = ::memfd_create("midi", MFD_CLOEXEC);
    if (fd < 0 ||
        ::write(fd, before.data(), before.size()) != static_cast<ssize_t>(before.size())) {
        std::abort();
    }
    const pitchloom::InstrumentChangeResult result =
        pitchloom::ChangeMidiInstrument("/proc/self/fd/" + std::to_string(fd), program);
    const std::string after = ReadAll(fd);
    ::close(fd);

    std::string expected = before;
    const std::size_t offset = ExpectedProgramOffset(before);
    const bool patchable = offset != std::string_view::npos && program <= 0x7F;
    if (patchable) expected[offset] = static_cast<char>(program);
    if (result.Succeeded() != patchable || after != expected) std::abort();
    return 0;
}
