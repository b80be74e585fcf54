#include "platform/core/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
// 0: none; read by whichever thread sizes its work.
std::atomic<int> overridden = 0;

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { overrideUsableCores(0); });
}  // namespace

int usableCores() {
    if (const int cores = overridden.load(); cores > 0) return cores;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void overrideUsableCores(int cores) { overridden.store(std::max(0, cores)); }

}  // namespace platform::core
