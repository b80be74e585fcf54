#include "platform/core/Clock.h"

namespace platform::core {

std::int64_t& Clock::now() {
    static std::int64_t milliseconds = 0;
    return milliseconds;
}

std::int32_t Clock::getTimer() { return static_cast<std::int32_t>(now()); }
void Clock::set(std::int64_t milliseconds) { now() = milliseconds; }
void Clock::advance(std::int64_t milliseconds) { now() += milliseconds; }

}  // namespace platform::core
