// What the benchmarks measure a conversion against: the floor of its cost, the three bare
// transforms of a frame (8192, 2048 and 512 points, on the FFTW plans the engine makes), which
// every frame needs at least once; and the timing helpers the benchmarks share.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/dsp.h"

namespace pitchloom::bench {

// CPU time of the calling thread (user and system), which other programs on a busy machine do not
// inflate as they do wall-clock time.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct FloorTime {
    double cpu;   // seconds per frame, thread CPU time
    double wall;  // seconds per frame
};

// The three bare transforms of a frame, the median over batches of frames; the input is any fixed
// signal.
inline FloorTime BareTransformFloor(int framesPerBatch = 500, int batches = 15) {
    auto f8192 = ForwardFft::Create(8192);
    auto f2048 = ForwardFft::Create(2048);
    auto f512 = ForwardFft::Create(512);
    for (auto* fft : {f8192.get(), f2048.get(), f512.get()}) {
        for (int i = 0; i < fft->Size(); ++i) fft->Input()[i] = std::sin(0.01 * i * i);
    }
    std::vector<double> cpu, wall;
    for (int b = 0; b < batches; ++b) {
        const double startCpu = ThreadCpuSeconds();
        const double startWall = WallSeconds();
        for (int f = 0; f < framesPerBatch; ++f) {
            f8192->Execute();
            f2048->Execute();
            f512->Execute();
        }
        cpu.push_back((ThreadCpuSeconds() - startCpu) / framesPerBatch);
        wall.push_back((WallSeconds() - startWall) / framesPerBatch);
    }
    return {Median(cpu), Median(wall)};
}

}  // namespace pitchloom::bench
