#include "midi/midi_instrument_change.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "job/string_table.h"
#include "platform/regular_file.h"

namespace pitchloom {

namespace {

// A zero byte and the track tag: the end of the track before, then the note track.
constexpr unsigned char kTrackTagAfterZero[] = {0x00, 'M', 'T', 'r', 'k'};
constexpr int kTagLength = sizeof kTrackTagAfterZero;
// From the end of the tag: the 4-byte track length, the delta time 00 and the status byte Cn,
// then the program byte.
constexpr long kDeltaAfterTag = 4;
constexpr long kProgramAfterTag = 6;
constexpr int kProgramChangeStatus = 0xC0;
constexpr int kHighestProgram = 127;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The offset just after the first "MTrk" preceded by a zero byte (a tag at the start of the file
// counts as preceded by one), or -1 when the file ends first.
long FindNoteTrackTag(std::FILE* file) {
    int matched = 1;  // as if a zero byte came before the file
    long offset = 0;
    for (int c; (c = std::getc(file)) != EOF;) {
        ++offset;
        if (c == kTrackTagAfterZero[matched]) {
            if (++matched == kTagLength) {
                return offset;
            }
        } else {
            matched = c == 0 ? 1 : 0;
        }
    }
    return -1;
}

InstrumentChangeResult Failure(InstrumentChangeError error, const std::string& path,
                               const std::string& reason) {
    return {error, path + ": " + reason};
}

}  // namespace

int InstrumentChangeResult::MessageId() const {
    switch (error) {
        case InstrumentChangeError::None:
            return kStrNone;
        case InstrumentChangeError::OpenFailure:
            return kStrMidiFileOpenFailure;
        case InstrumentChangeError::ReadFailure:
            return kStrMidiFileReadFailure;
        case InstrumentChangeError::WriteFailure:
            return kStrMidiFileWriteFailure;
        case InstrumentChangeError::CloseFailure:
            return kStrMidiFileCloseFailure;
    }
    return kStrNone;
}

InstrumentChangeResult ChangeMidiInstrument(const std::string& path, int program) {
    using Error = InstrumentChangeError;
    if (program < 0 || program > kHighestProgram) {
        return Failure(Error::WriteFailure, path,
                       "program " + std::to_string(program) + " is outside 0-127");
    }
    // Only a regular file is patched: a FIFO or a device would block or never end.
    std::string problem;
    UniqueFd fd = OpenRegularFile(path, O_RDWR, problem);
    if (!fd.IsOpen()) {
        return Failure(Error::OpenFailure, path, problem);
    }
    FilePtr file(::fdopen(fd.Get(), "rb+"));
    if (!file) {
        return Failure(Error::OpenFailure, path, std::strerror(errno));
    }
    fd.Release();  // the stream owns it now
    const long tagEnd = FindNoteTrackTag(file.get());
    if (tagEnd < 0) {
        return Failure(Error::ReadFailure, path, "no track follows the header");
    }
    // The note track must start with delta 0 and a program change, or the byte would land in
    // some other event.
    unsigned char event[3];
    if (std::fseek(file.get(), tagEnd + kDeltaAfterTag, SEEK_SET) != 0 ||
        std::fread(event, 1, sizeof event, file.get()) != sizeof event) {
        return Failure(Error::ReadFailure, path, "the track ends before its first event");
    }
    if (event[0] != 0x00 || (event[1] & 0xF0) != kProgramChangeStatus || event[2] > 0x7F) {
        return Failure(Error::ReadFailure, path, "the track does not start with a program change");
    }
    if (std::fseek(file.get(), tagEnd + kProgramAfterTag, SEEK_SET) != 0 ||
        std::fputc(program, file.get()) == EOF || std::fflush(file.get()) != 0) {
        return Failure(Error::WriteFailure, path, std::strerror(errno));
    }
    if (std::fclose(file.release()) != 0) {
        return Failure(Error::CloseFailure, path, std::strerror(errno));
    }
    return {};
}

}  // namespace pitchloom
