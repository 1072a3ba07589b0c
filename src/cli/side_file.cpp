/*
 * Writes a side file with the same naming rules as the MIDI file. The overwrite choice goes into
 * OutputSettings, NumberedFileTarget picks the file in the folder, and PublishOutputFile writes
 * the content. The path actually used and any error are returned.
 */
#include "cli/side_file.h"

#include <cstdint>
#include <span>

#include "conversion/midi_file_saving.h"
#include "conversion/output_naming.h"

namespace pitchloom::cli {

SavedSideFile SaveSideFile(const std::string& folder, const std::string& fileName,
                           const std::string& content, bool overwrite,
                           const std::string& inputPath) {
    OutputSettings settings;
    settings.Overwrite = overwrite ? 1 : 0;
    const auto target = [&] { return NumberedFileTarget(folder, fileName, settings); };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    // The target is passed once already computed and once as the lambda, so PublishOutputFile can
    // compute it again from the same folder, name and settings.
    const PublishedFile published =
        PublishOutputFile(std::span(bytes, content.size()), target(), target, inputPath);
    return {published.path, published.error};
}

}  // namespace pitchloom::cli
