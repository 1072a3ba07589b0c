// Fuzz target: arbitrary bytes as a wave file, through the engine's Opening and Reading stages.
//
// The bytes become an in-memory file named by its /proc path, the engine opens and reads it as it
// would a file on disk, and the run is stopped once Storing begins. Any crash, hang or sanitizer
// report is a finding; so is a run that passes Reading with a format other than the one supported
// or with more frames than the file holds.
#include <sys/mman.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/conversion_engine.h"
#include "engine/wave_input.h"

namespace {

using pitchloom::ConversionEngine;
using pitchloom::EngineError;
using pitchloom::EngineState;

constexpr int kBlockBytes = 1024;

struct RunEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    EngineError error = EngineError::None;
    bool reachedStoring = false;
};

// An unnamed in-memory file holding data; -1 when it cannot be made.
int MemoryFile(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("wave", MFD_CLOEXEC);
    if (fd < 0) return -1;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ConversionEngine* engine = pitchloom::CreateConversionEngine();
    const int fd = MemoryFile(data, size);
    if (fd < 0 || engine == nullptr) std::abort();

    pitchloom::EngineStartOptions options;
    options.wavePath = "/proc/self/fd/" + std::to_string(fd);
    RunEnd run;
    engine->Start(options, [&](EngineState state, double, int, EngineError error) {
        if (state == EngineState::Storing) {
            run.reachedStoring = true;
            engine->Stop();
        }
        if (state != EngineState::Idle) return;
        std::lock_guard lock(run.mutex);
        run.error = error;
        run.done = true;
        run.ended.notify_one();
    });
    {
        std::unique_lock lock(run.mutex);
        run.ended.wait(lock, [&] { return run.done; });
    }
    ::close(fd);

    if (run.reachedStoring) {
        // Only the supported format gets past Reading, and every frame came from the file.
        const bool supported = engine->GetSampleRate() == pitchloom::kSupportedSampleRate &&
                               engine->GetBitsPerSample() == pitchloom::kSupportedBitsPerSample &&
                               engine->GetChannels() == pitchloom::kSupportedChannels;
        const auto frames = static_cast<std::size_t>(engine->GetFrameCount());
        if (!supported || frames > size / kBlockBytes + 1) std::abort();
    }
    return 0;
}
