#pragma once

#include <cstdint>

namespace platform::core {

// The program's millisecond clock. The host moves it: the headless host by the frame
// time on every tick (or as a test says), the window host from the real clock.
class Clock {
public:
    // Milliseconds since the program started.
    static std::int32_t getTimer();
    static void set(std::int64_t milliseconds);
    static void advance(std::int64_t milliseconds);

private:
    static std::int64_t& now();
};

}  // namespace platform::core
