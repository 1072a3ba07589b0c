#include "cli/progress_line.h"

#include <unistd.h>

#include <array>
#include <cmath>

namespace pitchloom::cli {

namespace {

// Typical shares of a conversion's time per stage (Opening ... Deciding), used to turn the stage
// and its fraction into one percentage and a remaining time.
constexpr std::array<double, 7> kStageWeights = {0.0, 0.0, 0.01, 0.02, 0.70, 0.22, 0.05};
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(bool enabled) : m_enabled(enabled && ::isatty(STDERR_FILENO) == 1) {}

double ProgressLine::OverallFraction(EngineState state, double fraction) {
    const auto stage = static_cast<std::size_t>(state);
    if (stage >= kStageWeights.size()) return 0.0;
    double done = 0.0;
    for (std::size_t s = 0; s < stage; ++s) done += kStageWeights[s];
    return done + kStageWeights[stage] * fraction;
}

const char* ProgressLine::StageName(EngineState state) {
    static constexpr const char* kNames[] = {"Idle",         "Opening",   "Reading", "Storing",
                                             "Transforming", "Analysing", "Deciding"};
    const auto stage = static_cast<std::size_t>(state);
    return stage < std::size(kNames) ? kNames[stage] : "";
}

void ProgressLine::BeginFile(const std::string& name) {
    m_name = name;
    m_start = std::chrono::steady_clock::now();
    m_lastDraw = {};
}

void ProgressLine::Update(EngineState state, double fraction) {
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    if (fraction > 0.0 && fraction < 1.0 && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    const double overall = OverallFraction(state, fraction);
    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    std::string remaining = "-:--";
    if (overall > 0.02) {
        const long seconds = std::lround(elapsed * (1.0 - overall) / overall);
        char text[32];
        std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
        remaining = text;
    }
    std::fprintf(stderr, "\r\033[K%s: %s %3d%%, %s left", m_name.c_str(), StageName(state),
                 static_cast<int>(overall * 100.0), remaining.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

void ProgressLine::Clear() {
    if (!m_drawn) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_drawn = false;
}

}  // namespace pitchloom::cli
