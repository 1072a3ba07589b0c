#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace pitchloom::cli {

namespace {

// Set by the handler, read by the converter and the engine's worker thread.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction g_previousInt;
struct sigaction g_previousTerm;

void NoteInterrupt(int) { g_requested = true; }

}  // namespace

InterruptHandler::InterruptHandler() {
    g_requested = false;
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second signal takes its default course
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
}

InterruptHandler::~InterruptHandler() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
}

bool InterruptHandler::Requested() { return g_requested; }

}  // namespace pitchloom::cli
