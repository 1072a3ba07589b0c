// conversion_bench: the real-time factor of a whole conversion of a sung-like melody, the share
// of each stage, and the peak memory.
//
//   conversion_bench [SECONDS...]     (default: 60 600)
//
// For each length it synthesizes a melody (tests/support/sung_melody.h) into a WAV file in
// $TMPDIR, converts it with one engine on one core (the process is pinned to one CPU) and renders
// the MIDI file, then prints audio seconds per wall second, the time of each stage and of the
// passes inside Analysing and Deciding, and the peak resident memory of the conversion (the
// synthesis's own memory is excluded by resetting the peak before the conversion starts).
#include <sched.h>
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
#include "joblist/midi_options.h"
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
        return [this](int state, double fraction, int, int error) {
            std::lock_guard lock(m_mutex);
            m_reports.push_back({state, fraction, Clock::now()});
            if (state == 0) {
                m_error = error;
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

// Lets the peak start again from the current resident memory; false where the kernel refuses.
bool ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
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

void Measure(double seconds, const std::filesystem::path& folder) {
    const std::filesystem::path wave = folder / "bench-melody.wav";
    const std::filesystem::path midi = folder / "bench-melody.mid";
    pitchloom::test::WriteWave(
        wave, pitchloom::test::SingMelody(pitchloom::test::LongMelody(seconds), seconds));
    const bool peakReset = ResetPeakRss();

    pitchloom::ConversionEnginePtr engine(pitchloom::CreateConversionEngine());
    Timeline timeline;
    const pitchloom::MidiOptions options;
    const Clock::time_point start = Clock::now();
    engine->Start(wave.string(), 1, options.EveryTransitionOnsets(), options.TransitionOnsets(),
                  options.BrightnessGain, timeline.Callback());
    const int error = timeline.Wait();
    const Clock::time_point converted = Clock::now();
    pitchloom::MidiFileBuilder builder;
    builder.WriteHeader(options);
    builder.WriteEvents(*engine);
    const bool saved = builder.Save(midi.string());
    const Clock::time_point end = Clock::now();

    const double audio = engine->GetFrameCount() * 512.0 / 44100.0;
    const double wall = Seconds(start, end);
    std::printf("\n%.0f s of audio (%d frames): %s, MIDI %s\n", audio, engine->GetFrameCount(),
                error == 0 ? "converted" : "FAILED", saved ? "saved" : "NOT SAVED");
    std::printf("  wall %.3f s, real-time factor %.1f (audio seconds per wall second)\n", wall,
                audio / wall);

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
    std::printf("  peak RSS %.1f MB%s\n", PeakRssMb(),
                peakReset ? "" : " (includes the synthesis: the peak could not be reset)");
    std::error_code ec;
    std::filesystem::remove(wave, ec);
    std::filesystem::remove(midi, ec);
}

}  // namespace

int main(int argc, char** argv) {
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
    const bool pinned = PinToOneCpu();
    std::printf("conversion_bench: %s, onset mode 0, default options\n",
                pinned ? "pinned to one CPU" : "NOT pinned (affinity refused)");
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (double seconds : lengths) Measure(seconds, folder);
    return 0;
}
