#include "platform/display/RenderThreads.h"

#include <algorithm>
#include <thread>

namespace platform::display {

int defaultRenderThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, MAX_RENDER_THREADS);
}

}  // namespace platform::display
