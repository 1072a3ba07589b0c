/*
 * Saves a built file under a name that may be taken meanwhile. One target lambda serves as both
 * the first choice and the chooser PublishFile calls on each retry, so every retry re-runs the
 * existence checks and gets the next free name. Before anything is published, a replacing target
 * that is the same file as the job's wave file is refused with an error of a private category.
 */
#include "conversion/midi_file_saving.h"

#include <filesystem>

namespace pitchloom {

namespace {

class SaveRefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "pitchloom save"; }
    std::string message(int) const override {
        return "the MIDI file would replace the wave file it is made from";
    }
};

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    // The error_code overload does not throw; a missing path or any failure counts as not the same
    // file, so a new output name is not refused.
    return std::filesystem::equivalent(a, b, ignored);
}

}  // namespace

std::error_code ReplacesInputError() {
    static const SaveRefusalCategory category;
    return {1, category};
}

PublishedFile PublishOutputFile(std::span<const std::uint8_t> bytes, const FileTarget& first,
                                const FileTargetChooser& next, const std::string& inputPath) {
    PublishedFile result;
    result.path = first.path;
    if (first.replace && IsSameFile(first.path, inputPath)) {
        result.error = ReplacesInputError();
        return result;
    }
    bool firstOffered = false;
    std::string published;
    result.saved = PublishFile(
        bytes,
        [&] {
            // The first call returns the target already chosen; later calls ask `next`, which
            // checks the folder again.
            if (!firstOffered) {
                firstOffered = true;
                return first;
            }
            return next();
        },
        &published, &result.error);
    if (result.saved) result.path = published;
    return result;
}

SavedMidiFile SaveMidiFile(MidiFileBuilder& builder, const ConversionJob& job,
                           const OutputSettings& output, const std::string& fileName) {
    SavedMidiFile result;
    result.folder = GetOutputFolder(job.waveFolder, output);
    const auto target = [&] {
        return fileName.empty() ? MidiFileTarget(result.folder, job.waveName, output)
                                : NumberedFileTarget(result.folder, fileName, output);
    };
    const PublishedFile published =
        PublishOutputFile(builder.Bytes(), target(), target, job.waveFolder + job.waveName);
    // Emptied whether or not the save succeeded.
    builder.Discard();
    result.saved = published.saved;
    // Stripping the folder's length works because every target path is built as result.folder plus
    // a name.
    result.name = published.path.substr(result.folder.size());
    result.error = published.error;
    return result;
}

}  // namespace pitchloom
