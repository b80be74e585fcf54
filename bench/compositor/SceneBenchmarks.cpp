/*
 * Runs the timed loops over scenes that are already built, setting filtering and rotation before
 * timing starts. Each loop ends by turning its iteration count into a rate.
 */
#include "compositor/SceneBenchmarks.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "compositor/Frame.h"

namespace compositor {

// Call it after the loop, when the iteration count is complete; kIsRate divides that count by the
// elapsed time.
void setFrameCounter(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void benchOurs(benchmark::State& state, OurScene* ours, bool smooth, bool turned) {
    ours->setSmoothing(smooth);
    ours->setTurned(turned);
    for (auto _ : state) {
        ours->render();
        benchmark::DoNotOptimize(ours->frame().data());
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
}

void benchSdl(benchmark::State& state, SdlScene* sdl, bool smooth, bool turned) {
    sdl->setSmoothing(smooth);
    sdl->setTurned(turned);
    for (auto _ : state) {
        sdl->render();
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
}

void benchMemcpy(benchmark::State& state) {
    const std::size_t pixels = static_cast<std::size_t>(kFrameWidth) * kFrameHeight;
    std::vector<std::uint32_t> from(pixels, 0xFF102030);
    // Filling both buffers up front touches their memory before the timed loop, which then copies
    // 2436 * 1125 * 4 = 10,962,000 bytes a pass.
    std::vector<std::uint32_t> to(pixels, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
}

}  // namespace compositor
