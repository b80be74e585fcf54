#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

namespace platform::core::testing {

// Runs `wait`, a wait the code under test sets no bound to (a pool settling waits until its
// threads say they went idle), on a thread of its own and gives it `limit`. A wait that does
// not come back fails the test and ends the program there: its thread can be neither joined
// nor left behind, and the reset after the test would settle the pool and wait for ever too.
// `what` names the wait in the failure (the sanitizer build's compiler has no
// std::source_location to point at the caller).
inline void endsWithin(std::chrono::seconds limit, const char* what, const std::function<void()>& wait) {
    std::packaged_task<void()> task(wait);
    std::future<void> ended = task.get_future();
    std::thread waiting(std::move(task));
    if (ended.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << what << " still waits after " << limit.count() << " s";
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    waiting.join();
    ended.get();
}

}  // namespace platform::core::testing
