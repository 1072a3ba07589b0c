// Putting whole files in place: never over a name taken meanwhile unless replacing, the replaced
// file's mode kept, and nothing of ours left in the folder by a failure or a kill mid-save.
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/scratch_dir.h"

namespace pitchloom {
namespace {

using test::ReadText;
using test::ScratchDir;

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644) {
    ASSERT_TRUE(ReplaceFile(path, AsBytes(text)));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::string> SortedNames(const ScratchDir& dir) {
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    return names;
}

// Each case runs with unnamed temporaries and again with hidden named ones, as on file systems
// without O_TMPFILE.
class PublishFileTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        PublishHooksForTesting hooks;
        hooks.namedTemporaries = GetParam();
        SetPublishHooksForTesting(hooks);
    }
    void TearDown() override { SetPublishHooksForTesting({}); }

    ScratchDir m_dir;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, PublishFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

// A name offered as free but taken by the time the file is linked is passed over for the next
// offer; the file that took it keeps its content.
TEST_P(PublishFileTest, NameTakenMeanwhileIsNeverReplaced) {
    const std::string taken = m_dir.Folder() + "song.mid";
    const std::string next = m_dir.Folder() + "song 001.mid";
    WriteText(taken, "theirs");
    std::vector<std::string> offered;
    auto choose = [&] {
        offered.push_back(offered.empty() ? taken : next);
        return FileTarget{offered.back(), false};
    };
    std::string published;
    std::error_code error;
    ASSERT_TRUE(PublishFile(AsBytes("ours"), choose, &published, &error)) << error.message();
    EXPECT_EQ(published, next);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(ReadText(taken), "theirs");
    EXPECT_EQ(ReadText(next), "ours");
    EXPECT_EQ(SortedNames(m_dir), (std::vector<std::string>{"song 001.mid", "song.mid"}));
}

// A chooser that keeps offering taken names ends in "File exists", with nothing left behind.
TEST_P(PublishFileTest, EndlesslyTakenNamesFail) {
    const std::string taken = m_dir.Folder() + "song.mid";
    WriteText(taken, "theirs");
    std::error_code error;
    EXPECT_FALSE(PublishFile(
        AsBytes("ours"),
        [&] {
            return FileTarget{taken, false};
        },
        nullptr, &error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(SortedNames(m_dir), std::vector<std::string>{"song.mid"});
    EXPECT_EQ(ReadText(taken), "theirs");
}

// Replacing keeps the old file's permission bits; a new file gets 0666 less the umask.
TEST_P(PublishFileTest, ReplacedFileKeepsItsMode) {
    const std::string path = m_dir.Folder() + "private.mid";
    for (const mode_t mode : {0600, 0640, 0444, 0755}) {
        WriteText(path, "old", mode);
        ASSERT_TRUE(ReplaceFile(path, AsBytes("new")));
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(ReadText(path), "new");
    }
    const mode_t umask = ::umask(027);
    const std::string fresh = m_dir.Folder() + "fresh.mid";
    ASSERT_TRUE(ReplaceFile(fresh, AsBytes("new")));
    ::umask(umask);
    EXPECT_EQ(ModeOf(fresh), 0640u);
    EXPECT_EQ(SortedNames(m_dir), (std::vector<std::string>{"fresh.mid", "private.mid"}));
}

// The write end of the pipe that tells the parent the child has reached the save's last moment.
int g_midSaveSignal = -1;

void SignalAndWaitForTheKill() {
    const char byte = 'x';
    (void)!::write(g_midSaveSignal, &byte, 1);
    for (;;) ::pause();
}

// Runs `save` in a child that is killed (SIGKILL) once its file is complete on disk and about to
// be linked: the latest moment a kill can leave anything of the save behind.
void KillMidSave(const std::function<void()>& save) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        g_midSaveSignal = fds[1];
        PublishHooksForTesting hooks;
        hooks.beforeLinking = SignalAndWaitForTheKill;
        SetPublishHooksForTesting(hooks);
        save();
        ::_exit(0);  // never reached: the save waits for its kill
    }
    ::close(fds[1]);
    char byte = 0;
    const bool reached = ::read(fds[0], &byte, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    EXPECT_TRUE(reached) << "the child never reached the save";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// Only unnamed temporaries promise this; named ones are the documented fallback.
TEST(PublishFileKill, KillDuringTheSaveLeavesNothingBehind) {
    ScratchDir dir;
    const std::string fresh = dir.Folder() + "song.mid";
    const std::string big(1 << 20, 'm');
    KillMidSave([&] { ReplaceFile(fresh, AsBytes(big)); });
    EXPECT_TRUE(dir.Names().empty());
    KillMidSave([&] { PublishFile(AsBytes(big), [&] { return FileTarget{fresh, false}; }); });
    EXPECT_TRUE(dir.Names().empty());

    const std::string old = dir.Folder() + "old.mid";
    WriteText(old, "old", 0600);
    KillMidSave([&] { ReplaceFile(old, AsBytes(big)); });
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.mid"});
    EXPECT_EQ(ReadText(old), "old");
    EXPECT_EQ(ModeOf(old), 0600u);
}

}  // namespace
}  // namespace pitchloom
