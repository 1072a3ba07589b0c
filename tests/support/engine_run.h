// Test helper: records every report of an engine run and waits for its final one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/conversion_engine.h"

namespace pitchloom {

// Readable failure messages for the engine's codes.
inline void PrintTo(EngineState state, std::ostream* out) {
    *out << "state " << StageNumber(state);
}
inline void PrintTo(EngineError error, std::ostream* out) {
    *out << "error " << static_cast<int>(error);
}

}  // namespace pitchloom

namespace pitchloom::test {

// One report, with the state and error as their numbers, the way tables of expected reports are
// written.
struct Report {
    int state;
    double fraction;
    int count;
    int error;
    bool operator==(const Report&) const = default;
};

class RecordingCallback {
  public:
    // Called on the worker thread for every report, before it is recorded as final.
    std::function<void(const Report&)> onReport;

    EngineCallback Callback() {
        return [this](EngineState state, double fraction, int count, EngineError error) {
            const Report r{StageNumber(state), fraction, count, static_cast<int>(error)};
            if (onReport) onReport(r);
            std::lock_guard lock(m_mutex);
            m_reports.push_back(r);
            if (state == EngineState::Idle) ++m_ends;
            m_done.notify_all();
        };
    }

    // Makes room for `n` reports, so that recording them allocates nothing on the worker thread.
    void Reserve(std::size_t n) {
        std::lock_guard lock(m_mutex);
        m_reports.reserve(n);
    }

    // Waits for the final report of the `n`-th run recorded by this callback.
    bool WaitForEnd(int n = 1, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, timeout, [&] { return m_ends >= n; });
    }

    // Waits until `n` reports in all have been recorded; false when they have not come in time.
    bool WaitForReports(std::size_t n, std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, timeout, [&] { return m_reports.size() >= n; });
    }

    int Ends() {
        std::lock_guard lock(m_mutex);
        return m_ends;
    }

    std::vector<Report> Reports() {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

    Report Last() {
        std::lock_guard lock(m_mutex);
        return m_reports.empty() ? Report{-1, 0, 0, -1} : m_reports.back();
    }

    // The reports of one stage, in order.
    std::vector<Report> StageReports(int state) {
        std::vector<Report> out;
        for (const Report& r : Reports()) {
            if (r.state == state) out.push_back(r);
        }
        return out;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<Report> m_reports;
    int m_ends = 0;
};

// The options of a run of `path` with the default job options.
inline EngineStartOptions DefaultRun(const std::string& path, bool normalise = true) {
    EngineStartOptions options;
    options.wavePath = path;
    options.normalise = normalise;
    return options;
}

// Runs one conversion to its end and returns its final error; nullopt when it never ended.
inline std::optional<EngineError> RunEngine(ConversionEngine& engine,
                                            const EngineStartOptions& options,
                                            RecordingCallback& recorder) {
    const int before = recorder.Ends();
    engine.Start(options, recorder.Callback());
    if (!recorder.WaitForEnd(before + 1)) return std::nullopt;
    return static_cast<EngineError>(recorder.Last().error);
}

}  // namespace pitchloom::test
