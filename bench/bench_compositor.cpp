// How fast the stage compositor draws a busy frame, measured against SDL2's software
// renderer drawing the same scene and against the bare cost of copying one frame; the
// same for a frame as the game draws it, against SDL2 and against pixman called directly;
// and how many heap allocations a steady frame of the component loop makes. Last, the game
// scene on one thread and on several while another program keeps every core busy.
//
// Prints the Google Benchmark table, then one plain line per figure.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "compositor/DirectGameScene.h"
#include "compositor/FrameDifference.h"
#include "compositor/GameSceneLayout.h"
#include "compositor/LoadedFrames.h"
#include "compositor/LoopAllocations.h"
#include "compositor/OurGameScene.h"
#include "compositor/OurLayerScene.h"
#include "compositor/OurScene.h"
#include "compositor/SceneBenchmarks.h"
#include "compositor/SdlGameScene.h"
#include "compositor/SdlScene.h"
#include "compositor/SpriteScene.h"
#include "compositor/SummaryReporter.h"
#include "compositor/Verdicts.h"
#include "platform/display/RenderThreads.h"
#include "platform/io/PixelBuffer.h"
#include "platform/io/PngCodec.h"
#include "support/AllocationCounter.h"

using namespace compositor;

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The software renderer draws into a surface and needs no display; should SDL still
    // look for a video driver, a headless one is at hand.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }

    const SceneSpec layout = makeScene();
    auto ours = std::make_unique<OurScene>(layout);
    auto sdl = std::make_unique<SdlScene>(layout);
    if (!sdl->ready()) {
        std::fprintf(stderr, "SDL software renderer: %s\n", SDL_GetError());
        return 1;
    }
    double gameDifference = 0;
    bool gameWritten = false;
    const GameSceneLayout game = makeGameScene();
    // The threads "ours" draws the game scene with: the machine's cores, at most 8.
    const int oursThreads = display::defaultRenderThreads();
    std::unique_ptr<OurGameScene> gameOurs;
    std::unique_ptr<OurGameScene> gameOursOneThread;
    std::unique_ptr<SdlGameScene> gameSdl;
    std::unique_ptr<DirectGameScene> gameDirect;
    std::unique_ptr<OurLayerScene> layersCached;
    std::unique_ptr<OurLayerScene> layersUncached;
    {
        gameOurs = std::make_unique<OurGameScene>(game, oursThreads);
        gameOursOneThread = std::make_unique<OurGameScene>(game, 1);
        gameSdl = std::make_unique<SdlGameScene>(game);
        gameDirect = std::make_unique<DirectGameScene>(game);
        layersCached = std::make_unique<OurLayerScene>(game, oursThreads, true);
        layersUncached = std::make_unique<OurLayerScene>(game, oursThreads, false);
        if (!gameSdl->ready()) {
            std::fprintf(stderr, "SDL software renderer, game scene: %s\n", SDL_GetError());
            return 1;
        }
        // The direct frame shows that both draw the same picture.
        gameOurs->render();
        gameDirect->render();
        const platform::io::PixelBuffer ourGameFrame = gameOurs->frame().toPixelBuffer();
        const platform::io::PixelBuffer directGameFrame = gameDirect->toPixelBuffer();
        gameDifference = meanChannelDifference(ourGameFrame, directGameFrame);
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        gameWritten = platform::io::PngCodec::writeFile(folder / "bench-game-ours.png", ourGameFrame) &&
                      platform::io::PngCodec::writeFile(folder / "bench-game-direct.png", directGameFrame);
    }

    // One smoothed frame of each, kept as pictures to compare by eye.
    ours->setSmoothing(true);
    ours->render();
    sdl->setSmoothing(true);
    sdl->render();
    const platform::io::PixelBuffer ourFrame = ours->frame().toPixelBuffer();
    const platform::io::PixelBuffer sdlFrame = sdl->toPixelBuffer();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const bool written = platform::io::PngCodec::writeFile(folder / "bench-ours.png", ourFrame) &&
                         platform::io::PngCodec::writeFile(folder / "bench-sdl.png", sdlFrame);

    // A steady frame of ours should not touch the heap (pixman's own mallocs are not seen).
    const std::uint64_t beforeFrame = bench_support::allocationsSoFar();
    ours->render();
    const std::uint64_t renderAllocations = bench_support::allocationsSoFar() - beforeFrame;

    auto settings = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->MinWarmUpTime(0.2);
    };
    settings(benchmark::RegisterBenchmark("ours/smooth", benchOurs, ours.get(), true, true));
    settings(benchmark::RegisterBenchmark("ours/nearest", benchOurs, ours.get(), false, true));
    settings(benchmark::RegisterBenchmark("ours/smooth-upright", benchOurs, ours.get(), true, false));
    settings(benchmark::RegisterBenchmark("sdl2-software/linear", benchSdl, sdl.get(), true, true));
    settings(benchmark::RegisterBenchmark("sdl2-software/nearest", benchSdl, sdl.get(), false, true));
    settings(benchmark::RegisterBenchmark("sdl2-software/linear-upright", benchSdl, sdl.get(), true, false));
    settings(benchmark::RegisterBenchmark("memcpy", benchMemcpy));
    settings(
        benchmark::RegisterBenchmark("game/ours", benchScene<OurGameScene>, gameOurs.get(), &OurGameScene::render));
    settings(benchmark::RegisterBenchmark("game/ours-1thread", benchScene<OurGameScene>, gameOursOneThread.get(),
                                          &OurGameScene::render));
    settings(benchmark::RegisterBenchmark("game/sdl2-software", benchScene<SdlGameScene>, gameSdl.get(),
                                          &SdlGameScene::render));
    settings(benchmark::RegisterBenchmark("game/pixman-direct", benchScene<DirectGameScene>, gameDirect.get(),
                                          &DirectGameScene::render));
    settings(benchmark::RegisterBenchmark("smoothed-layers/ours", benchScene<OurLayerScene>, layersCached.get(),
                                          &OurLayerScene::render));
    settings(benchmark::RegisterBenchmark("smoothed-layers/uncached", benchScene<OurLayerScene>, layersUncached.get(),
                                          &OurLayerScene::render));
    settings(benchmark::RegisterBenchmark("vector-circle/ours", benchScene<OurGameScene>, gameOursOneThread.get(),
                                          &OurGameScene::renderCircles));
    settings(benchmark::RegisterBenchmark("vector-circle/trapezoids", benchScene<DirectGameScene>, gameDirect.get(),
                                          &DirectGameScene::renderCircles));

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const LoopResult loop = measureLoopAllocations();

    // Last, so that the busy loops slow no other figure: one thread against the threads
    // ours draws with by default and against the most it can have.
    std::vector<LoadedFigure> loaded;
    {
        std::vector<std::unique_ptr<OurGameScene>> extra;
        std::vector<OurGameScene*> scenes{gameOursOneThread.get()};
        for (int threads : {gameOurs->threads(), display::MAX_RENDER_THREADS}) {
            if (threads == 1 || std::any_of(scenes.begin(), scenes.end(),
                                            [threads](OurGameScene* s) { return s->threads() == threads; })) {
                continue;
            }
            if (threads == gameOurs->threads()) {
                scenes.push_back(gameOurs.get());
            } else {
                scenes.push_back(extra.emplace_back(std::make_unique<OurGameScene>(game, threads)).get());
            }
        }
        loaded = measureLoaded(scenes);
    }

    const Results results{.reporter = reporter,
                          .overdraw = layout.overdraw,
                          .renderAllocations = renderAllocations,
                          .loop = loop,
                          .folder = folder,
                          .written = written,
                          .difference = meanChannelDifference(ourFrame, sdlFrame),
                          .gameWritten = gameWritten,
                          .gameDifference = gameDifference,
                          .gameThreads = gameOurs->threads(),
                          .loaded = std::move(loaded)};
    layersUncached.reset();
    layersCached.reset();
    gameDirect.reset();
    gameSdl.reset();
    gameOursOneThread.reset();
    gameOurs.reset();
    sdl.reset();
    ours.reset();
    SDL_Quit();

    printVerdicts(results);
    return 0;
}
