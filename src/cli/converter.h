// Converter: the command-line converter's work. Converts each wave file in turn with one engine,
// by the desktop program's rules (same output folder and numbered names, same error texts), and
// changes the instrument of MIDI files written earlier.
#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_options.h"
#include "cli/progress_line.h"
#include "conversion/job_settlement.h"
#include "conversion/output_naming.h"
#include "engine/conversion_engine.h"

namespace pitchloom::cli {

class Converter {
  public:
    // Messages go to `out` (one line per MIDI file written) and `err` (one line per failure).
    Converter(const CliOptions& options, std::FILE* out, std::FILE* err);

    // Converts every file of the options; returns the exit code.
    int ConvertAll();
    // Changes the program of every file of the options; returns the exit code.
    int SetInstrumentOfAll();

  private:
    // Converts one wave file; false after a failure, which it has reported.
    bool Convert(const std::string& wavePath);
    OutputSettings OutputChoices() const;
    void ReportFailure(const std::string& wavePath, const JobSettlement& settled);
    bool SaveFrames(const std::string& wavePath);
    void ReportStage(EngineState state, double fraction);
    void Fail(const std::string& file, const std::string& problem);

    const CliOptions& m_options;
    std::FILE* m_out;
    std::FILE* m_err;
    ProgressLine m_progress;
    ConversionEnginePtr m_engine;
};

}  // namespace pitchloom::cli
