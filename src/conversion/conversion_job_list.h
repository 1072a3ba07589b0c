// ConversionJobList: what the conversion driver needs of the conversion list. The desktop
// program's list model implements it; tests may use a fake.
//
// The status operations act on the list's current row only (the row of the job being or last
// converted), do nothing to a row that is not in the expected status, and always set the list's
// run state.
#pragma once

#include <string>

#include "job/conversion_job.h"

namespace pitchloom {

class ConversionJobList {
  public:
    virtual ~ConversionJobList() = default;

    // Fills job from the first waiting row from the top and returns that row; -1 (job untouched)
    // when no row waits.
    virtual int GetNextWaitingJob(ConversionJob& job) = 0;
    // A job without a file, with the stored options of new jobs.
    virtual ConversionJob LoadDefaultOptions() = 0;

    virtual int currentRow() const = 0;
    virtual void SetCurrentRow(int row) = 0;

    // Waiting or Paused -> Converting.
    virtual void SetConverting() = 0;
    // Converting -> Paused.
    virtual void SetPaused() = 0;
    // Converting -> Done, with the MIDI file written as folder + name.
    virtual void SetDone(const std::string& folder, const std::string& name) = 0;
    // Converting -> failed, showing string textId as the status.
    virtual void SetError(int textId) = 0;
    // Converting or Paused -> Waiting; the current row moves up one, so that the stopped job
    // counts again as still to come.
    virtual void SetStopped() = 0;

    virtual int CountWaiting() const = 0;
    virtual int CountDone() const = 0;
    virtual int CountAll() const = 0;
};

}  // namespace pitchloom
