// conversion_bench: the real-time factor of a whole conversion of a sung-like melody, the share
// of each stage, the cost per frame against the bare-transform floor, the peak memory and the
// temporary disk.
//
//   conversion_bench [--runs N] [SECONDS...]     (default: 3 runs of 60 and 600)
//
// For each length it synthesizes a melody (tests/support/sung_melody.h) into a WAV file in
// $TMPDIR; a fresh child process (this program with --convert FILE RESULTS) converts it with one
// engine on one core (pinned to one CPU) and renders the MIDI file, then prints audio seconds per
// wall second and per CPU second, the time of each stage and of the passes inside Analysing and
// Deciding, its peak resident memory (which so holds the conversion alone) and the most
// temporary disk its files took at once. It then times the floor in the same process and on the
// same CPU: the three bare transforms of a frame (8192, 2048 and 512 points, FFTW plans as the
// engine makes them), which every frame needs at least once. Each length is converted N times by
// N children; a table of the medians closes, the ratio to the floor being the median of each
// run's own ratio, so that a machine whose speed drifts between runs skews no figure.
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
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
#include "job/conversion_job.h"
#include "job/midi_options.h"
#include "midi/midi_file_builder.h"
#include "support/sung_melody.h"
#include "support/wave_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
using pitchloom::bench::BareTransformFloor;
using pitchloom::bench::FloorTime;

// Seconds of audio in one frame.
constexpr double kFrameSeconds =
    static_cast<double>(pitchloom::layout::kHop) / pitchloom::layout::kSampleRate;
using pitchloom::ConversionEngine;
using pitchloom::EngineState;

struct Report {
    int state;
    double fraction;
    Clock::time_point at;
};

// Disk taken by the temporary files the process holds open: regular files without a name left
// (anonymous or unlinked), as the allocated blocks count them.
long long AnonymousFileBytes() {
    long long bytes = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return -1;
    while (const dirent* entry = readdir(fds)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (fstat(std::atoi(entry->d_name), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) {
            bytes += static_cast<long long>(st.st_blocks) * 512;
        }
    }
    closedir(fds);
    return bytes;
}

// Collects every report of one run with its time and waits for the final one. At the end of each
// stage it also looks at the temporary disk, which only grows until Transforming ends.
class Timeline {
  public:
    pitchloom::EngineCallback Callback() {
        return [this](EngineState state, double fraction, int, pitchloom::EngineError error) {
            const Clock::time_point now = Clock::now();
            const long long disk = fraction == 1.0 ? AnonymousFileBytes() : 0;
            std::lock_guard lock(m_mutex);
            m_peakDisk = std::max(m_peakDisk, disk);
            m_reports.push_back({pitchloom::StageNumber(state), fraction, now});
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
    long long PeakDiskBytes() const { return m_peakDisk; }

  private:
    std::mutex m_mutex;
    long long m_peakDisk = 0;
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

// What a child reports to the closing table, one line of numbers.
struct Result {
    double audio = 0.0;  // seconds
    int frames = 0;
    double wall = 0.0;  // seconds
    double cpu = 0.0;
    double floorCpu = 0.0;  // seconds per frame
    double floorWall = 0.0;
    double peakRssMb = 0.0;
    double diskMb = 0.0;
};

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

// Converts one file, prints the measurements and writes them to `results` for the closing table;
// returns the process's exit code.
int ConvertAndReport(const std::filesystem::path& wave, const std::filesystem::path& results) {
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
    const double peakRss = PeakRssMb();
    const double diskMb = timeline.PeakDiskBytes() / 1e6;
    std::printf("  peak RSS %.1f MB, %s\n", peakRss,
                pinned ? "pinned to one CPU" : "NOT pinned (affinity refused)");
    std::printf("  temporary disk at most %.1f MB (%.1f KB per second of audio)\n", diskMb,
                audio > 0.0 ? diskMb * 1e3 / audio : 0.0);

    const int frames = engine->GetFrameCount();
    const FloorTime floor = BareTransformFloor();
    std::printf(
        "  per frame: %.2f us wall, %.2f us CPU; floor %.2f us CPU (%.2f wall) = %.0fx "
        "real time; the conversion costs %.2fx the floor (CPU)\n",
        1e6 * wall / frames, 1e6 * cpu / frames, 1e6 * floor.cpu, 1e6 * floor.wall,
        kFrameSeconds / floor.cpu, cpu / frames / floor.cpu);

    if (std::FILE* out = std::fopen(results.c_str(), "w")) {
        std::fprintf(out, "%.17g %d %.17g %.17g %.17g %.17g %.17g %.17g\n", audio, frames, wall,
                     cpu, floor.cpu, floor.wall, peakRss, diskMb);
        std::fclose(out);
    }
    std::error_code ec;
    std::filesystem::remove(midi, ec);
    return error == 0 && saved ? 0 : 1;
}

bool ReadResult(const std::filesystem::path& path, Result& r) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return false;
    const bool read =
        std::fscanf(in, "%lf %d %lf %lf %lf %lf %lf %lf", &r.audio, &r.frames, &r.wall, &r.cpu,
                    &r.floorCpu, &r.floorWall, &r.peakRssMb, &r.diskMb) == 8;
    std::fclose(in);
    return read;
}

// The medians of one length's runs; xFloor is the median of the runs' own ratios.
struct Summary {
    Result median;
    double xFloor = 0.0;
    double xFloorLow = 0.0;
    double xFloorHigh = 0.0;
    int runs = 0;
};

template <typename Field>
double MedianOf(const std::vector<Result>& runs, Field field) {
    std::vector<double> values;
    for (const Result& r : runs) values.push_back(field(r));
    return pitchloom::bench::Median(values);
}

Summary Summarize(const std::vector<Result>& runs) {
    Summary s;
    s.runs = static_cast<int>(runs.size());
    s.median = runs.front();
    s.median.wall = MedianOf(runs, [](const Result& r) { return r.wall; });
    s.median.cpu = MedianOf(runs, [](const Result& r) { return r.cpu; });
    s.median.floorCpu = MedianOf(runs, [](const Result& r) { return r.floorCpu; });
    s.median.floorWall = MedianOf(runs, [](const Result& r) { return r.floorWall; });
    s.median.peakRssMb = MedianOf(runs, [](const Result& r) { return r.peakRssMb; });
    s.median.diskMb = MedianOf(runs, [](const Result& r) { return r.diskMb; });
    const auto ratio = [](const Result& r) { return r.cpu / r.frames / r.floorCpu; };
    s.xFloor = MedianOf(runs, ratio);
    s.xFloorLow = s.xFloorHigh = ratio(runs.front());
    for (const Result& r : runs) {
        s.xFloorLow = std::min(s.xFloorLow, ratio(r));
        s.xFloorHigh = std::max(s.xFloorHigh, ratio(r));
    }
    return s;
}

// One line per length, medians of its runs; per-frame costs also relative to the first length's.
void PrintTable(const std::vector<Summary>& summaries) {
    if (summaries.empty()) return;
    std::printf("\n%8s %8s %9s %9s %10s %10s %10s %9s %13s %9s %10s\n", "audio s", "frames",
                "RT wall", "RT CPU", "us/frame", "vs first", "floor us", "x floor", "(runs: range)",
                "RSS MB", "temp MB");
    const Result& front = summaries.front().median;
    const double first = front.cpu / front.frames;
    for (const Summary& s : summaries) {
        const Result& r = s.median;
        const double perFrame = r.cpu / r.frames;
        char range[32];
        std::snprintf(range, sizeof range, "(%d: %.2f-%.2f)", s.runs, s.xFloorLow, s.xFloorHigh);
        std::printf("%8.0f %8d %9.1f %9.1f %10.2f %9.1f%% %10.2f %9.2f %13s %9.1f %10.1f\n",
                    r.audio, r.frames, r.audio / r.wall, r.audio / r.cpu, 1e6 * perFrame,
                    100.0 * (perFrame / first - 1.0), 1e6 * r.floorCpu, s.xFloor, range,
                    r.peakRssMb, r.diskMb);
    }
    std::printf(
        "(medians of each length's runs. RT: audio seconds per wall / CPU second; us/frame, floor "
        "and x floor in CPU time; x floor: the median of the runs' own ratios, and their range; "
        "floor = the three bare transforms of a frame, at %.0fx real time)\n",
        kFrameSeconds / front.floorCpu);
}

// Has a child process convert the file once; false when it failed.
bool ConvertInChild(const char* self, const std::filesystem::path& wave,
                    const std::filesystem::path& resultFile, Result& result) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, "--convert", wave.c_str(), resultFile.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    const bool reported = ran && ReadResult(resultFile, result);
    std::error_code ec;
    std::filesystem::remove(resultFile, ec);
    return reported;
}

// Synthesizes `seconds` of melody and has `runs` child processes convert it in turn.
bool Measure(const char* self, double seconds, int runs, const std::filesystem::path& folder,
             std::vector<Summary>& summaries) {
    const std::string stem = "bench-melody-" + std::to_string(getpid());
    const std::filesystem::path wave = folder / (stem + ".wav");
    const std::filesystem::path resultFile = folder / (stem + ".result");
    pitchloom::test::WriteWave(
        wave, pitchloom::test::SingMelody(pitchloom::test::LongMelody(seconds), seconds));
    std::vector<Result> results;
    bool allReported = true;
    for (int run = 0; run < runs; ++run) {
        Result result;
        if (ConvertInChild(self, wave, resultFile, result)) {
            results.push_back(result);
        } else {
            allReported = false;
            std::fprintf(stderr, "the conversion of %.0f s failed\n", seconds);
        }
    }
    std::error_code ec;
    std::filesystem::remove(wave, ec);
    if (!results.empty()) summaries.push_back(Summarize(results));
    return allReported;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--convert") {
        return ConvertAndReport(argv[2], argv[3]);
    }
    constexpr int kDefaultRuns = 3;
    constexpr int kMostRuns = 100;
    const auto usage = [argv] {
        std::fprintf(stderr,
                     "usage: %s [--runs N] [SECONDS...]  (N 1-%d, each length at least 1)\n",
                     argv[0], kMostRuns);
        return 2;
    };
    int runs = kDefaultRuns;
    std::vector<double> lengths;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs") {
            if (++i == argc) return usage();
            runs = std::atoi(argv[i]);
            if (runs < 1 || runs > kMostRuns) return usage();
            continue;
        }
        const double seconds = std::strtod(argv[i], nullptr);
        if (!(seconds >= 1.0)) return usage();
        lengths.push_back(seconds);
    }
    if (lengths.empty()) lengths = {60.0, 600.0};
    std::printf("conversion_bench: onset mode 0, default options, %d run%s of each length\n", runs,
                runs == 1 ? "" : "s");
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    bool allRan = true;
    std::vector<Summary> summaries;
    for (double seconds : lengths) {
        allRan = Measure("/proc/self/exe", seconds, runs, folder, summaries) && allRan;
    }
    PrintTable(summaries);
    return allRan ? 0 : 1;
}
