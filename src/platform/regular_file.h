// Opening a file that must be a regular one: a FIFO, a device or a folder named instead is refused
// at once rather than blocking the caller or feeding it endless bytes.
#pragma once

#include <string>

#include "platform/unique_fd.h"

namespace pitchloom {

// Opens path with the open(2) flags `flags` (O_RDONLY or O_RDWR, never creating) when it names a
// regular file. On failure the result is closed and `problem` says why ("No such file or
// directory", "not a regular file").
UniqueFd OpenRegularFile(const std::string& path, int flags, std::string& problem);

}  // namespace pitchloom
