/*
 * Runs the list's jobs through the engine one at a time. StartNextJob hands the engine a callback
 * that ends in HandleReport. Each report updates the timing, then the stage lamp and bar, and the
 * final Idle report settles the job and may start the next. The timing holds the saved profile,
 * the measured stage times and the pause totals: a report with count 0 begins a stage, and one
 * whose count equals the job's frame count ends it. Pause and Resume time each pause so that
 * paused time is left out of elapsed times.
 */
#include "conversion/conversion_driver.h"

#include <limits>

#include "conversion/job_settlement.h"

namespace pitchloom {

namespace {

constexpr int kPercent = 100;

// Only stages in this range are measured, rebased and learned.
bool IsTimedStage(EngineState state) {
    return StageNumber(state) >= kFirstTimedStage && StageNumber(state) <= kLastStage;
}

}  // namespace

ConversionDriver::ConversionDriver(IConversionEngine& engine, ConversionJobList& list,
                                   SettingsStore& settings, ConversionDisplay& display,
                                   MultimediaClock clock)
    : m_engine(engine),
      m_list(list),
      m_settings(settings),
      m_display(display),
      m_clock(std::move(clock)) {
    // The defaults fill every stage's share, including Opening's 1. Then the timed stages are
    // overwritten from the settings.
    m_timing.barWeight = DefaultBarWeights();
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        m_timing.barWeight[k] = m_settings.Read(settings::kBarWeight[k - kFirstTimedStage]);
    }
}

void ConversionDriver::HandleReport(EngineState state, double fraction, int count,
                                    EngineError error) {
    OnEngineTime(state, count);
    // The fraction is truncated, so 0.999 becomes 99.
    OnEngineProgress(state, static_cast<int>(fraction * kPercent));
    // The done step runs last, after the timing and progress of the final report, so its clearing
    // of the display is what remains.
    if (state == EngineState::Idle) {
        OnEngineDone(error);
    }
}

int ConversionDriver::OnEngineTime(EngineState state, int count) {
    const std::uint32_t now = m_clock();
    ConversionTiming& t = m_timing;
    // Count 0 starts a stage. Job timing begins only when Reading starts, so the job's frame count
    // and profile come from that report.
    if (count == 0) {
        t.stageStart = now;
        t.stagePause = 0;
        if (state == EngineState::Reading) {
            BeginJobTiming(now);
        }
    } else if (static_cast<std::uint32_t>(count) == t.frameCount) {
        EndStage(state, now);
    }
    // Net elapsed time is wall time since the job started minus the pauses of ended stages and of
    // the current one. For example, start 10000, now 25000, pauses 2000 + 500 gives 12500.
    t.netElapsed = ClockDifference(ClockDifference(now, t.jobStart),
                                   SumOfTimedStages(t.stagePaused) + t.stagePause);
    // Remaining time stops at 0 once the elapsed time passes the estimate.
    t.remaining = t.estimate > t.netElapsed ? t.estimate - t.netElapsed : 0;
    DrawRemainingTime();
    return 0;
}

void ConversionDriver::BeginJobTiming(std::uint32_t now) {
    ConversionTiming& t = m_timing;
    t.frameCount = static_cast<std::uint32_t>(m_engine.GetFrameCount());
    t.refFrames = static_cast<std::uint32_t>(m_settings.Read(settings::kFrames));
    // A reference of no frames gives no scale; the estimate then keeps its last value.
    t.frameRatio = t.refFrames != 0 ? static_cast<double>(t.frameCount) / t.refFrames
                                    : std::numeric_limits<double>::infinity();
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        t.saved[k] =
            static_cast<std::uint32_t>(m_settings.Read(settings::kStageTime[k - kFirstTimedStage]));
    }
    t.savedTotal = SumOfTimedStages(t.saved);
    t.stagePaused = {};
    // Without a ratio, the previous job's estimate carries over.
    t.estimate = ProfileEstimate(t.savedTotal, t.frameRatio).value_or(t.estimate);
    t.netElapsed = 0;
    t.remaining = t.estimate;
    t.jobStart = now;
}

void ConversionDriver::EndStage(EngineState state, std::uint32_t now) {
    ConversionTiming& t = m_timing;
    t.stageEnd = now;
    // The stage's own pause is left out of its elapsed time.
    t.stageElapsed = ClockDifference(ClockDifference(now, t.stageStart), t.stagePause);
    // Untimed stages record their elapsed time but store no measurement.
    if (!IsTimedStage(state)) {
        return;
    }
    t.stagePaused[StageNumber(state)] = t.stagePause;
    t.measured[StageNumber(state)] = t.stageElapsed;
    // The stage's pause now counts among the ended stages' pauses, and only there.
    t.stagePause = 0;
    constexpr int kTransforming = StageNumber(EngineState::Transforming);
    constexpr int kAnalysing = StageNumber(EngineState::Analysing);
    // After the long spectrum stage, and again after the analysis, the estimate follows how much
    // faster or slower than the profile this job runs. A zero saved time keeps the estimate.
    if (state == EngineState::Transforming) {
        // The frame ratio is on both sides and cancels, so this is saved total × measured / saved.
        // For example, 40000 × 30000 / 20000 = 60000.
        t.estimate = RebasedEstimate(t.savedTotal, t.measured[kTransforming],
                                     t.saved[kTransforming], t.frameRatio)
                         .value_or(t.estimate);
    } else if (state == EngineState::Analysing) {
        t.estimate =
            RebasedEstimate(t.savedTotal, t.measured[kTransforming] + t.measured[kAnalysing],
                            t.saved[kTransforming] + t.saved[kAnalysing], t.frameRatio)
                .value_or(t.estimate);
    } else if (state == EngineState::Deciding) {
        // Learning happens only at the end of Deciding, so a job stopped earlier writes no
        // profile.
        LearnProfile();
    }
}

// Written in this order: the stage times, the bar shares, the frame count. The write results are
// ignored: a profile that cannot be stored only makes the next estimate less apt.
void ConversionDriver::LearnProfile() {
    ConversionTiming& t = m_timing;
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        m_settings.Write(settings::kStageTime[k - kFirstTimedStage],
                         static_cast<int>(t.measured[k]));
    }
    t.measuredTotal = SumOfTimedStages(t.measured);
    // A job too short to measure keeps the shares it had.
    if (const std::optional<BarWeights> learned = LearnedBarWeights(t.measured)) {
        for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
            t.barWeight[k] = (*learned)[k];
        }
    }
    for (int k = kFirstTimedStage; k <= kLastStage; ++k) {
        m_settings.Write(settings::kBarWeight[k - kFirstTimedStage], t.barWeight[k]);
    }
    // This count becomes the reference that the next job's frame ratio divides by.
    m_settings.Write(settings::kFrames, static_cast<int>(t.frameCount));
}

void ConversionDriver::DrawRemainingTime() {
    const MinutesSeconds time = RemainingMinutesSeconds(m_timing.remaining);
    // An unchanged time is skipped only while a lamp is lit. With no stage shown, the field is
    // always redrawn, which empties it.
    if (time == m_lastTime && m_stageShown != 0) {
        return;
    }
    m_display.SetRemainingTime(m_stageShown != 0 ? FormatRemainingTime(time) : std::string());
    m_lastTime = time;
}

int ConversionDriver::OnEngineProgress(EngineState state, int percent) {
    const StageAndBar shown = StageAndBarFor(state, percent, m_timing.barWeight);
    // kStageUnchanged leaves the lamp as it is.
    if (shown.stage != kStageUnchanged) {
        ShowStage(shown.stage);
    }
    if (shown.bar != m_lastBar) {
        SetProgress(shown.bar);
    }
    return 0;
}

void ConversionDriver::ShowStage(int stage) {
    if (stage != m_stageShown) {
        m_stageShown = stage;
        m_display.ShowStage(stage);
    }
}

void ConversionDriver::SetProgress(int units) {
    m_lastBar = units;
    m_display.SetProgress(units);
}

int ConversionDriver::OnEngineDone(EngineError code) {
    // The order matters. The job is settled while m_job is still the finished one. Clearing
    // m_converting lets ShowNextJob load the next waiting job and StartNextJob proceed. Unlighting
    // the lamp before DrawRemainingTime empties the time field.
    m_display.StopTimers();
    SettleJob(code);
    m_converting = 0;
    ShowStage(0);
    m_display.StopPlayback();
    if (m_settings.IsSet(settings::kSoundDone)) {
        m_display.Beep();
    }
    ShowNextJob();
    ShowCounts();
    DrawRemainingTime();
    SetProgress(0);
    // After a stop the queue halts until the user starts it again.
    if (code != EngineError::Stopped && m_list.CountWaiting() > 0) {
        StartNextJob();
    }
    return 0;
}

void ConversionDriver::SettleJob(EngineError code) {
    // The output choices are read only for a job that has a file to save.
    const OutputSettings output = code == EngineError::None ? OutputChoices() : OutputSettings{};
    const JobSettlement settled = SettleFinishedJob(m_engine, m_job, code, output);
    switch (settled.outcome) {
        case JobOutcome::Saved:
            m_list.SetDone(settled.folder, settled.name);
            break;
        case JobOutcome::Stopped:
            m_list.SetStopped();
            break;
        case JobOutcome::Failed:
            // A failure whose text is kStrNone leaves the row untouched.
            if (settled.statusText != kStrNone) m_list.SetError(settled.statusText);
            break;
    }
}

OutputSettings ConversionDriver::OutputChoices() {
    OutputSettings output;
    output.WhichFolder = m_settings.Read(settings::kWhichFolder);
    output.SaveFolder = m_settings.Read(settings::kSaveFolder, DefaultSaveFolder());
    output.Overwrite = m_settings.Read(settings::kOverwrite);
    return output;
}

void ConversionDriver::ShowNextJob() {
    if (m_converting == 0) {
        ConversionJob next;
        // With no waiting row, a job of the default options is shown.
        m_job = m_list.GetNextWaitingJob(next) >= 0 ? next : m_list.LoadDefaultOptions();
    }
    m_display.SetJobNames(m_job.waveName, m_job.instrumentName);
}

void ConversionDriver::ShowCounts() { m_display.SetCounts(m_list.CountDone(), m_list.CountAll()); }

bool ConversionDriver::StartNextJob() {
    if (m_converting != 0) {
        return false;
    }
    ConversionJob job;
    const int row = m_list.GetNextWaitingJob(job);
    if (row < 0) {
        return false;
    }
    m_job = job;
    m_list.SetCurrentRow(row);
    // The job is marked converting before Start, so the Start/Pause command during it pauses
    // instead of starting another.
    m_converting = 1;
    m_list.SetConverting();
    m_display.JobStarting(m_job);
    // The owner's bridge is preferred. Without one, reports call HandleReport directly on the
    // engine's thread.
    EngineCallback callback = m_bridge;
    if (!callback) {
        callback = [this](EngineState state, double fraction, int count, EngineError error) {
            HandleReport(state, fraction, count, error);
        };
    }
    m_engine.Start(EngineOptionsFor(m_job, m_settings.IsSet(settings::kNormalize)),
                   std::move(callback));
    return true;
}

void ConversionDriver::StartOrPause() {
    if (m_converting == 0) {
        if (m_list.CountWaiting() > 0) {
            StartNextJob();
        }
    } else if (m_engine.IsPaused() != 0) {
        Resume();
    } else {
        Pause();
    }
}

void ConversionDriver::Pause() {
    if (m_converting == 0) {
        return;
    }
    // The start of the pause is kept so that Resume can add its length.
    m_timing.pauseStart = m_clock();
    m_engine.Pause();
    m_list.SetPaused();
    m_display.JobPaused();
}

// The engine makes no report while paused, so the pause is subtracted from the stage's and the
// job's elapsed time afterwards.
void ConversionDriver::Resume() {
    if (m_converting == 0) {
        return;
    }
    // The pause is added to the current stage, so a pause that spans a stage change counts against
    // the stage in which it ends.
    m_timing.stagePause += m_clock() - m_timing.pauseStart;
    m_engine.Resume();
    m_list.SetConverting();
    m_display.JobResumed();
}

void ConversionDriver::Cancel() {
    // An idle engine has nothing to stop. Otherwise the engine's final report settles the job.
    if (m_engine.GetState() != EngineState::Idle) {
        m_engine.Stop();
    }
}

}  // namespace pitchloom
