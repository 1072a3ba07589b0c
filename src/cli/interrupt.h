// Ctrl-C (SIGINT) and SIGTERM while converting: the handler only notes the request; the running
// conversion sees it at its next progress report and stops the engine, and the converter then
// finishes its progress line, reports the interruption and ends with kExitInterrupted. A second
// Ctrl-C ends the program at once.
#pragma once

namespace pitchloom::cli {

// 128 + SIGINT, as shells report a program ended by Ctrl-C.
inline constexpr int kExitInterrupted = 130;

class InterruptHandler {
  public:
    // Installs the handlers (without restarting interrupted reads, so that a read of standard
    // input returns); the destructor restores the ones before.
    InterruptHandler();
    ~InterruptHandler();
    InterruptHandler(const InterruptHandler&) = delete;
    InterruptHandler& operator=(const InterruptHandler&) = delete;

    // Whether an interruption was asked for since the handlers were installed.
    static bool Requested();
};

}  // namespace pitchloom::cli
