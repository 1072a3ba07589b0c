// Test helpers for running programs: shell quoting and the command-line converter as a process.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pitchloom::test {

// One shell word, whatever the text holds.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CliResult {
    int exitCode;
    std::string out;
    std::string err;
};

// The converter's path, from PITCHLOOM_CLI (which ctest sets); empty after a test failure.
inline std::string CliProgram() {
    const char* cli = std::getenv("PITCHLOOM_CLI");
    if (cli == nullptr) {
        ADD_FAILURE() << "PITCHLOOM_CLI names no program (run the tests through ctest)";
        return {};
    }
    return cli;
}

// The shell command that runs pitchloom-cli with args, reading the file `input`, its stdout and
// stderr going to the files named.
inline std::string CliCommand(const std::vector<std::string>& args, const std::string& out,
                              const std::string& err, const std::string& input = "/dev/null") {
    std::string command = ShellQuoted(CliProgram());
    for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
    return command.append(" >")
        .append(ShellQuoted(out))
        .append(" 2>")
        .append(ShellQuoted(err))
        .append(" <")
        .append(ShellQuoted(input));
}

// Runs pitchloom-cli with args, reading the file `input` (no input when empty); its stdout and
// stderr go through files in `captureDir` and come back as text. `stdoutTarget`, when given, takes
// stdout instead.
inline CliResult RunCli(const std::vector<std::string>& args,
                        const std::filesystem::path& captureDir,
                        const std::string& stdoutTarget = {}, const std::string& input = {}) {
    if (CliProgram().empty()) return {-1, "", ""};
    const auto out = captureDir / "cli-stdout";
    const auto err = captureDir / "cli-stderr";
    const std::string command = CliCommand(args, stdoutTarget.empty() ? out.string() : stdoutTarget,
                                           err.string(), input.empty() ? "/dev/null" : input);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            stdoutTarget.empty() ? ReadText(out) : std::string(), ReadText(err)};
}

// Runs several pitchloom-cli processes at once, one per argument list, each with its own output
// files in `captureDir`; returns their results in the order of the lists.
inline std::vector<CliResult> RunCliTogether(const std::vector<std::vector<std::string>>& runs,
                                             const std::filesystem::path& captureDir) {
    std::vector<pid_t> children;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string command = CliCommand(runs[i], (captureDir / ("out-" + n)).string(),
                                               (captureDir / ("err-" + n)).string());
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(child);
    }
    std::vector<CliResult> results;
    for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        if (children[i] < 0 || ::waitpid(children[i], &status, 0) != children[i]) status = -1;
        const std::string n = std::to_string(i);
        results.push_back({WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                           ReadText(captureDir / ("out-" + n)),
                           ReadText(captureDir / ("err-" + n))});
    }
    return results;
}

}  // namespace pitchloom::test
