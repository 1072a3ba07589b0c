// pitchloom-cli where outputs can go wrong: conversions racing into one folder, an input that
// --overwrite would destroy, modes of replaced files, files that are not regular, and a standard
// output that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "support/process.h"
#include "support/scratch_dir.h"
#include "support/wave_writer.h"

namespace {

using pitchloom::test::CliResult;
using pitchloom::test::ReadText;
using pitchloom::test::RunCli;
using pitchloom::test::RunCliTogether;
using pitchloom::test::ScratchDir;

constexpr int kParallelRuns = 8;
constexpr int kTrials = 3;

class OutputSafetyTest : public ::testing::Test {
  protected:
    CliResult Run(const std::vector<std::string>& args, const std::string& stdoutTarget = {}) {
        return RunCli(args, m_dir.path(), stdoutTarget);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Wave(const std::string& name, double f0 = 330.0) {
        pitchloom::test::WriteWave(m_dir / name, pitchloom::test::HarmonicTone(f0, 0.3));
        return Path(name);
    }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(folder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDir m_dir;
};

// "song.mid", "song 001.mid", ... "song 00<n-1>.mid", sorted.
std::vector<std::string> NumberedSongs(int n) {
    std::vector<std::string> names{"song.mid"};
    for (int i = 1; i < n; ++i) names.push_back("song 00" + std::to_string(i) + ".mid");
    std::sort(names.begin(), names.end());
    return names;
}

// Eight conversions of one file into one folder at once: eight files under the exact numbered
// names, each printed by exactly one run.
TEST_F(OutputSafetyTest, ParallelConversionsOfOneFileKeepEveryResult) {
    const std::string wave = Wave("song.wav");
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string out = "out" + std::to_string(trial);
        std::filesystem::create_directory(Path(out));
        const std::vector<CliResult> results = RunCliTogether(
            std::vector<std::vector<std::string>>(kParallelRuns, {"-o", Path(out), wave}),
            m_dir.path());
        std::set<std::string> printed;
        for (const CliResult& result : results) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            printed.insert(result.out);
        }
        EXPECT_EQ(printed.size(), static_cast<std::size_t>(kParallelRuns));
        EXPECT_EQ(Names(out), NumberedSongs(kParallelRuns)) << "trial " << trial;
    }
}

// Two different recordings both called song.wav, converted into one folder at once: both
// results survive, four copies of each.
TEST_F(OutputSafetyTest, ParallelConversionsOfTwoSongsKeepBoth) {
    std::filesystem::create_directories(Path("low"));
    std::filesystem::create_directories(Path("high"));
    const std::string low = Wave("low/song.wav", 220.0);
    const std::string high = Wave("high/song.wav", 440.0);
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string out = "out" + std::to_string(trial);
        std::filesystem::create_directory(Path(out));
        std::vector<std::vector<std::string>> runs;
        for (int i = 0; i < kParallelRuns; ++i)
            runs.push_back({"-o", Path(out), i % 2 ? low : high});
        for (const CliResult& result : RunCliTogether(runs, m_dir.path())) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        ASSERT_EQ(Names(out), NumberedSongs(kParallelRuns)) << "trial " << trial;
        std::map<std::string, int> copies;
        for (const std::string& name : Names(out)) ++copies[ReadText(Path(out + "/" + name))];
        ASSERT_EQ(copies.size(), 2u);
        for (const auto& [content, count] : copies) EXPECT_EQ(count, kParallelRuns / 2);
    }
}

// A wave file named take.mid is never replaced by its own output; without --overwrite its output
// takes the next numbered name.
TEST_F(OutputSafetyTest, OverwriteRefusesToReplaceTheInput) {
    const std::string take = Wave("take.mid");
    const std::string before = ReadText(take);
    CliResult result = Run({"--overwrite", take});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, take + ": Cannot save (" + take +
                              ": the MIDI file would replace the wave file it is made from)\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadText(take), before);

    result = Run({take});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, take + " -> " + Path("take 001.mid") + "\n");
    EXPECT_EQ(ReadText(take), before);
}

// A replaced MIDI file keeps its permission bits.
TEST_F(OutputSafetyTest, OverwriteKeepsTheReplacedFilesMode) {
    const std::string wave = Wave("song.wav");
    ASSERT_EQ(Run({wave}).exitCode, 0);
    for (const mode_t mode : {0600, 0640}) {
        ASSERT_EQ(::chmod(Path("song.mid").c_str(), mode), 0);
        ASSERT_EQ(Run({"--overwrite", wave}).exitCode, 0);
        struct stat st {};
        ASSERT_EQ(::stat(Path("song.mid").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    EXPECT_EQ(Names("."),
              (std::vector<std::string>{"cli-stderr", "cli-stdout", "song.mid", "song.wav"}));
}

// A FIFO, a device or a folder named as a MIDI file is refused at once instead of blocking or
// being read without end.
TEST_F(OutputSafetyTest, SetInstrumentOpensOnlyRegularFiles) {
    ASSERT_EQ(::mkfifo(Path("pipe.mid").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder.mid"));
    const std::pair<std::string, const char*> cases[] = {
        {Path("pipe.mid"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {Path("folder.mid"), "Is a directory"},
    };
    for (const auto& [file, reason] : cases) {
        CliResult result = Run({"--set-instrument", "40", file});
        EXPECT_EQ(result.exitCode, 1) << file;
        EXPECT_EQ(result.err, file + ": MIDI file open failure (" + file + ": " + reason + ")\n");
    }
}

// Lines that cannot reach standard output make the run fail, naming the cause.
TEST_F(OutputSafetyTest, FailedWriteToStandardOutputIsAnError) {
    const std::string wave = Wave("song.wav");
    CliResult result = Run({wave}, "/dev/full");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "pitchloom-cli: cannot write to standard output: No space left on device\n");
    result = Run({"--version"}, "/dev/full");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.find("pitchloom-cli: cannot write to standard output: "), 0u);
    // With nothing to print, a full standard output changes nothing.
    EXPECT_EQ(Run({"-q", wave}, "/dev/full").exitCode, 0);
}

}  // namespace
