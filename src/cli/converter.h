// Converter: the command-line converter's work. Converts each wave file in turn with one engine,
// by the desktop program's rules (same output folder and numbered names, same error texts), and
// changes the instrument of MIDI files written earlier.
#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_options.h"
#include "cli/progress_line.h"
#include "cli/verbose_report.h"
#include "cli/wave_source.h"
#include "conversion/job_settlement.h"
#include "conversion/output_naming.h"
#include "engine/conversion_engine.h"

namespace pitchloom::cli {

class Converter {
  public:
    // Data (a MIDI file or a note list asked for on "-") goes to `out`; so do the messages (one
    // line per MIDI file written, the verbose report) unless `out` carries data, when they go to
    // `err` with the errors and warnings. The progress line is drawn on `err` when it is a
    // terminal.
    Converter(const CliOptions& options, std::FILE* out, std::FILE* err);

    // Converts every file of the options; returns the exit code.
    int ConvertAll();
    // Changes the program of every file of the options; returns the exit code.
    int SetInstrumentOfAll();

  private:
    // Converts one wave file; false after a failure, which it has reported.
    bool Convert(const std::string& input);
    EngineError Run(const WaveSource& source);
    bool Settle(const std::string& input, const WaveSource& source, EngineError error);
    OutputSettings OutputChoices() const;
    MidiDestination Destination() const;
    std::string StemOf(const std::string& input, const WaveSource& source) const;
    bool SaveFrames(const std::string& input, const std::string& stem);
    bool SaveNotes(const std::string& input, const std::string& stem, const std::string& notes);
    bool SaveSide(const std::string& input, const std::string& folder, const std::string& name,
                  const std::string& content);
    void Fail(const std::string& file, const std::string& problem);
    void Warn(const std::string& text);

    const CliOptions& m_options;
    std::FILE* m_out;
    std::FILE* m_err;
    std::FILE* m_messages;  // m_out, or m_err when m_out carries data
    ProgressLine m_progress;
    VerboseReport m_verbose;
    ConversionEnginePtr m_engine;
};

}  // namespace pitchloom::cli
