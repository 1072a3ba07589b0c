/*
 * Draws a self-overwriting progress line. BeginFile records the name and start time. Update
 * throttles redraws, maps stage and fraction to the share of the whole conversion, extrapolates
 * the remaining time, fits the text to the width and rewrites the line with a carriage return and
 * erase-to-end. m_drawn tracks whether the terminal shows a line now, so Clear writes only then.
 * m_drawnForThisFile makes a file's first report always draw.
 */
#include "cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "cli/terminal_text.h"
#include "conversion/conversion_timing.h"
#include "conversion/progress_display.h"

namespace pitchloom::cli {

namespace {

// The line is redrawn at most this often within a stage; every stage's start and end is drawn.
constexpr std::uint32_t kRedrawIntervalMs = 100;
// Below this share done, the time taken says too little to extrapolate from.
constexpr double kFirstEstimateShare = 0.02;
constexpr int kPercent = 100;
constexpr int kDefaultColumns = 80;
// A path shortened below this many columns says too little; the line drops other parts first.
constexpr int kShortestName = 12;

}  // namespace

ProgressLine::ProgressLine(std::FILE* out, bool enabled, MultimediaClock clock, TerminalWidth width)
    : m_out(out), m_enabled(enabled), m_clock(std::move(clock)), m_width(std::move(width)) {
    // The default width reads the columns at every draw, so a resized terminal is followed.
    if (!m_width) m_width = [out] { return ColumnsOf(out); };
}

bool ProgressLine::IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int ProgressLine::ColumnsOf(std::FILE* stream) {
    winsize size{};
    // A width of 0, as on a stream that is not a terminal, falls through to $COLUMNS.
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        const int value = std::atoi(columns);
        if (value > 0) return value;
    }
    return kDefaultColumns;
}

std::string ProgressLine::Fitted(const std::string& name, const std::string& stage, int percent,
                                 const std::string& remaining, int columns) {
    char percentText[8];
    // "%3d%%" pads to four columns, so " 7%" and "100%" keep the line the same length.
    std::snprintf(percentText, sizeof percentText, "%3d%%", percent);
    // The last column stays free: writing into it makes some terminals wrap.
    const int room = std::max(columns - 1, 1);
    // The tails are tried from longest to shortest. The first one that leaves room for the name,
    // whole or shortened to at least kShortestName columns, wins. For example, at 30 columns the
    // room is 29. The tail ": Reading  45%, 0:12 left" leaves 4, which is too few, so ": Reading
    // 45%" is used and the name is cut to 15 columns.
    const std::string tails[] = {
        ": " + stage + " " + percentText + ", " + remaining + " left",
        ": " + stage + " " + percentText,
        std::string(": ") + percentText,
    };
    for (const std::string& tail : tails) {
        const int forName = room - ColumnsOfText(tail);
        if (ColumnsOfText(name) <= forName) return name + tail;
        if (forName >= kShortestName) return EllipsizedFront(name, forName) + tail;
    }
    // When no tail leaves room for the name, only the percentage is shown, itself fitted to the
    // room.
    return EllipsizedFront(percentText, room);
}

double ProgressLine::OverallFraction(EngineState state, double fraction) {
    static const BarWeights kShares = DefaultBarWeights();
    // The fraction is turned into a whole percent before mapping, so the bar moves in steps of one
    // percent of a stage.
    const StageAndBar shown = StageAndBarFor(state, static_cast<int>(fraction * kPercent), kShares);
    return static_cast<double>(shown.bar) / kFullProgressBar;
}

const char* ProgressLine::StageName(EngineState state) {
    static constexpr const char* kNames[] = {"Idle",         "Opening",   "Reading", "Storing",
                                             "Transforming", "Analysing", "Deciding"};
    const auto stage = static_cast<std::size_t>(StageNumber(state));
    // A stage number beyond the table gives an empty name.
    return stage < std::size(kNames) ? kNames[stage] : "";
}

void ProgressLine::BeginFile(const std::string& name) {
    m_name = name;
    m_start = m_clock();
    m_drawnForThisFile = false;
}

void ProgressLine::Update(EngineState state, double fraction) {
    if (!m_enabled) return;
    const std::uint32_t now = m_clock();
    // Reports at 0 or 1 are always drawn, so the start and end of every stage appear even inside
    // the interval.
    const bool stageEdge = fraction <= 0.0 || fraction >= 1.0;
    if (!stageEdge && m_drawnForThisFile && ClockDifference(now, m_lastDraw) < kRedrawIntervalMs) {
        return;
    }
    m_lastDraw = now;
    m_drawnForThisFile = true;
    const double overall = OverallFraction(state, fraction);
    std::string remaining = "-:--";
    // At 2% or less the elapsed time says too little, so "-:--" is shown.
    if (overall > kFirstEstimateShare) {
        const double elapsedMs = ClockDifference(now, m_start);
        // Remaining time is elapsed × (1 − done) / done: 4000 ms at 0.25 gives 12000 ms. It is
        // clamped to the uint32 range before conversion.
        const double remainingMs = std::round(elapsedMs * (1.0 - overall) / overall);
        remaining = FormatRemainingTime(RemainingMinutesSeconds(
            static_cast<std::uint32_t>(std::fmin(remainingMs, static_cast<double>(UINT32_MAX)))));
    }
    const std::string line = Fitted(m_name, StageName(state), static_cast<int>(overall * kPercent),
                                    remaining, m_width());
    std::fprintf(m_out, "\r\033[K%s", line.c_str());
    std::fflush(m_out);
    m_drawn = true;
}

void ProgressLine::Clear() {
    if (!m_drawn) return;
    std::fprintf(m_out, "\r\033[K");
    std::fflush(m_out);
    m_drawn = false;
}

}  // namespace pitchloom::cli
