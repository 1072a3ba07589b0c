// The converter on a real (pseudo-)terminal: a progress line that fits a narrow terminal and is
// redrawn in place, and Ctrl-C in the middle of a conversion.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/terminal_text.h"
#include "support/scratch_dir.h"
#include "support/terminal_run.h"
#include "support/wave_writer.h"

namespace pitchloom::test {
namespace {

constexpr char kRedraw[] = "\r\033[K";

// The texts drawn between the line's redraws.
std::vector<std::string> DrawnLines(const std::string& terminal) {
    std::vector<std::string> lines;
    std::size_t at = terminal.find(kRedraw);
    while (at != std::string::npos) {
        const std::size_t start = at + std::string(kRedraw).size();
        at = terminal.find(kRedraw, start);
        lines.push_back(terminal.substr(start, at == std::string::npos ? at : at - start));
    }
    return lines;
}

TEST(CliOnTerminal, ProgressLineFitsANarrowTerminal) {
    ScratchDir dir;
    const auto folder = dir / "a folder with a rather long name";
    std::filesystem::create_directory(folder);
    const std::string wave = (folder / "노래 with a long file name.wav").string();
    WriteWave(wave, HarmonicTone(330.0, 0.5));
    constexpr int kColumns = 30;
    const TerminalRun run = RunCliOnTerminal({wave}, kColumns);
    EXPECT_EQ(run.exitCode, 0) << run.terminal;
    const std::vector<std::string> lines = DrawnLines(run.terminal);
    ASSERT_GE(lines.size(), 2u) << run.terminal;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LT(cli::ColumnsOfText(lines[i]), kColumns) << lines[i];
        EXPECT_EQ(lines[i].find('\n'), std::string::npos) << "the line never wraps or scrolls";
        EXPECT_EQ(lines[i].rfind("\u2026", 0), 0u) << "the path loses its beginning: " << lines[i];
        EXPECT_NE(lines[i].find('%'), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines.back(), "") << "the line is erased at the end";
}

TEST(CliOnTerminal, WideTerminalShowsTheWholeLine) {
    ScratchDir dir;
    const std::string wave = (dir / "song.wav").string();
    WriteWave(wave, HarmonicTone(330.0, 0.5));
    const TerminalRun run = RunCliOnTerminal({wave}, 200);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.terminal.find(kRedraw + wave + ": Transforming "), std::string::npos)
        << run.terminal;
}

// Ctrl-C once the conversion is under way: the engine stops, the line is finished, nothing is
// written, and the exit code tells the shell.
TEST(CliOnTerminal, InterruptStopsTheConversionAndFinishesTheLine) {
    ScratchDir dir;
    const std::string wave = (dir / "long.wav").string();
    WriteWave(wave, HarmonicTone(330.0, 120.0));
    bool sent = false;
    const TerminalRun run = RunCliOnTerminal({wave}, 80, [&](const std::string& drawn, pid_t pid) {
        if (!sent && drawn.find("Transforming") != std::string::npos) {
            ::kill(pid, SIGINT);
            sent = true;
        }
    });
    ASSERT_TRUE(sent) << run.terminal;
    EXPECT_EQ(run.exitCode, 130) << run.terminal;
    const std::string ending = std::string(kRedraw) + "pitchloom-cli: interrupted\r\n";
    ASSERT_GE(run.terminal.size(), ending.size());
    EXPECT_EQ(run.terminal.substr(run.terminal.size() - ending.size()), ending) << run.terminal;
    EXPECT_FALSE(std::filesystem::exists(dir / "long.mid"));
}

}  // namespace
}  // namespace pitchloom::test
