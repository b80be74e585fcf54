/*
 * Turns the collected results into plain text lines and goal verdicts, in three blocks: busy
 * scene, game scene, loaded machine. The first two look rates up by benchmark name in the
 * reporter, so the benchmarks must have run before printVerdicts() is called, and the names here
 * must match the registered ones. A rate of 0 stands for a benchmark with no result; it becomes
 * "n/a" in a ratio and an empty optional in a goal, so a filtered run does not count as a missed
 * goal. The loaded block works from times per frame instead of rates.
 */
#include "compositor/Verdicts.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "compositor/Frame.h"
#include "compositor/GameSceneLayout.h"
#include "compositor/SpriteScene.h"
#include "platform/core/UsableCores.h"
#include "support/GoalVerdict.h"

namespace compositor {

namespace {

// "n/a" when a benchmark was filtered out.
std::string ratio(double a, double b, int decimals = 2) {
    // Also keeps a missing rate of 0 out of the divisor.
    if (a <= 0 || b <= 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, a / b);
    return text;
}

void printBusyScene(const Results& r) {
    // The lookup takes the exact name or the name followed by a slash, so "ours/smooth" does not
    // pick up "ours/smooth-upright". A missing benchmark prints as 0.0 fps below.
    const double oursFps = r.reporter.fps("ours/smooth");
    const double oursNearestFps = r.reporter.fps("ours/nearest");
    const double sdlFps = r.reporter.fps("sdl2-software/linear");
    const double sdlNearestFps = r.reporter.fps("sdl2-software/nearest");
    const double oursUprightFps = r.reporter.fps("ours/smooth-upright");
    const double sdlUprightFps = r.reporter.fps("sdl2-software/linear-upright");
    const double memcpyFps = r.reporter.fps("memcpy");

    std::printf("\nscene: %d bitmap sprites, 32..256 px, %dx%d frame, overdraw %.2f layers\n", kSpriteCount,
                kFrameWidth, kFrameHeight, r.overdraw);
    std::printf("ours: %.1f fps (smoothing)\n", oursFps);
    std::printf("ours nearest: %.1f fps\n", oursNearestFps);
    std::printf("sdl2-software: %.1f fps (linear)\n", sdlFps);
    std::printf("sdl2-software nearest: %.1f fps\n", sdlNearestFps);
    std::printf("ours upright: %.1f fps (smoothing, no rotation)\n", oursUprightFps);
    std::printf("sdl2-software upright: %.1f fps (linear, no rotation)\n", sdlUprightFps);
    std::printf("memcpy: %.1f fps\n", memcpyFps);
    std::printf("ratio ours/sdl2-software: %s\n", ratio(oursFps, sdlFps).c_str());
    std::printf("ratio ours/sdl2-software nearest: %s\n", ratio(oursNearestFps, sdlNearestFps).c_str());
    std::printf("ratio ours/sdl2-software upright: %s\n", ratio(oursUprightFps, sdlUprightFps).c_str());
    // Three decimals, since a small ratio such as 0.012 would shrink to 0.01 with two.
    std::printf("ratio ours/memcpy: %s\n", ratio(oursFps, memcpyFps, 3).c_str());
    // Both rates must be present before they are compared: with a missing SDL2 rate of 0, the
    // comparison alone would hold for whatever rate ours has.
    bench_support::printGoal("ours >= 2x sdl2-software",
                             oursFps <= 0 || sdlFps <= 0 ? std::nullopt : std::optional(oursFps >= 2 * sdlFps));
    std::printf("ours operator-new allocations per frame: %llu\n",
                static_cast<unsigned long long>(r.renderAllocations));
    std::printf(
        "allocations per frame pass: %g (goal 0) over %d components, %g views moved per frame, %zu error "
        "reports\n",
        r.loop.allocationsPerFrame, r.loop.components, r.loop.movesPerFrame, r.loop.reports);
    // This figure comes from the loop result and not from the reporter, so the goal is judged even
    // when benchmarks were filtered out.
    bench_support::printGoal("allocations per frame pass 0", r.loop.allocationsPerFrame == 0);
    std::printf("frames: %s, %s%s; mean channel difference %.2f\n", (r.folder / "bench-ours.png").c_str(),
                (r.folder / "bench-sdl.png").c_str(), r.written ? "" : " (not written)", r.difference);
}

void printGameScene(const Results& r) {
    // Frames per second, so a ratio of times is the inverse ratio of rates.
    const double gameOursFps = r.reporter.fps("game/ours");
    const double gameOneThreadFps = r.reporter.fps("game/ours-1thread");
    const double gameSdlFps = r.reporter.fps("game/sdl2-software");
    const double gameDirectFps = r.reporter.fps("game/pixman-direct");
    const double circleOursFps = r.reporter.fps("vector-circle/ours");
    const double circleTrapezoidsFps = r.reporter.fps("vector-circle/trapezoids");
    std::printf("\ngame scene: %dx%d, 3 backgrounds, %d sprites, a %d-part character, 4 shapes, %d buttons\n",
                kFrameWidth, kFrameHeight, kGameSprites, kCharacterParts, kButtons);
    // The standard lets this return 0 when the count cannot be determined, so it is only printed;
    // the goal below uses r.gameThreads.
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    std::printf("game ours threads: %d\n", r.gameThreads);
    std::printf("game ours/sdl2-software: %s\n", ratio(gameOursFps, gameSdlFps).c_str());
    // Threads should pay: three quarters of each core the renderer draws with, and never
    // less than twice SDL2's one thread.
    const double gameGoal = std::max(2.0, 0.75 * r.gameThreads);
    // One or two threads leave the goal at 2, as 0.75 x 2 is only 1.5; four raise it to 3 and
    // eight to 6. The computed goal is put into the text so that the printed line shows what was
    // asked.
    char gameGoalText[96];
    std::snprintf(gameGoalText, sizeof gameGoalText, "game ours >= max(2, 0.75 x %d cores) = %.2fx sdl2-software",
                  r.gameThreads, gameGoal);
    bench_support::printGoal(gameGoalText, gameOursFps <= 0 || gameSdlFps <= 0
                                               ? std::nullopt
                                               : std::optional(gameOursFps >= gameGoal * gameSdlFps));
    // The operands are swapped to give a ratio of times: 120 fps direct against 100 fps on one
    // thread prints 1.20, meaning ours takes 1.2 times as long.
    std::printf("game ours-1thread/pixman-direct: %s\n", ratio(gameDirectFps, gameOneThreadFps).c_str());
    if (gameOursFps > 0) {
        // 1000 / fps is the milliseconds per frame, so 200 fps is 5 ms; a result above 1 means the
        // frame overruns its budget.
        std::printf("game frame budget fraction: %.3f\n", 1000.0 / gameOursFps / kFrameBudgetMs);
    } else {
        std::printf("game frame budget fraction: n/a\n");
    }
    // A ratio of times again, so below 1 means ours is faster. The smoothed-layers line after it
    // is a ratio of rates, where above 1 is faster.
    std::printf("vector circle ours/trapezoids: %s\n", ratio(circleTrapezoidsFps, circleOursFps).c_str());
    const double layersFps = r.reporter.fps("smoothed-layers/ours");
    const double layersUncachedFps = r.reporter.fps("smoothed-layers/uncached");
    std::printf("game smoothed-layers ours/uncached: %s\n", ratio(layersFps, layersUncachedFps).c_str());
    bench_support::printGoal(
        "game smoothed-layers ours >= 2x uncached",
        layersFps <= 0 || layersUncachedFps <= 0 ? std::nullopt : std::optional(layersFps >= 2 * layersUncachedFps));
    std::printf("game frames: %s, %s%s; mean channel difference ours/pixman-direct %.2f\n",
                (std::filesystem::temp_directory_path() / "bench-game-ours.png").c_str(),
                (std::filesystem::temp_directory_path() / "bench-game-direct.png").c_str(),
                r.gameWritten ? "" : " (not written)", r.gameDifference);
}

void printLoaded(const Results& r) {
    std::printf("\ngame loaded: another program's busy loop on each of the %d cores the process may use\n",
                platform::core::usableCores());
    bool neverSlower = true;
    const auto name = [](int threads) {
        return "ours-" + std::to_string(threads) + (threads == 1 ? "thread" : "threads");
    };
    for (const LoadedFigure& figure : r.loaded) {
        std::printf("game loaded %s ms per frame: %.2f\n", name(figure.threads).c_str(), figure.msPerFrame);
    }
    // The first entry is the baseline and has to be the one-thread figure, as the printed label
    // says. With 8 ms there and 5 ms here the line shows 1.60. An empty list skips the loop, so
    // front() is not reached.
    for (std::size_t i = 1; i < r.loaded.size(); ++i) {
        // Times, so the one-thread time over this one is the ratio of rates.
        std::printf("game loaded %s/ours-1thread: %.2f\n", name(r.loaded[i].threads).c_str(),
                    r.loaded.front().msPerFrame / r.loaded[i].msPerFrame);
        // One slower entry fails the goal for good, and there is no tolerance: 8.01 ms against
        // 8.00 ms counts as slower.
        neverSlower = neverSlower && r.loaded[i].msPerFrame <= r.loaded.front().msPerFrame;
    }
    // With fewer than two figures nothing was compared, so the initial true must not pass as a
    // result.
    bench_support::printGoal("game loaded ours on N threads no slower than on 1",
                             r.loaded.size() > 1 ? std::optional(neverSlower) : std::nullopt);
}

}  // namespace

void printVerdicts(const Results& r) {
    printBusyScene(r);
    printGameScene(r);
    printLoaded(r);
}

}  // namespace compositor
