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

struct CliOptions {
    std::vector<std::string> files;  // wave files, or MIDI files with --set-instrument
    std::string outputDir;           // empty: beside each wave file
    bool overwrite = false;
    MidiOptions midi;  // the defaults of a new job
    int normalise = 1;
    std::string framesDir;  // empty: no frame records written
    bool quiet = false;
    bool verbose = false;  // also print every stage's start and end and each run's result
    std::optional<int> setInstrument;  // change the program of written MIDI files instead
};

// Parses the command line. Returns the exit code to end with at once (after --help, --version or
// a usage error, which it has printed), or nothing when the program should go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CliOptions& options);

}  // namespace pitchloom::cli
