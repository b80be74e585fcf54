// How fast the stage compositor draws a busy frame, measured against SDL2's software
// renderer drawing the same scene and against the bare cost of copying one frame; and
// how many heap allocations a steady frame of the component loop makes.
//
// Prints the Google Benchmark table, then one plain line per figure.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameComponent.h"
#include "com/kovra/core/ViewGameComponent.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/io/PixelBuffer.h"
#include "platform/io/PngCodec.h"
#include "support/AllocationCounter.h"



namespace {

namespace display = platform::display;
namespace kcore = com::kovra::core;

constexpr int kFrameWidth = 2436;
constexpr int kFrameHeight = 1125;
constexpr std::uint32_t kBackground = 0x1E2A38;
constexpr int kSpriteCount = 400;
constexpr std::uint32_t kSeed = 0x5EED2436;

// ---------------------------------------------------------------------------------------
// The scene, described once and built for each renderer.

struct SpriteSpec {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> straight;        // unmultiplied 0xAARRGGBB, for SDL
    std::vector<std::uint32_t> premultiplied;   // the same pixels, for our bitmaps
    double centerX = 0;
    double centerY = 0;
    double scale = 1;
    bool mirrored = false;
    double rotation = 0;  // degrees, clockwise on screen
    double alpha = 1;
};

// Uniform on [0, 1) from a generator whose output is fixed by the standard, so that the
// scene is the same with every standard library.
class UnitRandom {
public:
    explicit UnitRandom(std::uint32_t seed) : engine_(seed) {}
    double next() { return static_cast<double>(engine_()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    std::mt19937 engine_;
};

std::uint32_t channel(double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Rasterised art: an ellipse with a soft, anti-aliased rim, a shaded body and a few stripes,
// so that filtering shows and the edges blend.
void paintSprite(SpriteSpec& s, UnitRandom& random) {
    const double hue = random.next() * 2 * std::numbers::pi;
    const double baseR = 150 + 100 * std::cos(hue);
    const double baseG = 150 + 100 * std::cos(hue + 2.1);
    const double baseB = 150 + 100 * std::cos(hue + 4.2);
    const double stripes = random.between(3, 9);
    const double rx = s.width / 2.0;
    const double ry = s.height / 2.0;
    const double feather = 3.0;  // pixels of rim over which alpha fades out
    s.straight.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    s.premultiplied.resize(s.straight.size());
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const double nx = (x + 0.5 - rx) / rx;
            const double ny = (y + 0.5 - ry) / ry;
            const double r = std::sqrt(nx * nx + ny * ny);
            const double cover = std::clamp((1 - r) * std::min(rx, ry) / feather, 0.0, 1.0);
            // A body slightly see-through in places, as painted art often is.
            const double body = 0.85 + 0.15 * std::cos(nx * 3);
            const std::uint32_t a = channel(255 * cover * body);
            const double light = 0.55 + 0.45 * (1 - std::clamp(r, 0.0, 1.0)) - 0.15 * ny;
            const double stripe = std::sin((nx + ny) * stripes) > 0.6 ? 0.55 : 1.0;
            const std::uint32_t pixel = a << 24 | channel(baseR * light * stripe) << 16 |
                                        channel(baseG * light * stripe) << 8 | channel(baseB * light * stripe);
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + x;
            s.straight[i] = a == 0 ? 0 : pixel;
            s.premultiplied[i] = platform::io::PixelBuffer::premultiply(s.straight[i]);
        }
    }
}

struct SceneSpec {
    std::vector<SpriteSpec> sprites;
    double overdraw = 0;  // sprite area over frame area
};

SceneSpec makeScene() {
    UnitRandom random(kSeed);
    SceneSpec scene;
    double area = 0;
    for (int i = 0; i < kSpriteCount; ++i) {
        SpriteSpec s;
        // Small sprites outnumber big ones; the mix covers the frame about three times.
        const int side = 32 + static_cast<int>(224 * std::pow(random.next(), 1.5));
        s.width = side;
        s.height = std::clamp(static_cast<int>(side * random.between(0.7, 1.3)), 32, 256);
        s.centerX = random.between(0, kFrameWidth);
        s.centerY = random.between(0, kFrameHeight);
        s.scale = random.between(0.5, 1.5);
        s.mirrored = random.next() < 0.25;
        s.rotation = random.between(0, 360);
        s.alpha = random.between(0.5, 1);
        paintSprite(s, random);
        area += s.scale * s.scale * s.width * s.height;
        scene.sprites.push_back(std::move(s));
    }
    scene.overdraw = area / (static_cast<double>(kFrameWidth) * kFrameHeight);
    return scene;
}

// ---------------------------------------------------------------------------------------
// Our stage, renderer and frame, as the host holds them.

class OurScene {
public:
    explicit OurScene(const SceneSpec& layout)
        : stage_(kFrameWidth, kFrameHeight, kBackground), frame_(kFrameWidth, kFrameHeight, false, 0xFF000000) {
        for (const SpriteSpec& s : layout.sprites) {
            platform::io::PixelBuffer pixels(s.width, s.height);
            pixels.pixels = s.premultiplied;
            auto bitmap = std::make_shared<display::Bitmap>(std::make_shared<display::BitmapData>(pixels),
                                                            display::PixelSnapping::Auto, true);
            bitmap->setAlpha(s.alpha);
            sprites_.push_back({bitmap, s.width, s.height, s.centerX, s.centerY,
                                s.mirrored ? -s.scale : s.scale, s.scale, s.rotation});
            stage_.addChild(bitmap);
        }
        setTurned(true);
    }

    void setSmoothing(bool smooth) {
        for (const Sprite& s : sprites_) s.bitmap->setSmoothing(smooth);
    }
    // Upright sprites (scaled and mirrored only) take other paths than turned ones.
    void setTurned(bool turned) {
        for (const Sprite& s : sprites_) {
            s.bitmap->setScaleX(s.scaleX);
            s.bitmap->setScaleY(s.scaleY);
            s.bitmap->setRotation(turned ? s.rotation : 0);
            // Turned and scaled about the bitmap's centre, as SDL turns its rectangles.
            const display::Matrix& m = s.bitmap->matrix();
            s.bitmap->setX(s.centerX - (m.a * s.width + m.c * s.height) / 2);
            s.bitmap->setY(s.centerY - (m.b * s.width + m.d * s.height) / 2);
        }
    }
    void render() { renderer_.render(stage_, frame_); }
    display::BitmapData& frame() { return frame_; }

private:
    struct Sprite {
        std::shared_ptr<display::Bitmap> bitmap;
        int width;
        int height;
        double centerX;
        double centerY;
        double scaleX;
        double scaleY;
        double rotation;
    };

    display::Stage stage_;
    display::BitmapData frame_;
    display::Renderer renderer_;
    std::vector<Sprite> sprites_;
};

// ---------------------------------------------------------------------------------------
// The same scene through SDL2's software renderer into an ARGB surface.

class SdlScene {
public:
    explicit SdlScene(const SceneSpec& layout) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ == nullptr) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) return;
        for (const SpriteSpec& s : layout.sprites) {
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
            if (texture == nullptr) return;
            // SDL's "blend" mode takes unmultiplied colour.
            SDL_UpdateTexture(texture, nullptr, s.straight.data(), s.width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(channel(s.alpha * 255)));
            const float w = static_cast<float>(s.scale * s.width);
            const float h = static_cast<float>(s.scale * s.height);
            const SDL_FRect rect{static_cast<float>(s.centerX) - w / 2, static_cast<float>(s.centerY) - h / 2, w, h};
            sprites_.push_back({texture, rect, s.rotation, s.rotation, s.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE});
        }
        ready_ = true;
    }
    ~SdlScene() {
        for (const Sprite& s : sprites_) SDL_DestroyTexture(s.texture);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    SdlScene(const SdlScene&) = delete;
    SdlScene& operator=(const SdlScene&) = delete;

    bool ready() const { return ready_; }

    void setSmoothing(bool smooth) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth ? "linear" : "nearest");
        for (const Sprite& s : sprites_) {
            SDL_SetTextureScaleMode(s.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
    }

    void setTurned(bool turned) {
        for (Sprite& s : sprites_) s.angle = turned ? s.rotation : 0;
    }

    void render() {
        SDL_SetRenderDrawColor(renderer_, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF,
                               255);
        SDL_RenderClear(renderer_);
        for (const Sprite& s : sprites_) {
            SDL_RenderCopyExF(renderer_, s.texture, nullptr, &s.rect, s.angle, nullptr, s.flip);
        }
        // Queued commands run here, so the frame is complete when this returns.
        SDL_RenderFlush(renderer_);
    }

    platform::io::PixelBuffer toPixelBuffer() const {
        platform::io::PixelBuffer out(kFrameWidth, kFrameHeight);
        for (int y = 0; y < kFrameHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            // The frame is opaque, so its colour is already premultiplied.
            for (int x = 0; x < kFrameWidth; ++x) out.at(x, y) = row[x] | 0xFF000000;
        }
        return out;
    }

private:
    struct Sprite {
        SDL_Texture* texture;
        SDL_FRect rect;
        double rotation;
        double angle;  // the rotation, or 0 while upright
        SDL_RendererFlip flip;
    };

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Sprite> sprites_;
    bool ready_ = false;
};

// ---------------------------------------------------------------------------------------
// The benchmarks. Scenes live for the whole run; each benchmark sets the filtering it needs.

std::unique_ptr<OurScene> ours;
std::unique_ptr<SdlScene> sdl;

void setFrameCounter(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void benchOurs(benchmark::State& state, bool smooth, bool turned) {
    ours->setSmoothing(smooth);
    ours->setTurned(turned);
    for (auto _ : state) {
        ours->render();
        benchmark::DoNotOptimize(ours->frame().data());
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
}

void benchSdl(benchmark::State& state, bool smooth, bool turned) {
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
    std::vector<std::uint32_t> to(pixels, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
}

// Frames per second of each benchmark, read from its report.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log stays readable.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.real_accumulated_time <= 0) continue;
            fps_[run.benchmark_name()] = static_cast<double>(run.iterations) / run.real_accumulated_time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // 0 when the benchmark did not run (filtered out or failed).
    double fps(const std::string& name) const {
        for (const auto& [runName, value] : fps_) {
            // The run's name carries the settings after the registered name.
            if (runName == name || runName.rfind(name + "/", 0) == 0) return value;
        }
        return 0;
    }

private:
    std::map<std::string, double> fps_;
};

// ---------------------------------------------------------------------------------------
// The component tree of a running game: movers at the top whose positions travel down two
// more levels of views, with plain components among the leaves.

class Mover : public kcore::ViewGameComponent {
protected:
    void update() override {
        setX(x() + 1);
        setY(y() < 1000 ? y() + 0.5 : 0);
    }
};

class Ticker : public kcore::GameComponent {
public:
    long ticks = 0;

protected:
    void update() override { ++ticks; }
};

class ViewTicker : public kcore::ViewGameComponent {
public:
    long moves = 0;

protected:
    void positionUpdate() override { ++moves; }
};

struct LoopResult {
    double allocationsPerFrame = 0;
    double movesPerFrame = 0;  // views that took a pushed position, to show the pass did work
    int components = 0;
    std::size_t reports = 0;
};

LoopResult measureLoopAllocations() {
    constexpr int roots = 8;
    constexpr int childrenPerRoot = 8;
    constexpr int leavesPerChild = 6;
    constexpr int warmUpFrames = 10;
    constexpr int countedFrames = 1000;

    // The loop is not the shared one, which the constructor reports; the capture keeps the
    // report quiet and tells whether the frames reported anything else.
    platform::core::ErrorCapture capture;
    kcore::CoreLoop loop(nullptr);
    platform::core::EventDispatcher stage;
    loop.startUpdate(stage);

    LoopResult result;
    std::vector<std::shared_ptr<ViewTicker>> views;
    auto view = [&views] { return views.emplace_back(std::make_shared<ViewTicker>()); };
    for (int r = 0; r < roots; ++r) {
        auto root = std::make_shared<Mover>();
        ++result.components;
        for (int c = 0; c < childrenPerRoot; ++c) {
            auto child = view();
            ++result.components;
            for (int l = 0; l < leavesPerChild; ++l) {
                if (l % 2 == 0) {
                    child->addComponent(view());
                } else {
                    child->addComponent(std::make_shared<Ticker>());
                }
                ++result.components;
            }
            root->addComponent(child);
        }
        loop.addObject(root);
    }

    auto frame = [&stage] {
        platform::core::Event event(platform::core::Event::ENTER_FRAME);
        stage.dispatchEvent(event);
    };
    for (int i = 0; i < warmUpFrames; ++i) frame();
    capture.clear();
    long movesBefore = 0;
    for (const auto& v : views) movesBefore += v->moves;
    const std::uint64_t before = bench_support::allocationsSoFar();
    for (int i = 0; i < countedFrames; ++i) frame();
    const std::uint64_t after = bench_support::allocationsSoFar();
    long movesAfter = 0;
    for (const auto& v : views) movesAfter += v->moves;
    result.allocationsPerFrame = static_cast<double>(after - before) / countedFrames;
    result.movesPerFrame = static_cast<double>(movesAfter - movesBefore) / countedFrames;
    result.reports = capture.messages().size();
    return result;
}

// ---------------------------------------------------------------------------------------

double meanChannelDifference(const platform::io::PixelBuffer& a, const platform::io::PixelBuffer& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            sum += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF));
        }
    }
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

// "n/a" when a benchmark was filtered out.
std::string ratio(double a, double b, int decimals = 2) {
    if (a <= 0 || b <= 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, a / b);
    return text;
}

}  // namespace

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
    ours = std::make_unique<OurScene>(layout);
    sdl = std::make_unique<SdlScene>(layout);
    if (!sdl->ready()) {
        std::fprintf(stderr, "SDL software renderer: %s\n", SDL_GetError());
        return 1;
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
    settings(benchmark::RegisterBenchmark("ours/smooth", benchOurs, true, true));
    settings(benchmark::RegisterBenchmark("ours/nearest", benchOurs, false, true));
    settings(benchmark::RegisterBenchmark("ours/smooth-upright", benchOurs, true, false));
    settings(benchmark::RegisterBenchmark("sdl2-software/linear", benchSdl, true, true));
    settings(benchmark::RegisterBenchmark("sdl2-software/nearest", benchSdl, false, true));
    settings(benchmark::RegisterBenchmark("sdl2-software/linear-upright", benchSdl, true, false));
    settings(benchmark::RegisterBenchmark("memcpy", benchMemcpy));

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const LoopResult loop = measureLoopAllocations();

    sdl.reset();
    ours.reset();
    SDL_Quit();

    const double oursFps = reporter.fps("ours/smooth");
    const double oursNearestFps = reporter.fps("ours/nearest");
    const double sdlFps = reporter.fps("sdl2-software/linear");
    const double sdlNearestFps = reporter.fps("sdl2-software/nearest");
    const double oursUprightFps = reporter.fps("ours/smooth-upright");
    const double sdlUprightFps = reporter.fps("sdl2-software/linear-upright");
    const double memcpyFps = reporter.fps("memcpy");

    std::printf("\nscene: %d bitmap sprites, 32..256 px, %dx%d frame, overdraw %.2f layers\n", kSpriteCount,
                kFrameWidth, kFrameHeight, layout.overdraw);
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
    std::printf("ratio ours/memcpy: %s\n", ratio(oursFps, memcpyFps, 3).c_str());
    const char* goal = oursFps <= 0 || sdlFps <= 0 ? "not measured" : oursFps >= 2 * sdlFps ? "met" : "not met";
    std::printf("goal ours >= 2x sdl2-software: %s\n", goal);
    std::printf("ours operator-new allocations per frame: %llu\n", static_cast<unsigned long long>(renderAllocations));
    std::printf("allocations per frame pass: %g (goal 0) over %d components, %g views moved per frame, %zu error "
                "reports\n",
                loop.allocationsPerFrame, loop.components, loop.movesPerFrame, loop.reports);
    std::printf("frames: %s, %s%s; mean channel difference %.2f\n", (folder / "bench-ours.png").c_str(),
                (folder / "bench-sdl.png").c_str(), written ? "" : " (not written)",
                meanChannelDifference(ourFrame, sdlFrame));
    return 0;
}
