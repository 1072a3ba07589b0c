// pitchloom-cli as users call it: a process with arguments, its output lines and exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/process.h"
#include "support/wave_writer.h"

namespace {

using pitchloom::test::CliResult;
using pitchloom::test::ReadText;
using pitchloom::test::RunCli;
using pitchloom::test::ScratchDir;

// Each test owns a fresh ScratchDir; Run, Wave and Path all work relative to it.
class CliTest : public ::testing::Test {
  protected:
    CliResult Run(const std::vector<std::string>& args) { return RunCli(args, m_dir.path()); }

    // Writes a 330 Hz harmonic tone lasting `seconds` into the folder and returns its full path,
    // ready to pass as an argument.
    std::string Wave(const std::string& name, double seconds = 0.5) {
        const auto path = m_dir / name;
        pitchloom::test::WriteWave(path, pitchloom::test::HarmonicTone(330.0, seconds));
        return path.string();
    }

    // Only builds the path; nothing is created.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    ScratchDir m_dir;
};

TEST_F(CliTest, ConvertsBesideTheWaveAndNumbersTheNextName) {
    const std::string wave = Wave("song.wav");
    CliResult first = Run({wave});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, wave + " -> " + Path("song.mid") + "\n");
    EXPECT_EQ(first.err, "");  // no progress line when stderr is not a terminal
    // "MThd" opens the header chunk of a Standard MIDI File, so a real MIDI file was written.
    EXPECT_EQ(ReadText(Path("song.mid")).substr(0, 4), "MThd");

    // song.mid now exists, so without --overwrite the next name is numbered "song 001.mid".
    EXPECT_EQ(Run({wave}).out, wave + " -> " + Path("song 001.mid") + "\n");
    EXPECT_EQ(Run({"--overwrite", wave}).out, wave + " -> " + Path("song.mid") + "\n");
    // Quiet prints nothing but still converts. With song.mid and "song 001.mid" taken, it writes
    // "song 002.mid", which is checked next.
    EXPECT_EQ(Run({"-q", wave}).out, "");
    EXPECT_TRUE(std::filesystem::exists(Path("song 002.mid")));
}

TEST_F(CliTest, WritesIntoTheOutputFolderWithKoreanNames) {
    const std::string wave = Wave("노래 하나.wav");
    std::filesystem::create_directory(Path("미디"));
    // The output keeps the wave's stem inside the Korean folder; channel 3 and Flute are checked
    // in the bytes below.
    CliResult result = Run({"-o", Path("미디"), "-i", "Flute", "-c", "3", wave});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string midi = ReadText(Path("미디/노래 하나.mid"));
    // Sets a minimum size before searching, so a nearly empty file fails here and not in the byte
    // search.
    ASSERT_GT(midi.size(), 60u);
    // The note track's program change on channel 3 (status C2) to Flute (program 73).
    EXPECT_NE(midi.find("\xC2\x49"), std::string::npos);
}

TEST_F(CliTest, EachBadFileGetsOneLineAndTheOthersAreConverted) {
    const std::string good = Wave("good.wav");
    pitchloom::test::WriteFile(Path("text.wav"), "not a recording");
    pitchloom::test::WriteFile(Path("stereo.wav"),
                               pitchloom::test::WaveBytes({1, 2, 3, 4}, 44100, 16, 2));
    CliResult result = Run({Path("missing.wav"), Path("text.wav"), Path("stereo.wav"), good});
    EXPECT_EQ(result.exitCode, 1);
    // One line per bad file, in argument order, each with its own reason; the good file after them
    // is still converted.
    EXPECT_EQ(result.err, Path("missing.wav") + ": Cannot read (No such file or directory)\n" +
                              Path("text.wav") + ": This is not a wave file\n" +
                              Path("stereo.wav") +
                              ": Unsupported wave format (44100 Hz, 2 channels, 16-bit; needs "
                              "44100 Hz, 1 channel, 16-bit)\n");
    EXPECT_EQ(result.out, good + " -> " + Path("good.mid") + "\n");
    EXPECT_FALSE(std::filesystem::exists(Path("text.mid")));
}

TEST_F(CliTest, UnwritableOutputFolderIsReportedPerFile) {
    const std::string wave = Wave("a.wav");
    // /proc/self takes no new files, even for root.
    CliResult result = Run({"-o", "/proc/self", wave, wave});
    EXPECT_EQ(result.exitCode, 1);
    // The same wave is given twice, so the save error must appear twice. The first occurrence is
    // at the very start of stderr; the second is found by searching from position 1.
    const std::string line = wave + ": Cannot save (/proc/self/a.mid: ";
    ASSERT_EQ(result.err.find(line), 0u) << result.err;
    EXPECT_NE(result.err.find(line, 1), std::string::npos) << "the second file was not tried";
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::string wave = Wave("a.wav");
    // Missing input, out-of-range numbers, unknown names, a folder that does not exist and an
    // unknown option: each must exit 2 and write something to stderr.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--channel", "17", wave},
        {"--channel", "0", wave},
        {"--onsets", "3", wave},
        {"--volume-cc", "10", wave},
        {"--brightness-gain", "16", wave},
        {"--instrument", "Kazoo", wave},
        {"--instrument", "128", wave},
        {"-o", Path("no such folder"), wave},
        {"--no-such-option", wave},
    };
    for (const auto& args : cases) {
        CliResult result = Run(args);
        // The message names the first argument to tell the failing case apart.
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "(no arguments)" : args[0]);
        EXPECT_FALSE(result.err.empty());
    }
    // No usage error may convert anything.
    EXPECT_FALSE(std::filesystem::exists(Path("a.mid")));
}

// Each file's name comes first, then its stages; a failure is told once, on stderr.
TEST_F(CliTest, VerboseShowsEveryStageAndTheResult) {
    const std::string wave = Wave("stages.wav");
    CliResult result = Run({"-v", wave, Path("missing.wav")});
    EXPECT_EQ(result.exitCode, 1);
    const char* stages[] = {"Opening",      "Reading",   "Storing",
                            "Transforming", "Analysing", "Deciding"};
    // Each search starts where the previous stage was found, so the stages must appear in this
    // order.
    std::size_t at = 0;
    for (const char* stage : stages) {
        at = result.out.find(stage, at);
        ASSERT_NE(at, std::string::npos) << stage << " missing or out of order";
    }
    // The file's name alone opens stdout, before its stages.
    EXPECT_EQ(result.out.find(wave + "\n"), 0u);
    EXPECT_NE(result.out.find(wave + " -> " + Path("stages.mid") + "\n"), std::string::npos);
    // The failure goes only to stderr, not also into the verbose output.
    EXPECT_EQ(result.out.find("Cannot read"), std::string::npos);
    EXPECT_EQ(result.err, Path("missing.wav") + ": Cannot read (No such file or directory)\n");
}

TEST_F(CliTest, HelpAndVersion) {
    EXPECT_EQ(Run({"--help"}).exitCode, 0);
    EXPECT_NE(Run({"--help"}).out.find("--output-dir"), std::string::npos);
    CliResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Only the program name and the leading "1." are checked.
    EXPECT_NE(version.out.find("pitchloom-cli 1."), std::string::npos);
}

TEST_F(CliTest, SetInstrumentChangesWrittenFiles) {
    const std::string wave = Wave("tune.wav");
    ASSERT_EQ(Run({wave}).exitCode, 0);
    const std::string before = ReadText(Path("tune.mid"));
    // gone.mid cannot be opened, which makes the exit code 1, but tune.mid before it is still
    // edited.
    CliResult result = Run({"--set-instrument", "40", Path("tune.mid"), Path("gone.mid")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.find(Path("gone.mid") + ": MIDI file open failure"), 0u) << result.err;
    const std::string after = ReadText(Path("tune.mid"));
    // Same size: the file is changed in place, with no events added or removed.
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    // Counts differing bytes; exactly one may differ.
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_EQ(changed, 1);
    EXPECT_NE(after.find("\xC0\x28"), std::string::npos);
}

TEST_F(CliTest, FramesOptionWritesEveryRecord) {
    const std::string wave = Wave("frames.wav", 0.25);  // 21 whole frames
    std::filesystem::create_directory(Path("csv"));
    ASSERT_EQ(Run({"--frames", Path("csv"), wave}).exitCode, 0);
    std::ifstream csv(Path("csv/frames.frames.csv"));
    std::string line;
    int lines = 0;
    while (std::getline(csv, line)) {
        ++lines;
        // Every record, header included, must have 32 + 15 commas, which makes 48 fields.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 32 + 15) << line;
    }
    // One header plus one row per whole frame. 0.25 s at 44100 Hz is 11025 samples, 11025 / 512 =
    // 21.5, and the half frame gets no row.
    EXPECT_EQ(lines, 1 + 21);
}

}  // namespace
