// pitchloom-cli with its temporary folder on a tiny RAM disk (a 1 MiB tmpfs, mounted where the
// system allows it): a recording whose samples do not fit fails with the program's text and the
// system's reason, writes no MIDI file and leaves an existing one as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "support/process.h"
#include "support/scratch_dir.h"
#include "support/wave_writer.h"

namespace {

using pitchloom::test::CliResult;
using pitchloom::test::ReadText;
using pitchloom::test::RunCli;
using pitchloom::test::ScratchDir;

constexpr double kSeconds = 15.0;  // 1.3 MB of samples, more than the RAM disk holds

class FullTempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(m_dir / "tmp");
        if (::mount("tmpfs", (m_dir / "tmp").c_str(), "tmpfs", 0, "size=1m") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
        }
        m_mounted = true;
        if (const char* tmp = std::getenv("TMPDIR")) m_oldTmp = tmp;
        ::setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
    }
    void TearDown() override {
        if (!m_mounted) return;
        if (m_oldTmp) {
            ::setenv("TMPDIR", m_oldTmp->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        EXPECT_TRUE(std::filesystem::is_empty(m_dir / "tmp")) << "temporary files left behind";
        ::umount2((m_dir / "tmp").c_str(), MNT_DETACH);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    ScratchDir m_dir;
    bool m_mounted = false;
    std::optional<std::string> m_oldTmp;
};

TEST_F(FullTempFolderTest, ConversionFailsWithTheReasonAndWritesNothing) {
    const std::string wave = Path("song.wav");
    pitchloom::test::WriteWave(wave, pitchloom::test::HarmonicTone(330.0, kSeconds));
    const std::string failure =
        wave + ": Cannot create temporary files (No space left on device)\n";

    CliResult result = RunCli({wave}, m_dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, failure);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(Path("song.mid")));

    // An earlier result is not replaced by an empty one.
    pitchloom::test::WriteFile(Path("song.mid"), "an earlier result");
    result = RunCli({"--overwrite", wave}, m_dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, failure);
    EXPECT_EQ(ReadText(Path("song.mid")), "an earlier result");
}

}  // namespace
