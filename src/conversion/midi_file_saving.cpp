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
    return std::filesystem::equivalent(a, b, ignored);
}

}  // namespace

std::error_code ReplacesInputError() {
    static const SaveRefusalCategory category;
    return {1, category};
}

SavedMidiFile SaveMidiFile(MidiFileBuilder& builder, const ConversionJob& job,
                           const OutputSettings& output) {
    SavedMidiFile result;
    result.folder = GetOutputFolder(job.waveFolder, output);
    const std::string wavePath = job.waveFolder + job.waveName;
    FileTarget first = MidiFileTarget(result.folder, job.waveName, output);
    if (first.replace && IsSameFile(first.path, wavePath)) {
        builder.Discard();
        result.name = first.path.substr(result.folder.size());
        result.error = ReplacesInputError();
        return result;
    }
    bool firstOffered = false;
    result.saved = builder.Save([&] {
        if (!firstOffered) {
            firstOffered = true;
            return first;
        }
        return MidiFileTarget(result.folder, job.waveName, output);
    });
    const std::string& path = result.saved ? builder.SavedPath() : first.path;
    result.name = path.substr(result.folder.size());
    result.error = builder.LastSaveError();
    return result;
}

}  // namespace pitchloom
