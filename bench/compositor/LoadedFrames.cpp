/*
 * Renders the scenes in turn, 205 rounds in all, while `BusyCores` is alive, and averages the last
 * 200.
 */
#include "compositor/LoadedFrames.h"

#include <chrono>

#include "compositor/BusyCores.h"

namespace compositor {

std::vector<LoadedFigure> measureLoaded(const std::vector<OurGameScene*>& scenes) {
    constexpr int warmUpFrames = 5;
    constexpr int measuredFrames = 200;
    std::vector<LoadedFigure> figures;
    for (OurGameScene* scene : scenes) figures.push_back({scene->threads(), 0});
    // Lives until the function returns, so the load spans the warm-up and the measured rounds
    // alike.
    const BusyCores load;
    if (!load.running()) return {};
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            scenes[i]->render();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            // Sums up milliseconds here; the division after the loop turns them into means.
            if (frame >= warmUpFrames) figures[i].msPerFrame += took.count();
        }
    }
    for (LoadedFigure& figure : figures) figure.msPerFrame /= measuredFrames;
    return figures;
}

}  // namespace compositor
