// pitchloom-cli: converts recordings of one melodic line into MIDI files.
#include <csignal>
#include <cstdio>

#include "cli/cli_options.h"
#include "cli/converter.h"

int main(int argc, char** argv) {
    // A closed pipe on standard output is reported as a failed write, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    pitchloom::cli::CliOptions options;
    if (auto exitCode = pitchloom::cli::ParseCommandLine(argc, argv, options)) return *exitCode;
    pitchloom::cli::Converter converter(options, stdout, stderr);
    return options.setInstrument ? converter.SetInstrumentOfAll() : converter.ConvertAll();
}
