#include "platform/display/RenderThreads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform::display {

int defaultRenderThreads() {
    // The cores this process may run on (taskset, a container's limit), not every core
    // of the machine: more threads than that only take turns.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    return std::clamp(cores, 1, MAX_RENDER_THREADS);
}

}  // namespace platform::display
