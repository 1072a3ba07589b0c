// Writing a whole file so that readers see either the old file or the complete new one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace pitchloom {

// Writes bytes to a new temporary file in path's folder, flushes it to disk and renames it over
// path, replacing a file that is there. On any failure the temporary file is removed, path is
// left as it was, error (when given) says why, and the result is false.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::error_code* error = nullptr);

}  // namespace pitchloom
