#include "cli/side_file.h"

#include <cstdint>
#include <span>

#include "conversion/output_naming.h"
#include "platform/replace_file.h"

namespace pitchloom::cli {

SavedSideFile SaveSideFile(const std::string& folder, const std::string& fileName,
                           const std::string& content, bool overwrite) {
    OutputSettings settings;
    settings.Overwrite = overwrite ? 1 : 0;
    SavedSideFile saved;
    saved.path = folder + MakeNumberedFileName(folder, fileName, settings);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    ReplaceFile(saved.path, std::span(bytes, content.size()), &saved.error);
    return saved;
}

}  // namespace pitchloom::cli
