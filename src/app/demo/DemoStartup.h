#pragma once

#include <functional>

namespace app::demo {

// What the game's start-up will make once for the run, until it exists: the common
// parts and animations (the waiting clock among them), the permanent resources library,
// the entity pool and the shared "modalBackground" and "Pause_Button". Each step is done
// once per run.
class DemoStartup {
public:
    DemoStartup() = delete;

    // Calls `ready` once everything is in (at once when it already is).
    static void prepare(std::function<void()> ready);
    static bool isReady();
    // For a test that starts a new run in the same process.
    static void reset();
};

}  // namespace app::demo
