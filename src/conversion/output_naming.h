// Where a converted job's MIDI file goes and what it is called.
//
// The folder is the wave file's own or one chosen folder. The name is the wave file's stem with
// ".mid"; when that is taken and overwriting is off, the first free numbered name is used:
// "stem 001.mid" ... "stem 999.mid", "stem 000.mid", then four digits 0000-9999, then five digits
// 00000-99999, and when all of those exist, "stem 000.mid" is overwritten.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/replace_file.h"

namespace pitchloom {

// The output choices, as the Option settings store them.
struct OutputSettings {
    int WhichFolder = 1;     // non-zero: beside the wave file; 0: in SaveFolder
    std::string SaveFolder;  // the chosen folder, ending in "/"
    int Overwrite = 0;       // non-zero: replace an existing file of the plain name
};

// Whether anything (file, folder, even a dangling link) is at path.
using PathExists = std::function<bool(const std::string& path)>;
bool PathExistsOnDisk(const std::string& path);

// The default chosen folder: the home folder, ending in "/".
std::string DefaultSaveFolder();

// The folder to write into, ending in "/".
std::string GetOutputFolder(const std::string& waveFolder, const OutputSettings& settings);

// The MIDI file name (without folder) for the wave file waveName, to be saved in folder.
std::string MakeMidiFileName(const std::string& folder, const std::string& waveName,
                             const OutputSettings& settings,
                             const PathExists& exists = PathExistsOnDisk);

// Where to save that file: the name MakeMidiFileName gives, replacing a file there only when
// overwriting is on or when every numbered name is taken. Asked again after the name was taken
// meanwhile, it offers the next free one.
FileTarget MidiFileTarget(const std::string& folder, const std::string& waveName,
                          const OutputSettings& settings,
                          const PathExists& exists = PathExistsOnDisk);

// The same rule for any file: fileName in folder, or when that is taken the first free numbered
// name of its stem with its extension ("take.notes 001.csv").
FileTarget NumberedFileTarget(const std::string& folder, const std::string& fileName,
                              const OutputSettings& settings,
                              const PathExists& exists = PathExistsOnDisk);

}  // namespace pitchloom
