// VerboseReport: what -v prints for each file: its name, each stage of its conversion with the
// time it took as the stage ends, then a summary (length of the recording, frames, notes, the
// real-time factor and where the MIDI file went).
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/engine_codes.h"

namespace pitchloom::cli {

class VerboseReport {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Prints on `out` when `enabled`; before each line, `clearProgress` erases the progress line.
    VerboseReport(std::FILE* out, bool enabled, std::function<void()> clearProgress,
                  Clock clock = std::chrono::steady_clock::now);

    void BeginFile(const std::string& name);
    // An engine report: a new stage ends the one before; the final report (Idle) ends the last.
    void OnReport(EngineState state);

    struct Summary {
        double audioSeconds = 0.0;
        int frames = 0;
        int notes = 0;
        std::string output;  // the MIDI file's path, or where it went
    };
    void PrintSummary(const Summary& summary);

  private:
    void EndStage();

    std::FILE* m_out;
    bool m_enabled;
    std::function<void()> m_clearProgress;
    Clock m_clock;
    EngineState m_stage = EngineState::Idle;
    std::chrono::steady_clock::time_point m_fileStart;
    std::chrono::steady_clock::time_point m_stageStart;
};

}  // namespace pitchloom::cli
