// The command line of pitchloom-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "job/midi_options.h"

namespace pitchloom::cli {

inline constexpr int kExitAllConverted = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;

// The name that stands for standard input (as a wave file) or standard output (as --output or
// --notes).
inline constexpr char kStandardStream[] = "-";

enum class NotesFormat { Csv, Json };

struct CliOptions {
    std::vector<std::string> files;  // wave files, or MIDI files with --set-instrument
    std::string outputDir;           // empty: beside each wave file
    std::string outputFile;          // the MIDI file of the single input; "-": standard output
    bool overwrite = false;
    MidiOptions midi;  // the defaults of a new job
    int normalise = 1;
    std::string framesDir;  // empty: no frame records written
    std::string notesPath;  // a file, a folder or "-"; empty: no note list written
    NotesFormat notesFormat = NotesFormat::Csv;
    bool quiet = false;
    bool verbose = false;              // per file: each stage with its time, then a summary
    std::optional<int> setInstrument;  // change the program of written MIDI files instead
    // Things the command line asks for that do nothing, or that are not what a user may think;
    // printed to stderr (even with -q) and the run goes on.
    std::vector<std::string> warnings;
};

// Parses the command line. Returns the exit code to end with at once (after --help, --version,
// --list-instruments or a usage error, which it has printed), or nothing when the program should
// go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CliOptions& options);

// The 128 programs by number and name, under their family names.
std::string InstrumentList();

}  // namespace pitchloom::cli
