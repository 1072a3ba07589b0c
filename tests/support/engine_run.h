// Test helper: records every report of an engine run and waits for its final one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/conversion_engine.h"

namespace pitchloom::test {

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
        return [this](int state, double fraction, int count, int error) {
            const Report r{state, fraction, count, error};
            if (onReport) onReport(r);
            std::lock_guard lock(m_mutex);
            m_reports.push_back(r);
            if (state == 0) {
                ++m_ends;
                m_done.notify_all();
            }
        };
    }

    // Waits for the final report of the `n`-th run recorded by this callback.
    bool WaitForEnd(int n = 1, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, timeout, [&] { return m_ends >= n; });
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

// Runs one conversion to its end with the default job options and returns its final error.
inline int RunEngine(ConversionEngine& engine, const std::string& path, RecordingCallback& recorder,
                     int normalise = 1) {
    const int before = recorder.Ends();
    engine.Start(path, normalise, 0, 0, 8, recorder.Callback());
    if (!recorder.WaitForEnd(before + 1)) return -1;
    return recorder.Last().error;
}

}  // namespace pitchloom::test
