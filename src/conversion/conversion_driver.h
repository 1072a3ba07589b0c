// ConversionDriver: the user-interface side of a running conversion.
//
// It starts the first waiting job of the conversion list on the engine, turns each engine report
// into a remaining-time estimate, a stage lamp and a progress-bar value on the display, and when
// the engine finishes, settles the job: on success the MIDI file is built, named and saved beside
// the wave file (or in the chosen folder), on failure the job gets the engine's error text, after
// a stop it waits again; then the next waiting job starts, unless the user stopped.
//
// The estimate learns from the last complete job: its stage times, progress-bar shares and frame
// count are written to the Settings section at the end of its stage 6, and the next job scales
// the saved times by its own frame count until its stages 4 and 5 have been measured.
//
// All operations run on the user-interface thread. The engine reports on its worker thread; the
// owner's bridge must bring each report to the user-interface thread and call HandleReport there
// while the worker waits. Without a bridge the handlers run on the worker thread itself, which is
// only right when nothing else touches the driver, list or display meanwhile.
#pragma once

#include <string>

#include "conversion/conversion_display.h"
#include "conversion/conversion_job_list.h"
#include "conversion/conversion_timing.h"
#include "conversion/output_naming.h"
#include "conversion/progress_display.h"
#include "conversion/settings_store.h"
#include "engine/conversion_engine.h"
#include "job/conversion_job.h"
#include "platform/multimedia_clock.h"

namespace pitchloom {

class ConversionDriver {
  public:
    // Reads the progress-bar shares of stages 2-6 from the settings.
    ConversionDriver(IConversionEngine& engine, ConversionJobList& list, SettingsStore& settings,
                     ConversionDisplay& display, MultimediaClock clock = MultimediaTime);
    ConversionDriver(const ConversionDriver&) = delete;
    ConversionDriver& operator=(const ConversionDriver&) = delete;

    // The callback handed to the engine's Start; it must end in HandleReport on this thread.
    void SetEngineBridge(EngineCallback bridge) { m_bridge = std::move(bridge); }

    // One engine report, handled as OnEngineTime, OnEngineProgress (at the fraction as a
    // truncated percentage) and, for the final report (state Idle), OnEngineDone.
    void HandleReport(EngineState state, double fraction, int count, EngineError error);

    // Stage timing and the remaining time, for a report of `count` items in engine state `state`.
    int OnEngineTime(EngineState state, int count);
    // The stage lamp and the progress bar.
    int OnEngineProgress(EngineState state, int percent);
    // Settles the finished job by the engine's result and starts the next one.
    int OnEngineDone(EngineError code);

    // Makes the first waiting job (or, with none, a job of the default options) the current job
    // unless one is converting, and shows its names.
    void ShowNextJob();
    // Shows the done count and the count of all rows.
    void ShowCounts();

    // Starts the first waiting job; false when a job is converting or none waits.
    bool StartNextJob();
    // The Start/Pause command: start when idle and a job waits, else pause or resume.
    void StartOrPause();
    void Pause();
    void Resume();
    // Asks the engine to stop a running job; the job is settled by the final report.
    void Cancel();

    bool IsConverting() const { return m_converting != 0; }
    const ConversionJob& CurrentJob() const { return m_job; }
    const ConversionTiming& Timing() const { return m_timing; }
    int StageShown() const { return m_stageShown; }

  private:
    void BeginJobTiming(std::uint32_t now);
    void EndStage(EngineState state, std::uint32_t now);
    void LearnProfile();
    void DrawRemainingTime();
    void ShowStage(int stage);
    void SetProgress(int units);
    void SettleJob(EngineError code);
    OutputSettings OutputChoices();

    IConversionEngine& m_engine;
    ConversionJobList& m_list;
    SettingsStore& m_settings;
    ConversionDisplay& m_display;
    MultimediaClock m_clock;
    EngineCallback m_bridge;

    ConversionTiming m_timing;
    ConversionJob m_job;  // the job being converted, or the next to be
    int m_converting = 0;
    int m_stageShown = 0;
    // What the display last drew, so that it is redrawn only when it changes.
    int m_lastBar = 0;
    MinutesSeconds m_lastTime{0, 0};
};

}  // namespace pitchloom
