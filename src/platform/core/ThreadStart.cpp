/*
 * Makes chosen thread starts fail as they would on an exhausted system, and words the notice a
 * piece gives when it gets fewer threads than it wanted. The fault and its count of starts are
 * shared by the whole process under one mutex, and setting a fault restarts the count.
 */
#include "platform/core/ThreadStart.h"

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
struct Faults {
    std::mutex mutex;
    ThreadStart::Fault fails;
    int starts = 0;
};

Faults& faults() {
    static Faults shared;
    return shared;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { ThreadStart::setFault(nullptr); });
}  // namespace

void ThreadStart::setFault(Fault fails) {
    const std::scoped_lock lock(faults().mutex);
    faults().fails = std::move(fails);
    faults().starts = 0;
}

ThreadStart::Fault ThreadStart::only(int nth) {
    return [nth](int start) { return start == nth; };
}

ThreadStart::Fault ThreadStart::from(int nth) {
    return [nth](int start) { return start >= nth; };
}

std::string ThreadStart::Shortfall::text() const {
    return std::to_string(started) + " of " + std::to_string(wanted) + " threads could be started (" + why + ")";
}

bool ThreadStart::tellShortfall(std::string_view piece, const Shortfall& shortfall, std::string_view consequence) {
    const std::string topic = "threads of " + std::string(piece);
    return ErrorHook::noticeOnce(topic, std::string(piece) + ": " + shortfall.text() + ": " + std::string(consequence));
}

void ThreadStart::checkFault() {
    bool fail = false;
    {
        const std::scoped_lock lock(faults().mutex);
        // Starts are counted only while a fault is set: after setFault(only(2)) the first start
        // passes and the second throws. The fault runs with the mutex held, so it must not start a
        // thread or call setFault itself.
        if (faults().fails) fail = faults().fails(++faults().starts);
    }
    // What pthread_create's EAGAIN becomes in std::thread, to the letter.
    if (fail) throw std::system_error(std::error_code(EAGAIN, std::generic_category()));
}

}  // namespace platform::core
