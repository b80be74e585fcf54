#include "platform/core/Clock.h"

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { Clock::set(0); });
}  // namespace

std::int64_t& Clock::now() {
    static std::int64_t milliseconds = 0;
    return milliseconds;
}

std::int32_t Clock::getTimer() { return static_cast<std::int32_t>(now()); }
void Clock::set(std::int64_t milliseconds) { now() = milliseconds; }
void Clock::advance(std::int64_t milliseconds) { now() += milliseconds; }

}  // namespace platform::core
