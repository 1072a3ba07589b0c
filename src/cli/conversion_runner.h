// Runs one conversion on an engine and waits for its end: the command-line converter's stand-in
// for the desktop program's message loop.
#pragma once

#include <functional>
#include <string>

#include "engine/conversion_engine.h"
#include "job/midi_options.h"

namespace pitchloom::cli {

// Called on the engine's worker thread for every report before the final one.
using ProgressFunction = std::function<void(EngineState state, double fraction)>;

// Starts `path` on the idle `engine` with the job's engine options and blocks until the run's
// final report. Returns the run's result.
EngineError RunConversion(ConversionEngine& engine, const std::string& path, int normalise,
                          const MidiOptions& options, const ProgressFunction& onProgress);

}  // namespace pitchloom::cli
