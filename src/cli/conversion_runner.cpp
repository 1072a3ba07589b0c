/*
 * Blocks the calling thread until the engine reports Idle, passes every earlier report to
 * onProgress, and returns the error from the Idle report.
 */
#include "cli/conversion_runner.h"

#include <condition_variable>
#include <mutex>

namespace pitchloom::cli {

EngineError RunConversion(ConversionEngine& engine, const EngineStartOptions& options,
                          const ProgressFunction& onProgress) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    EngineError error = EngineError::None;
    auto callback = [&](EngineState state, double fraction, int /*count*/, EngineError result) {
        // Only the Idle report ends the run.
        if (state != EngineState::Idle) {
            if (onProgress) onProgress(state, fraction);
            return;
        }
        std::lock_guard lock(mutex);
        error = result;
        done = true;
        ended.notify_one();
    };
    engine.Start(options, callback);
    std::unique_lock lock(mutex);
    // The predicate covers an Idle report that arrives before waiting starts, as well as spurious
    // wakeups.
    ended.wait(lock, [&] { return done; });
    return error;
}

}  // namespace pitchloom::cli
