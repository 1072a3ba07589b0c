// ProgressLine: one self-overwriting status line (file, stage, percent, remaining time), drawn
// only when asked to, which the converter does when stderr is a terminal, so that logs and pipes
// stay clean.
//
// The percentage is the desktop program's progress bar under its default stage shares, so both
// front ends show a run's progress alike; the remaining time extrapolates the time taken so far.
// The line never reaches the terminal's last column, so it never wraps: a long path loses its
// beginning ("…/takes/song.wav"), and on a very narrow terminal the remaining time and then the
// stage go too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/engine_codes.h"
#include "platform/multimedia_clock.h"

namespace pitchloom::cli {

// The width of the terminal in columns.
using TerminalWidth = std::function<int()>;

class ProgressLine {
  public:
    // Draws on `out` when `enabled`; `clock` times the remaining time and the redraws; `width`
    // gives the columns to fit (by default the terminal's, read from `out` at every draw).
    ProgressLine(std::FILE* out, bool enabled, MultimediaClock clock = MultimediaTime,
                 TerminalWidth width = {});

    // Whether `stream` is a terminal.
    static bool IsTerminal(std::FILE* stream);
    // The columns of the terminal on `stream` (TIOCGWINSZ), else of $COLUMNS, else 80.
    static int ColumnsOf(std::FILE* stream);

    void BeginFile(const std::string& name);
    void Update(EngineState state, double fraction);
    // Erases the line, so that a message can be printed in its place.
    void Clear();

    // The share of a whole conversion done when `state` has done `fraction` of its work: the
    // filled part of the progress bar.
    static double OverallFraction(EngineState state, double fraction);
    static const char* StageName(EngineState state);
    // The text of the line within `columns` columns.
    static std::string Fitted(const std::string& name, const std::string& stage, int percent,
                              const std::string& remaining, int columns);

  private:
    std::FILE* m_out;
    bool m_enabled;
    MultimediaClock m_clock;
    TerminalWidth m_width;
    bool m_drawn = false;
    std::string m_name;
    std::uint32_t m_start = 0;
    std::uint32_t m_lastDraw = 0;
    bool m_drawnForThisFile = false;
};

}  // namespace pitchloom::cli
