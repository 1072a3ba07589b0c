/*
 * Defines the pitchloom-cli command line with CLI11, resolves program names to numbers, checks
 * option combinations that no single option can check, and fills CliOptions. ParseCommandLine
 * parses first, then resolves --instrument and --set-instrument, then runs CheckCombinations. Only
 * after that does it turn the user-facing values (1-based channel, negative flags, controller
 * number) into MidiOptions fields. CollectWarnings reads those converted fields, so it must run
 * last. Every usage error, whether from CLI11 or from these checks, ends with kExitUsage.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>

#include "job/instrument_names.h"
#include "job/string_table.h"

namespace pitchloom::cli {

namespace {

// These are the only two controller numbers --volume-cc accepts, and 11 is the default.
constexpr int kExpressionController = 11;
constexpr int kChannelVolumeController = 7;
// The General MIDI percussion channel, as users count channels.
constexpr int kDrumChannel = 10;

// CLI11 prints this after the option list in --help.
constexpr char kFooter[] =
    "FILE.wav may be \"-\": the wave is read from standard input (then name the MIDI file with\n"
    "--output, or its folder with --output-dir).\n"
    "\n"
    "Instruments: PROGRAM is a General MIDI program number 0-127, or any unambiguous part of a\n"
    "name (\"flute\", \"acoustic grand\"). Program numbers count from 0, while the names carry "
    "the\n"
    "General MIDI number from 1: program 73 is \"074 Flute\". --list-instruments shows them all.\n"
    "\n"
    "Notation or playback? --onsets 2 starts a new note at every change of note: best for\n"
    "notation programs, which ignore pitch bend. --onsets 0 keeps a legato phrase in one note\n"
    "and carries the melody in the pitch bend: best for playback.\n"
    "\n"
    "Exit codes: 0 all converted, 1 some failed, 2 usage error, 130 interrupted.\n";

// The options that only shape a conversion, so that --set-instrument can name the ones it ignores.
constexpr const char* kConversionOptions[] = {
    "--output-dir", "--output",     "--overwrite",       "--instrument",   "--channel", "--onsets",
    "--volume-cc",  "--brightness", "--brightness-gain", "--no-normalize", "--frames",  "--no-bend",
    "--no-volume",  "--notes",      "--notes-format",    "--clean-notes",
};

// Joins the programs' names as quoted, comma-separated text for the ambiguity message; an empty
// vector gives an empty string.
std::string ProgramList(const std::vector<int>& programs) {
    std::string list;
    for (int program : programs) {
        if (!list.empty()) list += ", ";
        list += "\"" + std::string(InstrumentName(program)) + "\"";
    }
    return list;
}

// Accepts a program number 0-127 or any unambiguous part of a General MIDI name.
int ParseProgram(const std::string& option, const std::string& text) {
    // Exactly one match is accepted. No match or several matches throw a ValidationError, which
    // ParseCommandLine catches as a usage error.
    const std::vector<int> programs = ProgramsMatching(text);
    if (programs.size() == 1) return programs.front();
    if (programs.empty()) {
        throw CLI::ValidationError(option, "no General MIDI program 0-127 is named \"" + text +
                                               "\" (see --list-instruments)");
    }
    throw CLI::ValidationError(option, "\"" + text + "\" names several programs: " +
                                           ProgramList(programs) + "; say which");
}

// As a CLI11 validator, an empty string passes and any other string is the error shown. The
// error_code overload keeps a filesystem failure from throwing and treats it as no folder.
std::string ExistingFolder(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return "not an existing folder: " + path;
    return {};
}

// An empty --output or --notes is rejected because an empty string elsewhere means the option was
// not given.
std::string NotEmpty(const std::string& text) {
    return text.empty() ? std::string("an empty name names nothing") : std::string();
}

// The checks that span several options; throws the usage error.
void CheckCombinations(const CLI::App& app, const CliOptions& options) {
    // Only --list-instruments makes FILE unnecessary.
    const bool listing = app.count("--list-instruments") > 0;
    if (options.files.empty() && !listing) throw CLI::RequiredError("FILE");
    const auto stdinCount = std::count(options.files.begin(), options.files.end(), kStandardStream);
    // With --set-instrument the FILEs are MIDI files changed on disk, so none may be "-", and none
    // of the conversion checks below apply.
    if (options.setInstrument) {
        if (stdinCount > 0) {
            throw CLI::ValidationError("--set-instrument", "changes MIDI files on disk, not \"-\"");
        }
        return;
    }
    // Two "-" entries would each try to read the one standard input.
    if (stdinCount > 1) throw CLI::ValidationError("FILE", "standard input can be read only once");
    if (!options.outputFile.empty() && options.files.size() > 1) {
        throw CLI::ValidationError("--output",
                                   "names the MIDI file of a single input; use "
                                   "--output-dir for several");
    }
    std::error_code ec;
    // An empty outputFile is never a directory, so this check passes when --output is absent; "-"
    // is skipped so it is never tested as a path.
    if (options.outputFile != kStandardStream &&
        std::filesystem::is_directory(options.outputFile, ec)) {
        throw CLI::ValidationError("--output", "names the MIDI file, and " + options.outputFile +
                                                   " is a folder; use --output-dir for a folder");
    }
    // Only one of the two outputs can have standard output.
    if (options.outputFile == kStandardStream && options.notesPath == kStandardStream) {
        throw CLI::ValidationError("--notes", "standard output already carries the MIDI file");
    }
    // The MIDI file's default place is beside its wave, and standard input has no place on disk.
    if (stdinCount > 0 && options.outputFile.empty() && options.outputDir.empty()) {
        throw CLI::ValidationError("FILE",
                                   "reading standard input (\"-\") needs --output FILE "
                                   "or --output-dir DIR for the MIDI file");
    }
    // With several inputs, one file or "-" would have to take every input's notes, so only a
    // folder is accepted.
    if (!options.notesPath.empty() && options.files.size() > 1 &&
        !std::filesystem::is_directory(options.notesPath, ec)) {
        throw CLI::ValidationError("--notes",
                                   "a file or \"-\" takes the notes of a single "
                                   "input; name a folder for several");
    }
}

// The options given that do nothing in this mode, and choices users trip over.
void CollectWarnings(const CLI::App& app, CliOptions& options) {
    auto& warnings = options.warnings;
    if (options.setInstrument) {
        for (const char* name : kConversionOptions) {
            // Only options actually present on the command line are counted, so their defaults
            // raise no warning.
            if (app.count(name) > 0) {
                warnings.push_back(std::string(name) + " has no effect with --set-instrument");
            }
        }
        return;
    }
    // This reads the converted MidiOptions values (Brightness, volumeOn, Channel), which is why it
    // runs after ParseCommandLine fills them.
    if (app.count("--brightness-gain") > 0 && options.midi.Brightness == 0) {
        warnings.push_back("--brightness-gain has no effect without --brightness");
    }
    if (app.count("--notes-format") > 0 && options.notesPath.empty()) {
        warnings.push_back("--notes-format has no effect without --notes");
    }
    if (app.count("--volume-cc") > 0 && options.midi.volumeOn == 0) {
        warnings.push_back("--volume-cc has no effect with --no-volume");
    }
    if (!options.outputFile.empty() && !options.outputDir.empty()) {
        warnings.push_back("--output-dir has no effect with --output");
    }
    // Channel counts from 0: a user's channel 10 is stored as 9, and 9 + 1 equals kDrumChannel.
    if (options.midi.Channel + 1 == kDrumChannel) {
        warnings.push_back(
            "channel 10 is the General MIDI drum channel: players sound the melody "
            "as drums and notation programs import it as percussion");
    }
}

}  // namespace

// Programs print 0-based with their InstrumentName. A family heading comes before every run of
// kProgramsPerFamily programs, starting at program 0.
std::string InstrumentList() {
    std::string list =
        "Program numbers count from 0; the names carry the General MIDI number "
        "from 1.\n";
    for (int program = 0; program < kInstrumentCount; ++program) {
        if (program % kProgramsPerFamily == 0) {
            list += "\n" + std::string(FamilyName(FamilyOfProgram(program))) + "\n";
        }
        char number[8];
        // "%5d  " right-aligns the number in five columns and adds two spaces: seven characters
        // plus the terminator fill the eight-byte buffer. Program 7 gives four spaces, "7" and two
        // spaces.
        std::snprintf(number, sizeof number, "%5d  ", program);
        list += number + std::string(InstrumentName(program)) + "\n";
    }
    return list;
}

std::optional<int> ParseCommandLine(int argc, char** argv, CliOptions& options) {
    CLI::App app{
        "Converts recordings of one melodic line (WAV, 44100 Hz, 16-bit, mono) into "
        "MIDI files.",
        "pitchloom-cli"};
    app.set_version_flag("-V,--version", std::string("pitchloom-cli ") + PITCHLOOM_VERSION);
    app.footer(kFooter);

    // These locals hold text and flags that need converting; they reach options only after
    // parsing.
    std::string instrument, setInstrument, notesFormat = "csv";
    // The default shown to users counts from 1, so the stored channel is shifted up here and back
    // down at the end.
    int channel = options.midi.Channel + 1;
    int volumeController = kExpressionController;
    bool noNormalize = false, noBend = false, noVolume = false, listInstruments = false;

    app.add_option("files", options.files,
                   "FILE.wav to convert, \"-\" for standard input (FILE.mid with --set-instrument)")
        ->type_name("FILE");
    // Validators such as ExistingFolder and NotEmpty run during app.parse, so their messages
    // arrive as ordinary parse errors.
    app.add_option("-o,--output-dir", options.outputDir,
                   "write the MIDI files into DIR (default: beside each WAV)")
        ->type_name("DIR")
        ->check(ExistingFolder);
    app.add_option("--output", options.outputFile,
                   "the MIDI file of a single input (\"-\": standard output)")
        ->type_name("FILE")
        ->check(NotEmpty);
    app.add_flag("--overwrite", options.overwrite,
                 "replace an existing MIDI, notes or frames file instead of choosing a numbered "
                 "name");
    app.add_option("-i,--instrument", instrument,
                   "General MIDI program 0-127 (counted from 0), or a part of its name such as "
                   "\"flute\" (default 72, \"073 Piccolo\")")
        ->type_name("PROGRAM");
    app.add_option("-c,--channel", channel, "MIDI channel 1-16 as users count them (default 1)")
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
    app.add_option("--brightness-gain", options.midi.BrightnessGain,
                   "0-15 (default 8), with --brightness")
        ->type_name("N")
        ->check(CLI::Range(kBrightnessGainRange.low, kBrightnessGainRange.high));
    app.add_flag("--no-normalize", noNormalize, "analyse the samples as they are");
    app.add_flag("--no-bend", noBend, "leave out the pitch bend (the bend stays centred)");
    app.add_flag("--no-volume", noVolume, "leave out the volume controller");
    app.add_flag("--clean-notes", options.midi.cleanNotes,
                 "tidy the notes: merge vibrato splits, end notes where the sound ends, drop "
                 "blips too short to be notes (best with --onsets 2)");
    app.add_option("--frames", options.framesDir,
                   "also write DIR/<stem>.frames.csv with every frame record of each conversion")
        ->type_name("DIR")
        ->check(ExistingFolder);
    app.add_option("--notes", options.notesPath,
                   "also write the notes found: onset and offset in seconds, MIDI note, name, mean "
                   "deviation in cents, velocity, level; into FILE (single input), DIR/<stem>."
                   "notes.csv, or \"-\" for standard output")
        ->type_name("FILE|DIR|-")
        ->check(NotEmpty);
    app.add_option("--notes-format", notesFormat, "csv or json (default csv)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"csv", "json"}));
    app.add_flag("-q,--quiet", options.quiet, "print nothing but errors and warnings");
    app.add_flag("-v,--verbose", options.verbose,
                 "per file: each stage with its time, then a summary");
    app.add_flag("--list-instruments", listInstruments,
                 "list the 128 programs by number and name, and exit");
    app.add_option("--set-instrument", setInstrument,
                   "change the program of MIDI files written earlier (the FILEs) and exit")
        ->type_name("PROGRAM");

    // Program names are resolved and cross-option checks run inside the try. Their ValidationError
    // and RequiredError are then handled exactly like CLI11's own parse errors.
    try {
        app.parse(argc, argv);
        // Only a given option replaces the default Instrument already in options.midi.
        if (app.count("--instrument") > 0) {
            options.midi.Instrument = ParseProgram("--instrument", instrument);
        }
        if (app.count("--set-instrument") > 0) {
            options.setInstrument = ParseProgram("--set-instrument", setInstrument);
        }
        CheckCombinations(app, options);
    } catch (const CLI::Success& e) {
        // --help and --version arrive as CLI::Success; app.exit prints them and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the message, and its own return code is replaced by kExitUsage.
        app.exit(e);
        return kExitUsage;
    }
    // Listing comes after the checks, which let it through without FILE.
    if (listInstruments) {
        std::fputs(InstrumentList().c_str(), stdout);
        return kExitAllConverted;
    }
    // From here the user-facing values become MidiOptions fields. Channel 1 is stored as 0, and
    // controller 7 sets VolumeChange to 1 while 11 sets it to 0.
    options.midi.Channel = channel - 1;
    options.midi.VolumeChange = volumeController == kChannelVolumeController ? 1 : 0;
    // The --no-* flags are stored inverted as 0 or 1 switches, so a missing flag means on.
    options.midi.pitchBendOn = noBend ? 0 : 1;
    options.midi.volumeOn = noVolume ? 0 : 1;
    options.normalise = noNormalize ? 0 : 1;
    // The validator already limited the text to "csv" or "json", so anything but "json" is CSV.
    options.notesFormat = notesFormat == "json" ? NotesFormat::Json : NotesFormat::Csv;
    CollectWarnings(app, options);
    // When both are given, -q wins over -v.
    if (options.quiet) options.verbose = false;
    // Returning nullopt tells the caller to go on with the conversion.
    return std::nullopt;
}

}  // namespace pitchloom::cli
