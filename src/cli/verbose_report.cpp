/*
 * Prints, when enabled, a file's name, one line for each finished stage with its seconds, and a
 * summary, clearing the progress line before each. BeginFile resets the stage to Idle and starts
 * the file clock. OnReport closes the running stage on every change of state and starts timing the
 * next one, so a stage's line appears only when a different state is reported.
 */
#include "cli/verbose_report.h"

#include "cli/progress_line.h"

namespace pitchloom::cli {

namespace {

double SecondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

VerboseReport::VerboseReport(std::FILE* out, bool enabled, std::function<void()> clearProgress,
                             Clock clock)
    : m_out(out),
      m_enabled(enabled),
      m_clearProgress(std::move(clearProgress)),
      m_clock(std::move(clock)) {}

void VerboseReport::BeginFile(const std::string& name) {
    // The stage and the start time are reset even when printing is disabled, so the state stays
    // consistent.
    m_stage = EngineState::Idle;
    m_fileStart = m_clock();
    if (!m_enabled) return;
    m_clearProgress();
    std::fprintf(m_out, "%s\n", name.c_str());
    std::fflush(m_out);
}

void VerboseReport::OnReport(EngineState state) {
    // Repeated reports of the same stage carry only progress and print nothing.
    if (state == m_stage) return;
    EndStage();
    m_stage = state;
    m_stageStart = m_clock();
}

void VerboseReport::EndStage() {
    // Idle has no line: it is both the state before the first stage and the final report.
    if (m_stage == EngineState::Idle || !m_enabled) return;
    m_clearProgress();
    std::fprintf(m_out, "  %-13s %7.3f s\n", ProgressLine::StageName(m_stage),
                 SecondsBetween(m_stageStart, m_clock()));
    std::fflush(m_out);
}

void VerboseReport::PrintSummary(const Summary& summary) {
    if (!m_enabled) return;
    const double wall = SecondsBetween(m_fileStart, m_clock());
    // The factor stays "-" when no time has passed, which avoids dividing by zero. For example, 30
    // s of audio converted in 12 s prints "2.5x".
    char factor[32] = "-";
    if (wall > 0.0) std::snprintf(factor, sizeof factor, "%.1fx", summary.audioSeconds / wall);
    std::fprintf(m_out, "  %.2f s of audio, %d frames, %d %s in %.2f s (%s real time) -> %s\n",
                 summary.audioSeconds, summary.frames, summary.notes,
                 summary.notes == 1 ? "note" : "notes", wall, factor, summary.output.c_str());
    std::fflush(m_out);
}

}  // namespace pitchloom::cli
