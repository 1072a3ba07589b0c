// Saving a converted job's MIDI file under its output name, safely when several conversions write
// into one folder at once.
//
// The name is chosen as the output naming rules say, and the file is linked into place without
// replacing anything unless overwriting was asked for; a name that another conversion took between
// the choice and the save is passed over for the next free one. Overwriting never replaces the
// job's own wave file (a wave file named "take.mid" would otherwise become its own output).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

#include "conversion/output_naming.h"
#include "job/conversion_job.h"
#include "midi/midi_file_builder.h"

namespace pitchloom {

struct SavedMidiFile {
    bool saved = false;
    // Where the file was written, or was to be written when saving failed.
    std::string folder;
    std::string name;
    std::error_code error;  // why saving failed

    std::string Path() const { return folder + name; }
};

// The error of a save refused because it would replace the job's wave file.
std::error_code ReplacesInputError();

// Saves the file built in `builder` for `job` by the output settings, and empties the builder.
// A non-empty `fileName` names the file in the output folder instead of the wave file's stem.
SavedMidiFile SaveMidiFile(MidiFileBuilder& builder, const ConversionJob& job,
                           const OutputSettings& output, const std::string& fileName = {});

struct PublishedFile {
    bool saved = false;
    std::string path;  // where the file went, or was to go
    std::error_code error;
};

// Puts `bytes` in place at `first`, or, when a name is taken meanwhile, at what `next` offers; the
// rule of every output file of a conversion. Never replaces the file at `inputPath`.
PublishedFile PublishOutputFile(std::span<const std::uint8_t> bytes, const FileTarget& first,
                                const FileTargetChooser& next, const std::string& inputPath);

}  // namespace pitchloom
