// Spectrum benchmark: what each stage of a whole conversion costs per frame, next to the floor
// (the three bare FFTW transforms of a frame, which every frame needs at least once), and the peak
// memory of conversions of 1 and 10 minutes of audio. The analyser computes spectra when they are
// read, so their cost shows in Analysing and Deciding rather than in Transforming.
//
//   bench_spectrum [MINUTES [RUNS]]     stage times over RUNS conversions of MINUTES of audio
//                                        (default 3 minutes, 5 runs), then peak memory
//   bench_spectrum --convert FILE.wav   (internal) one conversion; the parent reads its peak RSS
//
// The test recording is a melody written from a formula: harmonic notes from 110 to 880 Hz with
// vibrato, a little noise and short rests. Files are written to and removed from $TMPDIR.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "bare_transform_floor.h"
#include "engine/conversion_engine.h"
#include "engine/signal_layout.h"

namespace {

// Times are the CPU time of the thread doing the work, so that other programs on a busy machine
// do not inflate them; wall-clock times are printed beside them.
using pitchloom::ConversionEngine;
using pitchloom::EngineError;
using pitchloom::EngineStartOptions;
using pitchloom::EngineState;
using pitchloom::StageNumber;
using pitchloom::bench::Median;
using pitchloom::bench::ThreadCpuSeconds;
using pitchloom::bench::WallSeconds;

constexpr int kSampleRate = pitchloom::layout::kSampleRate;
constexpr int kFrameSamples = pitchloom::layout::kHop;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNoteSeconds = 0.4;
constexpr double kRestSeconds = 0.1;
constexpr double kAmplitude = 0.4;  // of full scale, before normalisation

// ---- Test recording ---------------------------------------------------------------------------

void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes `minutes` of the melody as a 44100 Hz, 16-bit mono wave file, block by block.
bool WriteMelody(const std::string& path, double minutes) {
    static const double kScale[] = {110.0, 146.8, 196.0, 261.6, 329.6, 440.0, 587.3, 880.0};
    const std::uint32_t samples = static_cast<std::uint32_t>(minutes * 60.0 * kSampleRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLe(out, 36 + 2 * samples, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kSampleRate, 4);
    PutLe(out, 2 * kSampleRate, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, 2 * samples, 4);

    const int noteLength = static_cast<int>((kNoteSeconds + kRestSeconds) * kSampleRate);
    const int soundLength = static_cast<int>(kNoteSeconds * kSampleRate);
    std::uint32_t noise = 12345;
    double phase = 0.0;
    std::vector<char> block;
    block.reserve(2 * kFrameSamples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const int note = static_cast<int>(i / noteLength) % 8;
        const int inNote = static_cast<int>(i % noteLength);
        const double t = static_cast<double>(i) / kSampleRate;
        const double vibrato = std::pow(2.0, 0.3 / 12.0 * std::sin(kTwoPi * 5.0 * t));
        phase += kTwoPi * kScale[note] * vibrato / kSampleRate;
        double x = 0.0;
        if (inNote < soundLength) {
            for (int h = 1; h <= 5; ++h) x += std::sin(h * phase) / h;
            x *= kAmplitude / 2.3;
        }
        noise = noise * 1664525u + 1013904223u;
        x += 0.002 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
        const auto s = static_cast<std::int16_t>(std::lround(x * 32767.0));
        block.push_back(static_cast<char>(s & 0xFF));
        block.push_back(static_cast<char>((s >> 8) & 0xFF));
        if (block.size() == block.capacity()) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return static_cast<bool>(out);
}

// ---- One conversion ---------------------------------------------------------------------------

struct RunTimes {
    int frames = 0;
    int error = -1;
    double stageCpu[7] = {};  // seconds, by EngineState
    double stageWall[7] = {};
};

// Converts the file once, timing each stage from its entry report to the next stage's entry (the
// callback runs on the worker thread, so its CPU clock is the worker's).
RunTimes Convert(ConversionEngine& engine, const std::string& path) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    RunTimes times;
    double enteredCpu[7] = {};
    double enteredWall[7] = {};
    int current = 0;
    auto callback = [&](EngineState reported, double fraction, int count, EngineError result) {
        const int state = StageNumber(reported);
        const int error = static_cast<int>(result);
        const double cpu = ThreadCpuSeconds();
        const double wall = WallSeconds();
        std::lock_guard lock(mutex);
        const bool entry = state != 0 && fraction == 0.0 && count == 0;
        if (entry || state == 0) {
            if (current != 0) {
                times.stageCpu[current] = cpu - enteredCpu[current];
                times.stageWall[current] = wall - enteredWall[current];
            }
            current = state;
            enteredCpu[state] = cpu;
            enteredWall[state] = wall;
        }
        if (state == 0) {
            times.frames = count;
            times.error = error;
            finished = true;
            done.notify_all();
        }
    };
    EngineStartOptions options;
    options.wavePath = path;
    engine.Start(options, callback);
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    return times;
}

// ---- Peak memory ------------------------------------------------------------------------------

// Runs `self --convert file` in a child process; returns its peak RSS in KiB, or -1.
long ChildPeakRssKiB(const std::string& self, const std::string& file) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execl(self.c_str(), self.c_str(), "--convert", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

int ConvertOnce(const std::string& path) {
    pitchloom::ConversionEnginePtr engine(pitchloom::CreateConversionEngine());
    if (!engine) return 1;
    const RunTimes times = Convert(*engine, path);
    if (times.error != 0) return 1;
    pitchloom::SpectrumAnalyzer* analyzer = engine->GetAnalyzer();
    const double seconds = static_cast<double>(times.frames) * kFrameSamples / kSampleRate;
    const std::int64_t bytes = analyzer->GetSampleFile()->Size();
    std::printf("    %d frames: analyser sample store %.0f bytes per second of sound\n",
                times.frames, bytes / seconds);
    return 0;
}

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string((dir && *dir) ? dir : "/tmp") + "/pitchloom-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--convert") return ConvertOnce(argv[2]);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string dir = TempDirectory();
    if (dir.empty() || minutes <= 0.0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_spectrum [MINUTES [RUNS]]\n");
        return 2;
    }

    const std::string melody = dir + "/melody.wav";
    if (!WriteMelody(melody, minutes)) {
        std::fprintf(stderr, "cannot write %s\n", melody.c_str());
        return 1;
    }
    pitchloom::ConversionEnginePtr engine(pitchloom::CreateConversionEngine());
    constexpr int kStages = 7;  // by EngineState; 0 (Idle) is not a stage
    std::vector<double> stageCpu[kStages], stageWall[kStages];
    int frames = 0;
    for (int r = 0; r < runs; ++r) {
        const RunTimes t = Convert(*engine, melody);
        if (t.error != 0 || t.frames == 0) {
            std::fprintf(stderr, "conversion failed with error %d\n", t.error);
            return 1;
        }
        frames = t.frames;
        for (int stage = 1; stage < kStages; ++stage) {
            stageCpu[stage].push_back(t.stageCpu[stage] / frames);
            stageWall[stage].push_back(t.stageWall[stage] / frames);
        }
    }
    const pitchloom::bench::FloorTime floor = pitchloom::bench::BareTransformFloor();
    const double floorUs = floor.cpu * 1e6;
    std::printf("%.1f minutes (%d frames), median of %d conversions, microseconds per frame\n",
                minutes, frames, runs);
    std::printf("(thread CPU time; wall-clock time in brackets):\n");
    std::printf("  floor (bare 8192 + 2048 + 512-point transforms) %8.2f  [%.2f]\n", floorUs,
                floor.wall * 1e6);
    static const char* const kStageNames[kStages] = {
        "", "Opening", "Reading", "Storing", "Transforming", "Analysing", "Deciding"};
    double total = 0.0;
    for (int stage = 1; stage < kStages; ++stage) {
        const double us = Median(stageCpu[stage]) * 1e6;
        total += us;
        std::printf("  %-47s %8.2f  [%.2f]\n", kStageNames[stage], us,
                    Median(stageWall[stage]) * 1e6);
    }
    std::printf("  whole conversion                                %8.2f  (%.2f x floor)\n", total,
                total / floorUs);
    engine.reset();
    std::filesystem::remove(melody);

    std::printf("peak resident memory of one conversion:\n");
    long peakKiB[2] = {};
    const double memoryMinutes[2] = {1.0, 10.0};
    for (int i = 0; i < 2; ++i) {
        const double m = memoryMinutes[i];
        const std::string file = dir + "/melody-" + std::to_string(static_cast<int>(m)) + ".wav";
        if (!WriteMelody(file, m)) return 1;
        std::fflush(stdout);  // before the child writes to the same stream
        peakKiB[i] = ChildPeakRssKiB("/proc/self/exe", file);
        std::filesystem::remove(file);
        std::printf("  %4.0f minutes: %8.1f MiB\n", m, peakKiB[i] / 1024.0);
    }
    // What grows is what must: one frame record per frame and the analyser's block level.
    const double extraFrames =
        (memoryMinutes[1] - memoryMinutes[0]) * 60.0 * kSampleRate / kFrameSamples;
    std::printf("  growth %.0f bytes per frame (frame record %zu, analyser block level 8)\n",
                (peakKiB[1] - peakKiB[0]) * 1024.0 / extraFrames, sizeof(pitchloom::FrameRecord));
    std::filesystem::remove(dir);
    return 0;
}
