// Test helpers for running programs: shell quoting and the command-line converter as a process.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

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

// Runs pitchloom-cli (named by PITCHLOOM_CLI, which ctest sets) with args, reading `input` (no
// input when empty); its stdout and stderr go through files in `captureDir` and come back as text.
inline CliResult RunCli(const std::vector<std::string>& args,
                        const std::filesystem::path& captureDir, const std::string& input = {}) {
    const char* cli = std::getenv("PITCHLOOM_CLI");
    if (cli == nullptr) {
        ADD_FAILURE() << "PITCHLOOM_CLI names no program (run the tests through ctest)";
        return {-1, "", ""};
    }
    std::string command = ShellQuoted(cli);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    const auto out = captureDir / "cli-stdout";
    const auto err = captureDir / "cli-stderr";
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string()) + " <" +
               ShellQuoted(input.empty() ? "/dev/null" : input);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

}  // namespace pitchloom::test
