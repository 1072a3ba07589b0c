// ConversionDisplay: what the conversion driver draws and switches on the main view. The desktop
// program's view implements it; tests record the calls.
#pragma once

#include <string>

#include "job/conversion_job.h"

namespace pitchloom {

class ConversionDisplay {
  public:
    virtual ~ConversionDisplay() = default;

    // Light stage lamp k (1-4), or show only the activity icon (0).
    virtual void ShowStage(int stage) = 0;
    // Fill the progress bar to p units of 2 pixels (0-112); 0 empties it.
    virtual void SetProgress(int units) = 0;
    // Redraw the remaining-time field with text ("" leaves it empty).
    virtual void SetRemainingTime(const std::string& text) = 0;
    // The done count and the count of all rows of the list.
    virtual void SetCounts(int done, int all) = 0;
    // The wave file name and instrument name of the current job.
    virtual void SetJobNames(const std::string& waveName, const std::string& instrumentName) = 0;

    // A job is about to start: start its wave playback when enabled and the activity animation.
    virtual void JobStarting(const ConversionJob& job) = 0;
    // The running job was paused or resumed: switch the animation and the playback.
    virtual void JobPaused() = 0;
    virtual void JobResumed() = 0;
    // A job has ended: stop the animation and pause-blink timers.
    virtual void StopTimers() = 0;
    // Stop and close the wave playback, when playback is enabled.
    virtual void StopPlayback() = 0;
    // The completion sound.
    virtual void Beep() = 0;
};

}  // namespace pitchloom
