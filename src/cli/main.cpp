// pitchloom-cli: converts recordings of one melodic line into MIDI files.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli/cli_options.h"
#include "cli/converter.h"

namespace {

// Lines that never reached standard output (a full disk, a closed pipe) make the run a failure,
// since a script reading them would otherwise take a partial list for the whole.
int CheckStandardOutput(int exitCode) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int cause = errno;
    if (flushed && std::ferror(stdout) == 0) return exitCode;
    std::fprintf(stderr, "pitchloom-cli: cannot write to standard output: %s\n",
                 cause != 0 ? std::strerror(cause) : "write error");
    return exitCode != pitchloom::cli::kExitAllConverted ? exitCode
                                                         : pitchloom::cli::kExitSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe on standard output is reported as a failed write, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    pitchloom::cli::CliOptions options;
    if (auto exitCode = pitchloom::cli::ParseCommandLine(argc, argv, options)) {
        return CheckStandardOutput(*exitCode);
    }
    pitchloom::cli::Converter converter(options, stdout, stderr);
    return CheckStandardOutput(options.setInstrument ? converter.SetInstrumentOfAll()
                                                     : converter.ConvertAll());
}
