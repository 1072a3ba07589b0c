// Changing the instrument of a MIDI file written earlier, in place.
//
// Rather than rebuilding the file, the one byte that holds the program number of the note track's
// program change is overwritten. The note track is found as the first "MTrk" preceded by a zero
// byte (in our files the conductor track's end of track ends in 00; the header's last byte, the
// division's 0x11, is not zero). The file keeps its size and every other byte.
#pragma once

#include <string>

namespace pitchloom {

enum class InstrumentChangeError {
    None,
    OpenFailure,   // the file cannot be opened for reading and writing
    ReadFailure,   // no note track with a leading program change where our layout puts it
    WriteFailure,  // the program byte cannot be written, or the program is not 0-127
    CloseFailure,  // closing failed; the new byte may be written
};

struct InstrumentChangeResult {
    InstrumentChangeError error = InstrumentChangeError::None;
    std::string detail;  // why it failed, naming the file; empty on success

    bool Succeeded() const { return error == InstrumentChangeError::None; }
    // The message to show: strings 57561-57564, or kStrNone on success.
    int MessageId() const;
};

// Sets the program of the note track's program change in the MIDI file at path. The file is
// changed only when its note track starts with a program change at delta time 0; any other layout
// is reported as a read failure and left untouched.
InstrumentChangeResult ChangeMidiInstrument(const std::string& path, int program);

}  // namespace pitchloom
