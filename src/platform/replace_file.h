// Putting a whole file in place so that readers see either nothing (or the old file) or the
// complete new one, and so that a crash or a kill at any moment leaves nothing half-written.
//
// The content is written to an unnamed file (O_TMPFILE) in the target's folder, flushed to disk and
// only then linked under its name. Where the file system has no unnamed files, a hidden
// ".pitchloom-*.tmp" beside the target takes its place; a kill during the save can then leave that
// hidden file behind. Replacing an existing file needs a name to rename from, so between the link
// and the rename (two system calls) the hidden name exists briefly even with unnamed files.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>

namespace pitchloom {

// Where a finished file goes: its path, and whether a file already there is replaced.
struct FileTarget {
    std::string path;
    bool replace = false;
};

// Offers the target to try. It is asked again whenever a target that must not replace anything is
// found taken at the moment of linking, so it should offer the next free name then. Every target it
// offers lies in the folder of the first.
using FileTargetChooser = std::function<FileTarget()>;

// Writes bytes as a new file and puts it in place at the first target that takes it. A replaced
// file's permission bits (and owner, where the process may set it) pass to the new file; a new
// file gets 0666 less the umask. On success `published` (when given) holds the path written. On
// any failure nothing new is left in the folder, an existing file is untouched, error (when given)
// says why, and the result is false.
bool PublishFile(std::span<const std::uint8_t> bytes, const FileTargetChooser& choose,
                 std::string* published = nullptr, std::error_code* error = nullptr);

// PublishFile at path, replacing a file that is there.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::error_code* error = nullptr);

// Test hooks; the program never sets them.
struct PublishHooksForTesting {
    // Called once the content is complete on disk, just before it is given its name.
    void (*beforeLinking)() = nullptr;
    // Write through a hidden named file, as on file systems without unnamed files.
    bool namedTemporaries = false;
};
void SetPublishHooksForTesting(const PublishHooksForTesting& hooks);

}  // namespace pitchloom
