// Stand-ins for what the conversion driver reaches: a settings store in memory that logs its
// writes, a list of jobs that logs its status operations, a display that records what it is
// told, and an engine that serves silent frames and records its starts.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "conversion/conversion_display.h"
#include "conversion/conversion_job_list.h"
#include "conversion/settings_store.h"
#include "engine/conversion_engine.h"
#include "engine/frame_record.h"
#include "job/conversion_job.h"
#include "job/instrument_names.h"
#include "support/fake_engine.h"

namespace pitchloom::test {

// Ints and texts live in separate maps under the same "Section/Key" name, so an int and a text
// with one name never see each other. Reads are not logged; every write succeeds and is appended
// to `writes`.
class MemorySettings final : public SettingsStore {
  public:
    int GetInt(const char* section, const char* key, int fallback) override {
        const auto it = m_ints.find(Name(section, key));
        return it == m_ints.end() ? fallback : it->second;
    }
    std::string GetText(const char* section, const char* key,
                        const std::string& fallback) override {
        const auto it = m_texts.find(Name(section, key));
        return it == m_texts.end() ? fallback : it->second;
    }
    bool WriteInt(const char* section, const char* key, int value) override {
        m_ints[Name(section, key)] = value;
        writes.push_back(Name(section, key) + "=" + std::to_string(value));
        return true;
    }
    bool WriteText(const char* section, const char* key, const std::string& value) override {
        m_texts[Name(section, key)] = value;
        writes.push_back(Name(section, key) + "=" + value);
        return true;
    }

    // "Section/Key=value" for every write, in order.
    std::vector<std::string> writes;

  private:
    static std::string Name(const char* section, const char* key) {
        return std::string(section) + "/" + key;
    }
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_texts;
};

// Jobs waiting in order; the status operations are logged as "SetDone(folder, name)" etc.
class FakeJobList final : public ConversionJobList {
  public:
    // The path is folder + name joined as is, so the folder must end with its separator.
    void AddWaiting(const std::string& folder, const std::string& name,
                    const MidiOptions& options = {}) {
        m_waiting.push_back(MakeConversionJob(folder + name, options));
    }

    // Returns the front job without removing it, together with the row it will take (the count
    // already taken), or -1 when none waits. Calling it twice without SetConverting gives the same
    // job.
    int GetNextWaitingJob(ConversionJob& job) override {
        if (m_waiting.empty()) {
            return -1;
        }
        job = m_waiting.front();
        return m_taken;
    }
    // The instrument name is looked up from the default options' instrument, so a default job
    // arrives with both filled in.
    ConversionJob LoadDefaultOptions() override {
        ConversionJob job;
        job.instrumentName = InstrumentName(job.options.Instrument);
        return job;
    }
    int currentRow() const override { return m_currentRow; }
    void SetCurrentRow(int row) override {
        m_currentRow = row;
        log.push_back("SetCurrentRow(" + std::to_string(row) + ")");
    }
    void SetConverting() override {
        // A job is consumed only when the current row is the one GetNextWaitingJob handed out. The
        // expected order is GetNextWaitingJob, SetCurrentRow with that row, then SetConverting;
        // any other row leaves the queue as it is.
        if (!m_waiting.empty() && m_taken == m_currentRow) {
            m_waiting.pop_front();
            ++m_taken;
        }
        log.push_back("SetConverting");
    }
    void SetPaused() override { log.push_back("SetPaused"); }
    void SetDone(const std::string& folder, const std::string& name) override {
        ++m_done;
        log.push_back("SetDone(" + folder + ", " + name + ")");
    }
    void SetError(int textId) override {
        log.push_back("SetError(" + std::to_string(textId) + ")");
    }
    void SetStopped() override { log.push_back("SetStopped"); }
    int CountWaiting() const override { return static_cast<int>(m_waiting.size()); }
    int CountDone() const override { return m_done; }
    // Taken plus waiting counts every job ever added, whatever its status.
    int CountAll() const override { return m_taken + CountWaiting(); }

    std::vector<std::string> log;

  private:
    std::deque<ConversionJob> m_waiting;
    int m_taken = 0;
    // -1 until the first SetCurrentRow, matching no row that GetNextWaitingJob returns.
    int m_currentRow = -1;
    int m_done = 0;
};

// Every call is logged as short text in `calls`, in order. The latest stage, bar and time are also
// kept, so a test can check the final state without searching the log.
class RecordingDisplay final : public ConversionDisplay {
  public:
    void ShowStage(int stage) override {
        shownStage = stage;
        calls.push_back("stage " + std::to_string(stage));
    }
    void SetProgress(int units) override {
        bar = units;
        calls.push_back("bar " + std::to_string(units));
    }
    void SetRemainingTime(const std::string& text) override {
        time = text;
        calls.push_back("time " + text);
    }
    void SetCounts(int done, int all) override {
        calls.push_back("counts " + std::to_string(done) + "/" + std::to_string(all));
    }
    void SetJobNames(const std::string& waveName, const std::string& instrumentName) override {
        calls.push_back("names " + waveName + " / " + instrumentName);
    }
    void JobStarting(const ConversionJob& job) override {
        calls.push_back("start " + job.waveName);
    }
    void JobPaused() override { calls.push_back("paused"); }
    void JobResumed() override { calls.push_back("resumed"); }
    void StopTimers() override { calls.push_back("stop timers"); }
    void StopPlayback() override { calls.push_back("stop playback"); }
    void Beep() override { calls.push_back("beep"); }

    // Whether `call` was recorded.
    bool Saw(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) return true;
        }
        return false;
    }

    std::vector<std::string> calls;
    int shownStage = 0;
    int bar = 0;
    std::string time;
};

// Serves `frameCount` silent frames and records the engine operations it is asked for.
class ScriptedEngine final : public FakeEngine {
  public:
    explicit ScriptedEngine(int frameCount) : FakeEngine({}, frameCount) {}

    // Records the options and keeps the callback so a test can deliver reports itself through
    // lastCallback. It always answers Opening but never changes `state`, so GetState reports only
    // what the test sets.
    EngineState Start(const EngineStartOptions& options, EngineCallback callback) override {
        starts.push_back(options);
        lastCallback = std::move(callback);
        return EngineState::Opening;
    }
    // Counts the request and returns the current state unchanged; no worker runs, so nothing moves
    // the state to Idle.
    EngineState Stop() override {
        ++stops;
        return state;
    }
    // Both set the flag and return its new value, which IsPaused then reports.
    int Resume() override { return paused = 0; }
    int Pause() override { return paused = 1; }
    EngineState GetState() override { return state; }
    int IsPaused() override { return paused; }

    std::vector<EngineStartOptions> starts;
    EngineCallback lastCallback;
    EngineState state = EngineState::Idle;
    int paused = 0;
    int stops = 0;
};

}  // namespace pitchloom::test
