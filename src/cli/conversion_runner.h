// Runs one conversion on an engine and waits for its end: the command-line converter's stand-in
// for the desktop program's message loop.
#pragma once

#include <functional>

#include "engine/conversion_engine.h"

namespace pitchloom::cli {

// Called on the engine's worker thread for every report before the final one.
using ProgressFunction = std::function<void(EngineState state, double fraction)>;

// Starts a run of `options` on the idle `engine` and blocks until the run's final report.
// Returns the run's result.
EngineError RunConversion(ConversionEngine& engine, const EngineStartOptions& options,
                          const ProgressFunction& onProgress);

}  // namespace pitchloom::cli
