#include "platform/display/RenderThreads.h"

#include <algorithm>

#include "platform/core/UsableCores.h"

namespace platform::display {

// More threads than the cores the process may run on only take turns.
int defaultRenderThreads() { return std::clamp(core::usableCores(), 1, MAX_RENDER_THREADS); }

}  // namespace platform::display
