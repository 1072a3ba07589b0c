// The engine's stage and result codes, as reported through the EngineCallback.
#pragma once

#include <functional>

namespace pitchloom {

enum class EngineState : int {
    Idle = 0,          // no run; also the state in which every end of a run is reported
    Opening = 1,       // open and check the wave file, prepare buffer, analyser and sample store
    Reading = 2,       // read all blocks into the sample store and track the peaks
    Storing = 3,       // hand every block, scaled by the normalisation gain, to the analyser
    Transforming = 4,  // compute and store the spectra of every frame
    Analysing = 5,     // per-frame pitch analysis, then voiced segments and onsets
    Deciding = 6,      // per-frame pitch correction and brightness, then note assignment
};

enum class EngineError : int {
    None = 0,
    OpenFailed = 1,
    NotWave = 2,
    UnsupportedFormat = 3,
    AllocFailed = 4,
    LockFailed = 5,
    ReadFailed = 6,
    AnalyzerFailed = 7,
    TempFileFailed = 8,
    Stopped = 9,
};

// Called on the worker thread with (state, fraction 0.0 ... 1.0, count, error). Every stage entry
// reports (state, 0.0, 0, 0); every end of a run reports (0, ...) with the error, the state already
// Idle. An empty callback means nothing is reported.
using EngineCallback = std::function<void(int state, double fraction, int count, int error)>;

}  // namespace pitchloom
