// The converter's progress line: its text at each stage under the desktop program's default stage
// shares, its remaining time, how often it redraws, and that it stays silent when not enabled.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/terminal_text.h"

namespace pitchloom::cli {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A progress line drawing into a temporary file, on a clock the test sets.
class ProgressLineTest : public ::testing::Test {
  protected:
    // Everything drawn since the last call.
    std::string Drawn() {
        std::fflush(m_file.get());
        std::string text;
        char buffer[256];
        std::fseek(m_file.get(), m_readFrom, SEEK_SET);
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, m_file.get())) {
            text.append(buffer, got);
        }
        m_readFrom = std::ftell(m_file.get());
        return text;
    }

    std::unique_ptr<std::FILE, FileCloser> m_file{std::tmpfile()};
    long m_readFrom = 0;
    std::uint32_t m_now = 5000;
    ProgressLine m_line{m_file.get(), true, [this] { return m_now; }};
};

// The share done at the end of each stage is the bar's fill under the default shares 1, 1, 3, 85,
// 20, 1 of 112 units, so the long spectrum stage carries most of the line.
TEST_F(ProgressLineTest, EachStageEndsAtItsShareOfTheBar) {
    struct Case {
        EngineState state;
        double fraction;
        int percent;
    };
    const Case cases[] = {
        {EngineState::Opening, 0.0, 0},       {EngineState::Opening, 1.0, 0},
        {EngineState::Reading, 1.0, 1},        // 2 of 112 units
        {EngineState::Storing, 1.0, 4},        // 5
        {EngineState::Transforming, 0.5, 41},  // 5 + 42
        {EngineState::Transforming, 1.0, 80},  // 90
        {EngineState::Analysing, 1.0, 98},     // 110
        {EngineState::Deciding, 1.0, 99},      // 111
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(ProgressLine::OverallFraction(c.state, c.fraction) * 100),
                  c.percent)
            << ProgressLine::StageName(c.state) << " at " << c.fraction;
    }
}

TEST_F(ProgressLineTest, DrawsFileStagePercentAndRemainingTime) {
    m_line.BeginFile("song.wav");
    m_line.Update(EngineState::Opening, 0.0);
    EXPECT_EQ(Drawn(), "\r\033[Ksong.wav: Opening   0%, -:-- left");
    // 90 of 112 units after 9 s: 9 s x 22 / 90 = 2.2 s to go.
    m_now += 9000;
    m_line.Update(EngineState::Transforming, 1.0);
    EXPECT_EQ(Drawn(), "\r\033[Ksong.wav: Transforming  80%, 0:02 left");
    m_line.Clear();
    EXPECT_EQ(Drawn(), "\r\033[K");
    m_line.Clear();
    EXPECT_EQ(Drawn(), "") << "nothing to erase";
}

TEST_F(ProgressLineTest, RedrawsWithinAStageAtMostEveryTenthOfASecond) {
    m_line.BeginFile("a.wav");
    m_line.Update(EngineState::Transforming, 0.0);
    Drawn();
    m_now += 99;
    m_line.Update(EngineState::Transforming, 0.3);
    EXPECT_EQ(Drawn(), "");
    m_now += 1;
    m_line.Update(EngineState::Transforming, 0.4);
    EXPECT_NE(Drawn(), "");
    m_line.Update(EngineState::Transforming, 1.0);
    EXPECT_NE(Drawn(), "") << "a stage's end is always drawn";
    m_line.BeginFile("b.wav");
    m_line.Update(EngineState::Opening, 0.5);
    EXPECT_NE(Drawn(), "") << "a new file's first report is always drawn";
}

// The line keeps out of the last column: first the path loses its beginning, then the remaining
// time and the stage go; wide characters count two columns.
TEST(ProgressLineFit, ShortensToTheColumnsGiven) {
    const struct {
        const char* name;
        int columns;
        const char* line;
    } cases[] = {
        {"song.wav", 80, "song.wav: Transforming  41%, 0:02 left"},
        {"song.wav", 39, "song.wav: Transforming  41%, 0:02 left"},
        {"/home/user/takes/song.wav", 48, "\u2026r/takes/song.wav: Transforming  41%, 0:02 left"},
        {"/home/user/takes/song.wav", 32, "\u2026es/song.wav: Transforming  41%"},
        {"/home/user/takes/song.wav", 30, "\u2026me/user/takes/song.wav:  41%"},
        {"/home/user/takes/song.wav", 20, "\u2026kes/song.wav:  41%"},
        {"/takes/노래.wav", 36, "/takes/노래.wav: Transforming  41%"},
        {"/takes/노래.wav", 32, "\u2026es/노래.wav: Transforming  41%"},
        {"/takes/노래.wav", 24, "/takes/노래.wav:  41%"},
        {"song.wav", 3, "\u2026%"},
        {"song.wav", 0, "\u2026"},
    };
    for (const auto& c : cases) {
        const std::string line =
            ProgressLine::Fitted(c.name, "Transforming", 41, "0:02", c.columns);
        EXPECT_EQ(line, c.line) << c.name << " in " << c.columns << " columns";
        EXPECT_LT(ColumnsOfText(line), std::max(c.columns, 2));
    }
}

TEST(TerminalText, ColumnsAndEllipsis) {
    EXPECT_EQ(ColumnsOfText("abc"), 3);
    EXPECT_EQ(ColumnsOfText("노래"), 4);
    EXPECT_EQ(ColumnsOfText("\u2026"), 1);
    EXPECT_EQ(EllipsizedFront("abcdef", 6), "abcdef");
    EXPECT_EQ(EllipsizedFront("abcdef", 4), "\u2026def");
    EXPECT_EQ(EllipsizedFront("가나다라", 6), "\u2026다라") << "a wide character is never split";
    EXPECT_EQ(EllipsizedFront("abc", 0), "\u2026");
}

TEST_F(ProgressLineTest, DisabledLineDrawsNothing) {
    ProgressLine silent(m_file.get(), false, [this] { return m_now; });
    silent.BeginFile("song.wav");
    silent.Update(EngineState::Transforming, 1.0);
    silent.Clear();
    EXPECT_EQ(Drawn(), "");
}

}  // namespace
}  // namespace pitchloom::cli
