#pragma once

namespace platform::display {

// How many threads may draw one frame: the renderer keeps per-thread views of shared
// images, one per possible thread.
inline constexpr int MAX_RENDER_THREADS = 8;

// The machine's cores, from 1 to MAX_RENDER_THREADS.
int defaultRenderThreads();

}  // namespace platform::display
