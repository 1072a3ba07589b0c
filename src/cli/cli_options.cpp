#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "job/instrument_names.h"

namespace pitchloom::cli {

namespace {

constexpr int kExpressionController = 11;
constexpr int kChannelVolumeController = 7;

// Accepts a program number 0-127 or a General MIDI name ("Flute", "074 Flute").
int ParseProgram(const std::string& text) {
    const int program = ProgramFromName(text);
    if (program < 0) {
        throw CLI::ValidationError("no General MIDI program 0-127 is named \"" + text + "\"");
    }
    return program;
}

std::string ExistingFolder(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return "not an existing folder: " + path;
    return {};
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CliOptions& options) {
    CLI::App app{
        "Converts recordings of one melodic line (WAV, 44100 Hz, 16-bit, mono) into "
        "MIDI files.",
        "pitchloom-cli"};
    app.set_version_flag("-V,--version", std::string("pitchloom-cli ") + PITCHLOOM_VERSION);

    std::string instrument, setInstrument;
    int channel = options.midi.Channel + 1;
    int volumeController = kExpressionController;
    bool noNormalize = false;

    app.add_option("files", options.files, "FILE.wav to convert (FILE.mid with --set-instrument)")
        ->required();
    app.add_option("-o,--output-dir", options.outputDir,
                   "write the MIDI files into DIR (default: beside each WAV)")
        ->type_name("DIR")
        ->check(ExistingFolder);
    app.add_flag("--overwrite", options.overwrite,
                 "replace an existing MIDI file instead of choosing a numbered name");
    app.add_option("-i,--instrument", instrument,
                   "General MIDI program 0-127, or a name such as \"Flute\" (default 72)")
        ->type_name("PROGRAM");
    app.add_option("-c,--channel", channel, "MIDI channel 1-16 (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 16));
    app.add_option("--onsets", options.midi.OnsetDetection,
                   "onset detection: 0 strong volume attacks only, 1 also volume and note "
                   "transitions together, 2 also every note transition (default 0)")
        ->type_name("MODE")
        ->check(CLI::Range(kOnsetDetectionRange.low, kOnsetDetectionRange.high));
    app.add_option("--volume-cc", volumeController,
                   "volume controller: 11 (expression) or 7 (channel volume) (default 11)")
        ->type_name("N")
        ->check(CLI::IsMember({kExpressionController, kChannelVolumeController}));
    app.add_flag("--brightness", options.midi.Brightness,
                 "write the brightness controller (74) on every sounding frame");
    app.add_option("--brightness-gain", options.midi.BrightnessGain, "0-15 (default 8)")
        ->type_name("N")
        ->check(CLI::Range(kBrightnessGainRange.low, kBrightnessGainRange.high));
    app.add_flag("--no-normalize", noNormalize, "analyse the samples as they are");
    app.add_flag("--clean-notes", options.midi.cleanNotes,
                 "tidy the notes: merge vibrato splits, end notes where the sound ends, drop "
                 "blips too short to be notes (best with --onsets 2)");
    app.add_option("--frames", options.framesDir,
                   "also write DIR/<stem>.frames.csv with every frame record of each conversion")
        ->type_name("DIR")
        ->check(ExistingFolder);
    app.add_flag("-q,--quiet", options.quiet, "print nothing but errors");
    app.add_flag("-v,--verbose", options.verbose,
                 "also print each stage of every conversion and its result");
    app.add_option("--set-instrument", setInstrument,
                   "change the program of MIDI files written earlier (the FILEs) and exit")
        ->type_name("PROGRAM");

    try {
        app.parse(argc, argv);
        if (!instrument.empty()) options.midi.Instrument = ParseProgram(instrument);
        if (!setInstrument.empty()) options.setInstrument = ParseProgram(setInstrument);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    }
    options.midi.Channel = channel - 1;
    options.midi.VolumeChange = volumeController == kChannelVolumeController ? 1 : 0;
    options.normalise = noNormalize ? 0 : 1;
    return std::nullopt;
}

}  // namespace pitchloom::cli
