#pragma once

#include <functional>

namespace platform::core {

// The process's shared state, every piece of which can go back to what a fresh process
// has: the one instances (see Singleton), in the order they were made, and the static
// values that register a reset of their own. The tests reset it all after each test, so
// that no test sees what another one left; the program itself never resets.
class Singletons {
public:
    Singletons() = delete;

    // A reset of static values, run by every resetAll after the instances are gone. Answers
    // true, so that a static can register itself as it is initialised.
    static bool atReset(std::function<void()> reset);

    // An instance just made: `dispose` empties it while every other instance still
    // exists, `release` lets go of it. Called by Singleton; a class made again after a
    // reset of its own keeps its first place.
    static void made(void (*dispose)(), void (*release)());

    // Disposes every instance, the newest first, then lets go of them in the same order,
    // then resets the static values, the latest registered first. An instance made on the
    // way (by a destructor that reaches for one already let go of) goes too. Whoever still
    // holds an old instance keeps it, cut off from the new ones.
    static void resetAll();
};

}  // namespace platform::core
