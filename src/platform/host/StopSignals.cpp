#include "platform/host/StopSignals.h"

#include <csignal>

#include <atomic>

namespace platform::host {
namespace {

// Written by the handler: a lock-free atomic is safe there, and set before the handler
// can run (constant initialisation).
constinit std::atomic<int> first{0};
static_assert(std::atomic<int>::is_always_lock_free);

void record(int signal) {
    int none = 0;
    first.compare_exchange_strong(none, signal);
}

}  // namespace

void StopSignals::catchThem() {
    struct sigaction action {};
    action.sa_handler = record;
    sigemptyset(&action.sa_mask);
    // A read or a write the signal lands in goes on: the loop asks between frames.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
}

int StopSignals::caught() { return first.load(); }

int StopSignals::exitStatus(int signal) {
    constexpr int SIGNALLED = 128;
    return SIGNALLED + signal;
}

}  // namespace platform::host
