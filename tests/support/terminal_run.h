// Runs pitchloom-cli with its stderr on a pseudo-terminal of a given width, as a user's terminal
// would be, and collects what it drew there.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pitchloom::test {

struct TerminalRun {
    int exitCode = -1;     // -1 when the program did not exit normally
    std::string terminal;  // everything drawn on the terminal (its stderr)
};

// Runs the converter with `args`, stdout to /dev/null. After each read from the terminal,
// `onDrawn` (when given) sees everything drawn so far and the program's process id.
inline TerminalRun RunCliOnTerminal(
    const std::vector<std::string>& args, int columns,
    const std::function<void(const std::string& drawn, pid_t pid)>& onDrawn = {}) {
    TerminalRun run;
    const char* cli = std::getenv("PITCHLOOM_CLI");
    if (cli == nullptr) {
        ADD_FAILURE() << "PITCHLOOM_CLI names no program (run the tests through ctest)";
        return run;
    }
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    std::vector<std::string> words{cli};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::close(master);
        ::execv(cli, argv.data());
        ::_exit(127);
    }
    ::close(slave);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // EIO once the program has closed its side
        run.terminal.append(buffer, static_cast<std::size_t>(got));
        if (onDrawn) onDrawn(run.terminal, pid);
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace pitchloom::test
