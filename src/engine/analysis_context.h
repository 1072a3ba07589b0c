// AnalysisContext: what the analysis passes of one run may reach of the engine: the run's analyser,
// its frame records and the job's engine options.
#pragma once

#include "engine/frame_record.h"
#include "engine/spectrum_analyzer.h"

namespace pitchloom {

struct AnalysisContext {
    SpectrumAnalyzer* analyzer = nullptr;
    FrameRecord* records = nullptr;
    int frameCount = 0;
    int everyTransitionOnsets = 0;  // onset detection option 2
    int transitionOnsets = 0;       // onset detection option 1 or 2
    int brightnessIndex = 9;        // brightness gain + 1, 1 ... 16
    int cleanNotes = 0;             // 1: CleanNotes runs after the note assignment
    double minPitchBin = 0.0;       // lowest pitch searched, in 8192-point bins
    double maxPitchBin = 0.0;       // highest pitch searched, in 8192-point bins
    // The voiced segment the pitch correction is in, carried from one frame to the next of one
    // Deciding stage; a fresh context starts at 0 and the last frame (-1 stands for it).
    mutable int segmentStart = 0;
    mutable int segmentEnd = -1;
};

}  // namespace pitchloom
