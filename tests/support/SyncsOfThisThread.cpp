/*
 * Sums the syncs both fakes recorded for the thread that built this object, whichever thread calls
 * count().
 */
#include "support/SyncsOfThisThread.h"

#include <algorithm>

namespace test_support {

std::ptrdiff_t SyncsOfThisThread::count() const {
    const auto here = [this](const auto& sync) { return sync.thread == thread_; };
    return std::ranges::count_if(engine_.syncs(), here) + std::ranges::count_if(storage_.synced(), here);
}

}  // namespace test_support
