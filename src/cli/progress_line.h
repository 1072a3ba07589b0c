// ProgressLine: one self-overwriting status line (file, stage, percent, remaining time), drawn
// only when asked to, which the converter does when stderr is a terminal, so that logs and pipes
// stay clean.
//
// The percentage is the desktop program's progress bar under its default stage shares, so both
// front ends show a run's progress alike; the remaining time extrapolates the time taken so far.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/engine_codes.h"
#include "platform/multimedia_clock.h"

namespace pitchloom::cli {

class ProgressLine {
  public:
    // Draws on `out` when `enabled`; `clock` times the remaining time and the redraws.
    ProgressLine(std::FILE* out, bool enabled, MultimediaClock clock = MultimediaTime);

    // Whether `stream` is a terminal.
    static bool IsTerminal(std::FILE* stream);

    void BeginFile(const std::string& name);
    void Update(EngineState state, double fraction);
    // Erases the line, so that a message can be printed in its place.
    void Clear();

    // The share of a whole conversion done when `state` has done `fraction` of its work: the
    // filled part of the progress bar.
    static double OverallFraction(EngineState state, double fraction);
    static const char* StageName(EngineState state);

  private:
    std::FILE* m_out;
    bool m_enabled;
    MultimediaClock m_clock;
    bool m_drawn = false;
    std::string m_name;
    std::uint32_t m_start = 0;
    std::uint32_t m_lastDraw = 0;
    bool m_drawnForThisFile = false;
};

}  // namespace pitchloom::cli
