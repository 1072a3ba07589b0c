// The files a conversion writes beside its MIDI file (frame records, the note list): named by the
// MIDI file's rule, so that an earlier file of the same name is kept and the next numbered name is
// used unless overwriting was asked for, and put in place whole, as the MIDI file is.
#pragma once

#include <string>
#include <system_error>

namespace pitchloom::cli {

struct SavedSideFile {
    std::string path;  // where it was written, or was to be written
    std::error_code error;
};

// Saves `content` as `fileName` in `folder` (ending in "/"), or under its first free numbered
// name when that is taken and `overwrite` is off. Never replaces the file at `inputPath`.
SavedSideFile SaveSideFile(const std::string& folder, const std::string& fileName,
                           const std::string& content, bool overwrite,
                           const std::string& inputPath);

}  // namespace pitchloom::cli
