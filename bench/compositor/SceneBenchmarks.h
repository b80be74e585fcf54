#pragma once

#include <benchmark/benchmark.h>

#include "compositor/OurScene.h"
#include "compositor/SdlScene.h"

// The timed loops: each draws frame after frame and reports frames per second as "fps".
// Scenes live for the whole run; each benchmark sets the filtering it needs.
namespace compositor {

void setFrameCounter(benchmark::State& state);

// Times any scene's draw: `draw` is a member that renders a frame or part of one.
template <typename Scene>
void benchScene(benchmark::State& state, Scene* scene, void (Scene::*draw)()) {
    for (auto _ : state) {
        (scene->*draw)();
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
}

void benchOurs(benchmark::State& state, OurScene* ours, bool smooth, bool turned);
void benchSdl(benchmark::State& state, SdlScene* sdl, bool smooth, bool turned);
// The bare cost of copying one frame.
void benchMemcpy(benchmark::State& state);

}  // namespace compositor
