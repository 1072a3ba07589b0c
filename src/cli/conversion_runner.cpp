#include "cli/conversion_runner.h"

#include <condition_variable>
#include <mutex>

namespace pitchloom::cli {

EngineError RunConversion(ConversionEngine& engine, const std::string& path, int normalise,
                          const MidiOptions& options, const ProgressFunction& onProgress) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int error = 0;
    auto callback = [&](int state, double fraction, int /*count*/, int result) {
        if (state != static_cast<int>(EngineState::Idle)) {
            if (onProgress) onProgress(static_cast<EngineState>(state), fraction);
            return;
        }
        std::lock_guard lock(mutex);
        error = result;
        done = true;
        ended.notify_one();
    };
    engine.Start(path, normalise, options.EveryTransitionOnsets(), options.TransitionOnsets(),
                 options.BrightnessGain, callback);
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
    return static_cast<EngineError>(error);
}

}  // namespace pitchloom::cli
