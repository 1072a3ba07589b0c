// The engine's stage and result codes, the callback that reports them and the options of a run.
#pragma once

#include <functional>
#include <string>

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

// The stage number of a state (0 Idle ... 6 Deciding), for tables indexed by stage.
constexpr int StageNumber(EngineState state) { return static_cast<int>(state); }

// Called on the worker thread with (state, fraction 0.0 ... 1.0, count, error). Every stage entry
// reports (state, 0.0, 0, None); every end of a run reports (Idle, ...) with the error, the state
// already Idle. An empty callback means nothing is reported.
using EngineCallback =
    std::function<void(EngineState state, double fraction, int count, EngineError error)>;

// What one run converts, and the job's choices that the analysis reads.
struct EngineStartOptions {
    std::string wavePath;
    bool normalise = true;               // scale the samples to 0.99 of full scale first
    bool everyTransitionOnsets = false;  // a new note at every note transition (onset mode 2)
    bool transitionOnsets = false;       // new notes at transitions at all (onset mode 1 or 2)
    int brightnessGain = 8;              // 0 ... 15; the engine keeps it plus 1
    bool cleanNotes = false;             // tidy the assigned notes (CleanNotes)
};

}  // namespace pitchloom
