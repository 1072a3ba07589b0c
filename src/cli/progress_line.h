// ProgressLine: one self-overwriting status line on stderr (file, stage, percent, remaining
// time), drawn only when stderr is a terminal so that logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/engine_codes.h"

namespace pitchloom::cli {

class ProgressLine {
  public:
    explicit ProgressLine(bool enabled);

    void BeginFile(const std::string& name);
    void Update(EngineState state, double fraction);
    // Erases the line, so that a message can be printed in its place.
    void Clear();

    // The share of a whole conversion done when `state` has done `fraction` of its work.
    static double OverallFraction(EngineState state, double fraction);
    static const char* StageName(EngineState state);

  private:
    bool m_enabled;
    bool m_drawn = false;
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};

}  // namespace pitchloom::cli
