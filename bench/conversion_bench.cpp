// conversion_bench: the real-time factor of a whole conversion of a sung-like melody, the share
// of each stage, and the peak memory.
//
//   conversion_bench [SECONDS...]     (default: 60 600)
//
// For each length it synthesizes a melody (tests/support/sung_melody.h) into a WAV file in
// $TMPDIR; a fresh child process (this program with --convert FILE) converts it with one engine
// on one core (pinned to one CPU) and renders the MIDI file, then prints audio seconds per wall
// second, the time of each stage and of the passes inside Analysing and Deciding, and its peak
// resident memory, which so holds the conversion alone.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/conversion_engine.h"
#include "engine/signal_layout.h"
#include "job/conversion_job.h"
#include "job/midi_options.h"
#include "midi/midi_file_builder.h"
#include "support/sung_melody.h"
#include "support/wave_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
using pitchloom::ConversionEngine;
using pitchloom::EngineState;

struct Report {
    int state;
    double fraction;
    Clock::time_point at;
};

// Collects every report of one run with its time and waits for the final one.
class Timeline {
  public:
    pitchloom::EngineCallback Callback() {
        return [this](EngineState state, double fraction, int, pitchloom::EngineError error) {
            std::lock_guard lock(m_mutex);
            m_reports.push_back({pitchloom::StageNumber(state), fraction, Clock::now()});
            if (state == EngineState::Idle) {
                m_error = static_cast<int>(error);
                m_done = true;
                m_finished.notify_all();
            }
        };
    }
    int Wait() {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
        return m_error;
    }
    // Time of the first report of a state (its entry) and of its last one.
    Clock::time_point First(int state) const {
        for (const Report& r : m_reports) {
            if (r.state == state) return r.at;
        }
        return {};
    }
    Clock::time_point Last(int state) const {
        Clock::time_point at{};
        for (const Report& r : m_reports) {
            if (r.state == state) at = r.at;
        }
        return at;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<Report> m_reports;
    bool m_done = false;
    int m_error = 0;
};

// User and system time of the whole process so far, in seconds.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Peak resident memory of the process in MB, from /proc (VmHWM).
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return -1.0;
}

bool PinToOneCpu() {
    cpu_set_t current;
    if (sched_getaffinity(0, sizeof(current), &current) != 0) return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &current)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    return false;
}

// Converts one file and prints the measurements; returns the process's exit code.
int ConvertAndReport(const std::filesystem::path& wave) {
    const bool pinned = PinToOneCpu();
    std::filesystem::path midi = wave;
    midi.replace_extension(".mid");

    pitchloom::ConversionEnginePtr engine(pitchloom::CreateConversionEngine());
    Timeline timeline;
    const pitchloom::MidiOptions options;
    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    engine->Start(
        pitchloom::EngineOptionsFor(pitchloom::MakeConversionJob(wave.string(), options), true),
        timeline.Callback());
    const int error = timeline.Wait();
    const Clock::time_point converted = Clock::now();
    pitchloom::MidiFileBuilder builder;
    builder.WriteHeader(options);
    builder.WriteEvents(*engine);
    const bool saved = builder.Save(midi.string());
    const Clock::time_point end = Clock::now();
    const double cpu = CpuSeconds() - cpuStart;

    const double audio = engine->GetFrameCount() * pitchloom::layout::kHop /
                         static_cast<double>(pitchloom::layout::kSampleRate);
    const double wall = Seconds(start, end);
    std::printf("\n%.0f s of audio (%d frames): %s, MIDI %s\n", audio, engine->GetFrameCount(),
                error == 0 ? "converted" : "FAILED", saved ? "saved" : "NOT SAVED");
    std::printf("  wall %.3f s, real-time factor %.1f (audio seconds per wall second)\n", wall,
                audio / wall);
    // On a busy machine the wall time includes waiting for the CPU; the CPU time does not.
    std::printf("  CPU %.3f s (user + system), %.1f audio seconds per CPU second\n", cpu,
                audio / cpu);

    const auto state = [](EngineState s) { return static_cast<int>(s); };
    struct Part {
        const char* name;
        double seconds;
    };
    const Part parts[] = {
        {"Opening", Seconds(timeline.First(state(EngineState::Opening)),
                            timeline.First(state(EngineState::Reading)))},
        {"Reading", Seconds(timeline.First(state(EngineState::Reading)),
                            timeline.First(state(EngineState::Storing)))},
        {"Storing", Seconds(timeline.First(state(EngineState::Storing)),
                            timeline.First(state(EngineState::Transforming)))},
        {"Transforming", Seconds(timeline.First(state(EngineState::Transforming)),
                                 timeline.First(state(EngineState::Analysing)))},
        {"Analysing: AnalyzeFrame", Seconds(timeline.First(state(EngineState::Analysing)),
                                            timeline.Last(state(EngineState::Analysing)))},
        {"Analysing: MarkSegments", Seconds(timeline.Last(state(EngineState::Analysing)),
                                            timeline.First(state(EngineState::Deciding)))},
        {"Deciding: CorrectFramePitch", Seconds(timeline.First(state(EngineState::Deciding)),
                                                timeline.Last(state(EngineState::Deciding)))},
        {"Deciding: AssignNotes", Seconds(timeline.Last(state(EngineState::Deciding)),
                                          timeline.Last(state(EngineState::Idle)))},
        {"MIDI file", Seconds(converted, end)},
    };
    for (const Part& part : parts) {
        std::printf("  %-28s %8.3f s  %5.1f %%\n", part.name, part.seconds,
                    100.0 * part.seconds / wall);
    }
    std::printf("  peak RSS %.1f MB, %s\n", PeakRssMb(),
                pinned ? "pinned to one CPU" : "NOT pinned (affinity refused)");
    std::error_code ec;
    std::filesystem::remove(midi, ec);
    return error == 0 && saved ? 0 : 1;
}

// Synthesizes `seconds` of melody and has a child process convert it.
bool Measure(const char* self, double seconds, const std::filesystem::path& folder) {
    const std::filesystem::path wave =
        folder / ("bench-melody-" + std::to_string(getpid()) + ".wav");
    pitchloom::test::WriteWave(
        wave, pitchloom::test::SingMelody(pitchloom::test::LongMelody(seconds), seconds));
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, "--convert", wave.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    std::error_code ec;
    std::filesystem::remove(wave, ec);
    if (!ran) std::fprintf(stderr, "the conversion of %.0f s failed\n", seconds);
    return ran;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--convert") return ConvertAndReport(argv[2]);
    std::vector<double> lengths;
    for (int i = 1; i < argc; ++i) {
        const double seconds = std::strtod(argv[i], nullptr);
        if (!(seconds >= 1.0)) {
            std::fprintf(stderr, "usage: %s [SECONDS...]  (each at least 1)\n", argv[0]);
            return 2;
        }
        lengths.push_back(seconds);
    }
    if (lengths.empty()) lengths = {60.0, 600.0};
    std::printf("conversion_bench: onset mode 0, default options\n");
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    bool allRan = true;
    for (double seconds : lengths) allRan = Measure("/proc/self/exe", seconds, folder) && allRan;
    return allRan ? 0 : 1;
}
