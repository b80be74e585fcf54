/*
 * Counts the cores in the calling thread's affinity mask, or one if the query fails.
 */
#include "support/UsableCores.h"

#include <sched.h>

#include <algorithm>

namespace bench_support {

int usableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
    return std::max(1, CPU_COUNT(&allowed));
}

}  // namespace bench_support
