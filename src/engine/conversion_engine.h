// ConversionEngine: turns one wave file into per-frame analysis results on a worker thread.
//
// The owner starts a run with the wave path and the job's engine options and follows it through
// the callback. A run is six stages (Opening, Reading, Storing, Transforming, Analysing, Deciding);
// each reports progress every K items and can be paused and stopped at those points. The results of
// a completed run (frame records, analyser, format fields) stay valid until the next run replaces
// them. Destroying an engine waits for its workers to end, so a running run is best stopped
// first; a failed allocation on the worker ends the run with AllocFailed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/engine_codes.h"
#include "engine/frame_record.h"
#include "engine/signal_layout.h"
#include "engine/spectrum_analyzer.h"

namespace pitchloom {

// The engine's operations, in their fixed slot order.
class IConversionEngine {
  public:
    virtual ~IConversionEngine() = default;
    // Starts a run when the engine is idle; returns the state after the start (the running
    // state, or the active state when a run was already going and nothing changed).
    virtual EngineState Start(const EngineStartOptions& options, EngineCallback callback) = 0;
    virtual EngineState Stop() = 0;
    virtual int Resume() = 0;
    virtual int Pause() = 0;
    virtual EngineState GetState() = 0;
    virtual int IsPaused() = 0;
    virtual const FrameRecord* GetFrameRecord(int index) = 0;
    virtual SpectrumAnalyzer* GetAnalyzer() = 0;
    virtual int GetSampleRate() = 0;
    virtual int GetBitsPerSample() = 0;
    virtual int GetChannels() = 0;
    virtual int GetDataBytes() = 0;
    virtual int GetFrameCount() = 0;
};

class ConversionEngine;

// Makes an engine; null when memory runs out.
ConversionEngine* CreateConversionEngine();
// Destroys an engine made by CreateConversionEngine; tolerates null.
void DestroyConversionEngine(ConversionEngine* engine);

struct ConversionEngineDeleter {
    void operator()(ConversionEngine* engine) const { DestroyConversionEngine(engine); }
};
using ConversionEnginePtr = std::unique_ptr<ConversionEngine, ConversionEngineDeleter>;

class ConversionEngine final : public IConversionEngine {
  public:
    static constexpr int kBlockBytes = layout::kBlockBytes;  // one block is one frame
    static constexpr int kBlockSamples = layout::kHop;
    static constexpr int kPauseSleepMs = 100;

    ConversionEngine();
    ~ConversionEngine() override;
    ConversionEngine(const ConversionEngine&) = delete;
    ConversionEngine& operator=(const ConversionEngine&) = delete;

    EngineState Start(const EngineStartOptions& options, EngineCallback callback) override;
    EngineState Stop() override;
    int Resume() override;
    int Pause() override;
    EngineState GetState() override;
    int IsPaused() override;
    const FrameRecord* GetFrameRecord(int index) override;
    SpectrumAnalyzer* GetAnalyzer() override;
    int GetSampleRate() override;
    int GetBitsPerSample() override;
    int GetChannels() override;
    int GetDataBytes() override;
    int GetFrameCount() override;

    double MinPitchBin() const { return m_minPitchBin; }
    double MaxPitchBin() const { return m_maxPitchBin; }
    const std::string& WavePath() const { return m_wavePath; }
    // The system's reason for the last run's failure where one is known (the temporary store's
    // failed write or read: "No space left on device"); empty otherwise. Read it in or after the
    // final report.
    std::error_code FailureCause() const { return m_failureCause; }
    int BrightnessIndex() const { return m_brightnessIndex; }

  private:
    class Run;
    friend class Run;

    void Worker();
    void SetState(EngineState state);
    static void JoinUnlessSelf(std::thread& worker);

    std::string m_wavePath;
    std::error_code m_failureCause;
    int m_normalise = 0;
    int m_everyTransitionOnsets = 0;
    int m_transitionOnsets = 0;
    int m_brightnessIndex = 0;
    int m_cleanNotes = 0;
    int m_sampleRate = 0;
    int m_bitsPerSample = 0;
    int m_channels = 0;
    std::uint32_t m_dataBytes = 0;
    std::uint32_t m_frameCount = 0;
    std::unique_ptr<std::uint8_t[]> m_readBuffer;
    EngineCallback m_callback;
    std::unique_ptr<FrameRecord[]> m_frameRecords;
    std::uint32_t m_recordCount = 0;  // how many records m_frameRecords holds
    std::unique_ptr<SpectrumAnalyzer> m_analyzer;
    // Written by the user-interface thread or the worker and read afresh at every look.
    std::atomic<EngineState> m_state{EngineState::Idle};
    std::atomic<int> m_pauseFlag{0};
    std::atomic<int> m_stopFlag{0};
    double m_minPitchBin;
    double m_maxPitchBin;
    std::mutex m_workerMutex;       // guards the worker handles, not the engine's data
    std::thread m_worker;           // the current or last run's worker
    std::thread m_finishingWorker;  // the run before it, which may still be in its final report
};

}  // namespace pitchloom
