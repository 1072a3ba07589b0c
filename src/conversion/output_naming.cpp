/*
 * Chooses the output folder and a file name that does not collide. The folder comes from the
 * settings and always ends in "/". The name is the requested one unless it is taken and
 * overwriting is off. In that case the first numbered variant that the passed-in PathExists test
 * reports free is used, falling back to replacing "stem 000" when every variant exists. Because
 * the existence test is a parameter, any predicate can stand in for the disk.
 */
#include "conversion/output_naming.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace pitchloom {

namespace {

// The numbered names, tried in order: digits, then the numbers in their order of trial.
struct NumberedNames {
    int digits;
    int first;
    int last;
};
constexpr NumberedNames kNumberedNames[] = {
    {3, 1, 999},  // "stem 001.mid" first ...
    {3, 0, 0},    // ... "stem 000.mid" last
    {4, 0, 9999},
    {5, 0, 99999},
};

// An empty folder is the current one, never the root.
std::string WithTrailingSlash(std::string folder) {
    if (folder.empty()) {
        return "./";
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string NumberedName(const std::string& stem, int digits, int number,
                         const std::string& extension) {
    char suffix[16];
    // The width comes from digits, zero-padded after a space: digits 3 and number 7 give " 007".
    // Sixteen bytes hold the longest suffix, a space plus five digits.
    std::snprintf(suffix, sizeof suffix, " %0*d", digits, number);
    return stem + suffix + extension;
}

}  // namespace

bool PathExistsOnDisk(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present; any other error
    // yields a status that exists() reports false.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string DefaultSaveFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder.
    return WithTrailingSlash(home != nullptr && *home != '\0' ? home : "/");
}

std::string GetOutputFolder(const std::string& waveFolder, const OutputSettings& settings) {
    return WithTrailingSlash(settings.WhichFolder != 0 ? waveFolder : settings.SaveFolder);
}

namespace {

std::string PlainName(const std::string& waveName) {
    // Only the file name counts: a wave name can never steer the output out of its folder.
    const std::string fileName = waveName.substr(waveName.rfind('/') + 1);
    // "a.b.wav" gives "a.b"; with no dot, npos keeps the whole name.
    return fileName.substr(0, fileName.rfind('.'));
}

// The first numbered name that nothing in folder holds; none when all are taken.
std::optional<std::string> FirstFreeNumberedName(const std::string& folder, const std::string& stem,
                                                 const std::string& extension,
                                                 const PathExists& exists) {
    for (const NumberedNames& names : kNumberedNames) {
        for (int n = names.first; n <= names.last; ++n) {
            std::string candidate = NumberedName(stem, names.digits, n, extension);
            if (!exists(folder + candidate)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::string MakeMidiFileName(const std::string& folder, const std::string& waveName,
                             const OutputSettings& settings, const PathExists& exists) {
    return MidiFileTarget(folder, waveName, settings, exists).path.substr(folder.size());
}

FileTarget MidiFileTarget(const std::string& folder, const std::string& waveName,
                          const OutputSettings& settings, const PathExists& exists) {
    return NumberedFileTarget(folder, PlainName(waveName) + ".mid", settings, exists);
}

FileTarget NumberedFileTarget(const std::string& folder, const std::string& fileName,
                              const OutputSettings& settings, const PathExists& exists) {
    if (settings.Overwrite != 0) {
        return {folder + fileName, true};
    }
    if (!exists(folder + fileName)) {
        return {folder + fileName, false};
    }
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = fileName.substr(0, dot);
    // "take" with no dot gives stem "take" and an empty extension.
    const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
    if (std::optional<std::string> numbered =
            FirstFreeNumberedName(folder, stem, extension, exists)) {
        return {folder + *numbered, false};
    }
    // Every numbered name is taken, so "stem 000" is replaced, and the true flag asks for that.
    return {folder + NumberedName(stem, 3, 0, extension), true};
}

}  // namespace pitchloom
