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
#include <pixman.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameComponent.h"
#include "com/kovra/core/ViewGameComponent.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/UsableCores.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PolygonFill.h"
#include "platform/display/RenderThreads.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/PixelBuffer.h"
#include "platform/io/PngCodec.h"
#include "support/AllocationCounter.h"
#include "support/GoalVerdict.h"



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
// The game scene: what a frame of the game holds. Three full-frame backgrounds (the first
// opaque), 60 sprites at whole pixels (10 mirrored, 10 at half alpha), a character of 12
// slightly turned parts, 4 vector shapes and 6 buttons (one scaled), drawn in that order.

constexpr int kGameSprites = 60;
constexpr int kCharacterParts = 12;
constexpr int kButtons = 6;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr std::uint32_t kGameSeed = 0x6A3E2436;

struct Art {
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::vector<std::uint32_t> straight;       // unmultiplied 0xAARRGGBB, for SDL
    std::vector<std::uint32_t> premultiplied;  // the same pixels, for ours and pixman
};

// One bitmap on the frame: its art turned and scaled about the art's centre, which
// lands on (centerX, centerY).
struct Placement {
    Art art;
    double centerX = 0;
    double centerY = 0;
    double scale = 1;
    double rotation = 0;  // degrees, clockwise on screen
    bool mirrored = false;
    double alpha = 1;
    bool smooth = false;

    // The art's pixels to the frame's, as the display list builds it from these.
    display::Matrix matrix() const {
        const double turn = rotation * std::numbers::pi / 180;
        const double sx = mirrored ? -scale : scale;
        display::Matrix m(sx * std::cos(turn), sx * std::sin(turn), -scale * std::sin(turn), scale * std::cos(turn), 0,
                          0);
        m.tx = centerX - (m.a * art.width + m.c * art.height) / 2;
        m.ty = centerY - (m.b * art.width + m.d * art.height) / 2;
        return m;
    }
};

struct Disc {
    double x = 0;
    double y = 0;
    double radius = 0;
    std::uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
};

// An opaque box with rounded corners, drawn as the game's graphics draw one: two crossed
// rectangles and a circle in each corner.
struct RoundedBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double radius = 0;
    std::uint32_t color = 0;  // 0xRRGGBB

    std::vector<display::Rectangle> rectangles() const {
        return {{x + radius, y, width - 2 * radius, height}, {x, y + radius, width, height - 2 * radius}};
    }
    std::vector<Disc> corners() const {
        std::vector<Disc> discs;
        for (double cx : {x + radius, x + width - radius}) {
            for (double cy : {y + radius, y + height - radius}) discs.push_back({cx, cy, radius, color, 1});
        }
        return discs;
    }
};

struct GameSceneLayout {
    std::vector<Placement> backgrounds;
    std::vector<Placement> sprites;
    std::vector<Placement> character;
    std::vector<Disc> circles;
    std::vector<RoundedBox> boxes;
    std::vector<Placement> buttons;
};

Art artFrom(const SpriteSpec& painted) {
    Art art;
    art.width = painted.width;
    art.height = painted.height;
    art.straight = painted.straight;
    art.premultiplied = painted.premultiplied;
    return art;
}

Art paintedArt(int width, int height, UnitRandom& random) {
    SpriteSpec s;
    s.width = width;
    s.height = height;
    paintSprite(s, random);
    return artFrom(s);
}

// A full-frame layer. The sky is opaque; the hills cover the lower part with a soft
// ridge; the mist is see-through everywhere and absent in places.
enum class Layer { Sky, Hills, Mist };

Art paintLayer(Layer layer) {
    Art art;
    art.width = kFrameWidth;
    art.height = kFrameHeight;
    art.opaque = layer == Layer::Sky;
    art.straight.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    art.premultiplied.resize(art.straight.size());
    for (int y = 0; y < kFrameHeight; ++y) {
        const double v = static_cast<double>(y) / kFrameHeight;
        for (int x = 0; x < kFrameWidth; ++x) {
            const double u = static_cast<double>(x) / kFrameWidth;
            double a = 1;
            double r = 0, g = 0, b = 0;
            if (layer == Layer::Sky) {
                r = 60 + 120 * v + 10 * std::sin(u * 40);
                g = 110 + 90 * v;
                b = 200 - 40 * v;
            } else if (layer == Layer::Hills) {
                const double ridge = 0.55 + 0.08 * std::sin(u * 9) + 0.04 * std::sin(u * 23 + 1);
                a = std::clamp((v - ridge) * kFrameHeight / 2.5, 0.0, 1.0);
                r = 50 + 40 * std::sin(u * 60 + v * 30);
                g = 120 + 50 * v;
                b = 60;
            } else {
                const double wisp = std::sin(u * 17 + std::sin(v * 11) * 2) * std::cos(v * 13);
                a = std::clamp(wisp * 0.6, 0.0, 0.45);
                r = g = b = 235;
            }
            const std::uint32_t alpha = channel(255 * a);
            const std::uint32_t pixel = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
            const std::size_t i = static_cast<std::size_t>(y) * kFrameWidth + x;
            art.straight[i] = alpha == 0 ? 0 : pixel;
            art.premultiplied[i] = platform::io::PixelBuffer::premultiply(art.straight[i]);
        }
    }
    return art;
}

GameSceneLayout makeGameScene() {
    UnitRandom random(kGameSeed);
    GameSceneLayout scene;
    for (Layer layer : {Layer::Sky, Layer::Hills, Layer::Mist}) {
        Placement p;
        p.art = paintLayer(layer);
        p.centerX = kFrameWidth / 2.0;
        p.centerY = kFrameHeight / 2.0;
        scene.backgrounds.push_back(std::move(p));
    }
    for (int i = 0; i < kGameSprites; ++i) {
        Placement p;
        const int width = 64 + static_cast<int>(336 * std::pow(random.next(), 2));
        const int height = std::clamp(static_cast<int>(width * random.between(0.7, 1.3)), 64, 400);
        p.art = paintedArt(width, height, random);
        // Whole-pixel corners: the centre sits half a pixel off for odd sides.
        p.centerX = std::floor(random.between(-width / 2.0, kFrameWidth - width / 2.0)) + width / 2.0;
        p.centerY = std::floor(random.between(-height / 2.0, kFrameHeight - height / 2.0)) + height / 2.0;
        p.mirrored = i % 6 == 1;
        p.alpha = i % 6 == 4 ? 0.5 : 1;
        scene.sprites.push_back(std::move(p));
    }
    const double bodyX = kFrameWidth * 0.42;
    const double bodyY = kFrameHeight * 0.6;
    for (int i = 0; i < kCharacterParts; ++i) {
        Placement p;
        const int width = 40 + static_cast<int>(120 * random.next());
        const int height = 40 + static_cast<int>(140 * random.next());
        p.art = paintedArt(width, height, random);
        p.centerX = bodyX + random.between(-110, 110);
        p.centerY = bodyY + random.between(-160, 160);
        p.rotation = random.between(-12, 12);
        p.smooth = true;
        scene.character.push_back(std::move(p));
    }
    scene.circles = {{kFrameWidth * 0.2 + 0.3, kFrameHeight * 0.25 + 0.6, 80, 0xE6194B, 0.85},
                     {kFrameWidth * 0.72 + 0.5, kFrameHeight * 0.4 + 0.2, 80, 0x3CB44B, 0.85}};
    scene.boxes = {{kFrameWidth * 0.35, kFrameHeight * 0.08, 420, 120, 24, 0xF0E0C0},
                   {kFrameWidth * 0.55, kFrameHeight * 0.82, 300, 96, 30, 0x404860}};
    for (int i = 0; i < kButtons; ++i) {
        Placement p;
        p.art = paintedArt(140, 140, random);
        p.centerX = kFrameWidth - 100.0;
        p.centerY = 100.0 + i * 160;
        if (i == 0) {
            p.scale = 1.15;
            p.smooth = true;
        }
        scene.buttons.push_back(std::move(p));
    }
    return scene;
}

// The circle's outline as the renderer flattens it: a point per pixel of radius.
std::vector<display::Point> circleOutline(const Disc& disc) {
    const int steps = std::clamp(static_cast<int>(std::ceil(disc.radius)), 16, 256);
    std::vector<display::Point> points;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        points.emplace_back(disc.x + disc.radius * std::cos(angle), disc.y + disc.radius * std::sin(angle));
    }
    return points;
}

std::uint32_t premultipliedColor(std::uint32_t rgb, double alpha) {
    return platform::io::PixelBuffer::premultiply(channel(alpha * 255) << 24 | rgb);
}

// The solutions x of lo < k (x + 0.5) + c < hi, as an open interval; empty when first >= last.
std::pair<double, double> pixelCentresWithin(double k, double c, double lo, double hi) {
    if (std::abs(k) < 1e-12) {
        return lo < c && c < hi ? std::pair{-HUGE_VAL, HUGE_VAL} : std::pair{0.0, 0.0};
    }
    const double a = (lo - c) / k - 0.5;
    const double b = (hi - c) / k - 0.5;
    return {std::min(a, b), std::max(a, b)};
}

// The pixels of `box` whose centres sample a `width` x `height` image through `toArt` (a
// smoothed image fades over half a pixel beyond its edges), one rectangle a row, with a
// pixel of slack at each end for the rounding of pixman's fixed-point transform.
std::vector<pixman_box32_t> rowSpans(const display::Matrix& toArt, int width, int height, bool smooth,
                                     const pixman_box32_t& box) {
    const double reach = smooth ? 0.5 : 0;
    std::vector<pixman_box32_t> spans;
    for (int y = box.y1; y < box.y2; ++y) {
        const double row = y + 0.5;
        const auto [u0, u1] = pixelCentresWithin(toArt.a, toArt.c * row + toArt.tx, -reach, width + reach);
        const auto [v0, v1] = pixelCentresWithin(toArt.b, toArt.d * row + toArt.ty, -reach, height + reach);
        const double first = std::max(u0, v0);
        const double last = std::min(u1, v1);
        if (first >= last) continue;
        const int x0 = std::max(box.x1, static_cast<int>(std::floor(first)) - 1);
        const int x1 = std::min(box.x2, static_cast<int>(std::ceil(last)) + 1);
        if (x0 < x1) spans.push_back({x0, y, x1, y + 1});
    }
    return spans;
}

// Ours: a stage as the game builds it, drawn by a renderer with `renderThreads` threads.
class OurGameScene {
public:
    OurGameScene(const GameSceneLayout& layout, int renderThreads)
        : stage_(kFrameWidth, kFrameHeight, kBackground),
          frame_(kFrameWidth, kFrameHeight, false, 0xFF000000),
          renderer_(renderThreads),
          circles_(std::make_shared<display::Sprite>()) {
        for (const Placement& p : layout.backgrounds) stage_.addChild(bitmapFor(p));
        for (const Placement& p : layout.sprites) stage_.addChild(bitmapFor(p));
        auto character = stage_.addChild(std::make_shared<display::Sprite>());
        for (const Placement& p : layout.character) character->addChild(bitmapFor(p));
        for (const Disc& disc : layout.circles) {
            auto shape = circles_->addChild(std::make_shared<display::Shape>());
            shape->graphics().beginFill(disc.color, disc.alpha);
            shape->graphics().drawCircle(disc.x, disc.y, disc.radius);
        }
        stage_.addChild(circles_);
        for (const RoundedBox& box : layout.boxes) {
            auto shape = stage_.addChild(std::make_shared<display::Shape>());
            shape->graphics().beginFill(box.color);
            for (const display::Rectangle& r : box.rectangles()) shape->graphics().drawRect(r.x, r.y, r.width, r.height);
            for (const Disc& corner : box.corners()) shape->graphics().drawCircle(corner.x, corner.y, corner.radius);
        }
        for (const Placement& p : layout.buttons) stage_.addChild(bitmapFor(p));
    }

    int threads() const { return renderer_.threads(); }
    void render() { renderer_.render(stage_, frame_); }
    // The two circles alone, over the last frame.
    void renderCircles() { renderer_.render(*circles_, frame_); }
    display::BitmapData& frame() { return frame_; }

private:
    static std::shared_ptr<display::Bitmap> bitmapFor(const Placement& p) {
        platform::io::PixelBuffer pixels(p.art.width, p.art.height);
        pixels.pixels = p.art.premultiplied;
        auto data = std::make_shared<display::BitmapData>(pixels, !p.art.opaque);
        auto bitmap = std::make_shared<display::Bitmap>(data, display::PixelSnapping::Auto, p.smooth);
        bitmap->setMatrix(p.matrix());
        bitmap->setAlpha(p.alpha);
        return bitmap;
    }

    display::Stage stage_;
    display::BitmapData frame_;
    display::Renderer renderer_;
    std::shared_ptr<display::Sprite> circles_;
};

// The game scene's three full-frame layers as a level shows them under the phone-x zoom:
// smoothed, in a background layer scaled by 1.12, each at its own fraction of a pixel,
// with the camera moving a whole pixel each frame. `cached` draws the way the game does;
// off, every frame samples the layers again.
class OurLayerScene {
public:
    OurLayerScene(const GameSceneLayout& layout, int renderThreads, bool cached)
        : stage_(kFrameWidth, kFrameHeight, kBackground),
          frame_(kFrameWidth, kFrameHeight, false, 0xFF000000),
          renderer_(renderThreads),
          camera_(stage_.addChild(std::make_shared<display::Sprite>())) {
        constexpr double zoom = 1.12;
        camera_->setScaleX(zoom);
        camera_->setScaleY(zoom);
        double offset = 0;
        for (const Placement& p : layout.backgrounds) {
            platform::io::PixelBuffer pixels(p.art.width, p.art.height);
            pixels.pixels = p.art.premultiplied;
            auto data = std::make_shared<display::BitmapData>(pixels, !p.art.opaque);
            auto layer = camera_->addChild(std::make_shared<display::Bitmap>(data, display::PixelSnapping::Auto, true));
            layer->setX(offset);
            layer->setY(offset / 2);
            offset += 3.3;
        }
        renderer_.setFastPaths(cached);
    }

    void render() {
        camera_->setX(-40.0 + static_cast<double>(frames_++ % 2));
        camera_->setY(-30.0);
        renderer_.render(stage_, frame_);
    }

private:
    display::Stage stage_;
    display::BitmapData frame_;
    display::Renderer renderer_;
    std::shared_ptr<display::Sprite> camera_;
    long frames_ = 0;
};

// The same frame through pixman alone, each draw by its fastest route: the opaque
// background copied, upright bitmaps blitted (the mirrored ones from copies mirrored
// beforehand), half alpha through a solid mask, turned and scaled ones by pixman's
// transforms, shapes as trapezoids built beforehand. A turned image is drawn through a
// clip of row spans worked out beforehand, each as wide as the image is on its row, as
// tightly as ours draws it: pixman never samples the empty corners of its box. What is
// left is pixman's own work: the floor for one thread.
class DirectGameScene {
public:
    explicit DirectGameScene(const GameSceneLayout& layout) : frame_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight) {
        frameImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame_.data(),
                                               kFrameWidth * 4);
        halfAlpha_ = pixman_image_create_bits(PIXMAN_a8, 1, 1, &halfAlphaPixel_, 4);
        *reinterpret_cast<std::uint8_t*>(&halfAlphaPixel_) = 128;
        pixman_image_set_repeat(halfAlpha_, PIXMAN_REPEAT_NORMAL);
        for (const Placement& p : layout.backgrounds) addBitmap(p);
        for (const Placement& p : layout.sprites) addBitmap(p);
        for (const Placement& p : layout.character) addBitmap(p);
        display::PolygonFill tessellator;
        firstCircle_ = draws_.size();
        circleDraws_ = layout.circles.size();
        for (const Disc& disc : layout.circles) addDisc(disc, tessellator);
        for (const RoundedBox& box : layout.boxes) {
            for (const display::Rectangle& r : box.rectangles()) {
                Draw draw;
                draw.kind = Draw::Kind::Fill;
                draw.color = premultipliedColor(box.color, 1);
                draw.x = static_cast<int>(std::floor(r.x + 0.5));
                draw.y = static_cast<int>(std::floor(r.y + 0.5));
                draw.width = static_cast<int>(std::floor(r.right() + 0.5)) - draw.x;
                draw.height = static_cast<int>(std::floor(r.bottom() + 0.5)) - draw.y;
                draws_.push_back(std::move(draw));
            }
            for (const Disc& corner : box.corners()) addDisc(corner, tessellator);
        }
        for (const Placement& p : layout.buttons) addBitmap(p);
    }
    ~DirectGameScene() {
        for (Draw& draw : draws_) {
            if (draw.image != nullptr) pixman_image_unref(draw.image);
            if (draw.clippedFrame != nullptr) pixman_image_unref(draw.clippedFrame);
        }
        pixman_image_unref(halfAlpha_);
        pixman_image_unref(frameImage_);
    }
    DirectGameScene(const DirectGameScene&) = delete;
    DirectGameScene& operator=(const DirectGameScene&) = delete;

    void render() {
        for (const Draw& d : draws_) {
            switch (d.kind) {
                case Draw::Kind::Image:
                    pixman_image_composite32(d.op, d.image, d.faded ? halfAlpha_ : nullptr,
                                             d.clippedFrame != nullptr ? d.clippedFrame : frameImage_, d.sourceX,
                                             d.sourceY, 0, 0, d.x, d.y, d.width, d.height);
                    break;
                case Draw::Kind::Fill:
                    pixman_fill(frame_.data(), kFrameWidth, 32, d.x, d.y, d.width, d.height, d.color);
                    break;
                case Draw::Kind::Trapezoids:
                    pixman_composite_trapezoids(PIXMAN_OP_OVER, d.image, frameImage_, PIXMAN_a8, 0, 0, 0, 0,
                                                static_cast<int>(d.trapezoids.size()), d.trapezoids.data());
                    break;
            }
        }
    }
    // The two circles alone, the way a caller that had the trapezoids would draw them.
    void renderCircles() {
        for (std::size_t i = 0; i < circleDraws_; ++i) {
            const Draw& d = draws_[firstCircle_ + i];
            pixman_composite_trapezoids(PIXMAN_OP_OVER, d.image, frameImage_, PIXMAN_a8, 0, 0, 0, 0,
                                        static_cast<int>(d.trapezoids.size()), d.trapezoids.data());
        }
    }
    platform::io::PixelBuffer toPixelBuffer() const {
        platform::io::PixelBuffer out(kFrameWidth, kFrameHeight);
        out.pixels = frame_;
        return out;
    }

private:
    struct Draw {
        enum class Kind { Image, Fill, Trapezoids } kind = Kind::Image;
        pixman_image_t* image = nullptr;  // the bitmap, or the solid colour of trapezoids
        pixman_image_t* clippedFrame = nullptr;  // the frame under a turned image's row spans
        pixman_op_t op = PIXMAN_OP_OVER;
        bool faded = false;
        int sourceX = 0, sourceY = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::uint32_t color = 0;  // of a fill
        std::vector<std::uint32_t> pixels;
        std::vector<pixman_trapezoid_t> trapezoids;
    };

    void addBitmap(const Placement& p) {
        Draw draw;
        draw.pixels = p.art.premultiplied;
        const display::Matrix m = p.matrix();
        const bool upright = m.b == 0 && m.c == 0 && m.d == 1 && std::abs(m.a) == 1;
        if (upright && m.a < 0) {
            for (int y = 0; y < p.art.height; ++y) {
                auto row = draw.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.art.width;
                std::reverse(row, row + p.art.width);
            }
        }
        draw.image = pixman_image_create_bits(p.art.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.art.width,
                                              p.art.height, draw.pixels.data(), p.art.width * 4);
        draw.op = p.art.opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        draw.faded = p.alpha < 1;
        const display::Rectangle bounds =
            m.transformRect({0, 0, static_cast<double>(p.art.width), static_cast<double>(p.art.height)});
        draw.x = std::max(0, static_cast<int>(std::floor(bounds.x + 1e-6)));
        draw.y = std::max(0, static_cast<int>(std::floor(bounds.y + 1e-6)));
        draw.width = std::min(kFrameWidth, static_cast<int>(std::ceil(bounds.right() - 1e-6))) - draw.x;
        draw.height = std::min(kFrameHeight, static_cast<int>(std::ceil(bounds.bottom() - 1e-6))) - draw.y;
        if (draw.width <= 0 || draw.height <= 0) {
            pixman_image_unref(draw.image);
            return;
        }
        if (upright) {
            draw.sourceX = draw.x - static_cast<int>(std::lround(std::min(m.tx, m.tx + m.a * p.art.width)));
            draw.sourceY = draw.y - static_cast<int>(std::lround(m.ty));
        } else {
            const std::optional<display::Matrix> toArt = m.inverse();
            if (!toArt) {
                pixman_image_unref(draw.image);
                return;
            }
            // Sampled from the corner of the drawn box, as the renderer samples.
            const display::Matrix inverse = display::Matrix(1, 0, 0, 1, draw.x, draw.y).then(*toArt);
            pixman_transform_t transform;
            pixman_transform_init_identity(&transform);
            transform.matrix[0][0] = pixman_double_to_fixed(inverse.a);
            transform.matrix[0][1] = pixman_double_to_fixed(inverse.c);
            transform.matrix[0][2] = pixman_double_to_fixed(inverse.tx);
            transform.matrix[1][0] = pixman_double_to_fixed(inverse.b);
            transform.matrix[1][1] = pixman_double_to_fixed(inverse.d);
            transform.matrix[1][2] = pixman_double_to_fixed(inverse.ty);
            pixman_image_set_transform(draw.image, &transform);
            pixman_image_set_filter(draw.image, p.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                                    0);
            const std::vector<pixman_box32_t> spans =
                rowSpans(*toArt, p.art.width, p.art.height, p.smooth,
                         {draw.x, draw.y, draw.x + draw.width, draw.y + draw.height});
            pixman_region32_t clip;
            pixman_region32_init_rects(&clip, spans.data(), static_cast<int>(spans.size()));
            draw.clippedFrame =
                pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame_.data(), kFrameWidth * 4);
            pixman_image_set_clip_region32(draw.clippedFrame, &clip);
            pixman_region32_fini(&clip);
        }
        draws_.push_back(std::move(draw));
    }

    void addDisc(const Disc& disc, display::PolygonFill& tessellator) {
        Draw draw;
        draw.kind = Draw::Kind::Trapezoids;
        draw.color = premultipliedColor(disc.color, disc.alpha);
        const pixman_color_t color{static_cast<std::uint16_t>(((draw.color >> 16) & 0xFF) * 257),
                                   static_cast<std::uint16_t>(((draw.color >> 8) & 0xFF) * 257),
                                   static_cast<std::uint16_t>((draw.color & 0xFF) * 257),
                                   static_cast<std::uint16_t>((draw.color >> 24) * 257)};
        draw.image = pixman_image_create_solid_fill(&color);
        const auto& traps = tessellator.trapezoids(circleOutline(disc), display::PolygonFill::Rule::EvenOdd,
                                                   {0, 0, kFrameWidth, kFrameHeight});
        draw.trapezoids.assign(traps.begin(), traps.end());
        draws_.push_back(std::move(draw));
    }

    std::vector<std::uint32_t> frame_;
    pixman_image_t* frameImage_ = nullptr;
    pixman_image_t* halfAlpha_ = nullptr;
    std::uint32_t halfAlphaPixel_ = 0;
    std::vector<Draw> draws_;
    std::size_t firstCircle_ = 0;
    std::size_t circleDraws_ = 0;
};

// The same frame through SDL2's software renderer: bitmaps as textures, the opaque
// background copied without blending, shapes as triangle fans and filled rectangles.
class SdlGameScene {
public:
    explicit SdlGameScene(const GameSceneLayout& layout) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ == nullptr) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) return;
        bool ok = true;
        for (const Placement& p : layout.backgrounds) ok = ok && addBitmap(p);
        for (const Placement& p : layout.sprites) ok = ok && addBitmap(p);
        for (const Placement& p : layout.character) ok = ok && addBitmap(p);
        for (const Disc& disc : layout.circles) addDisc(disc);
        for (const RoundedBox& box : layout.boxes) {
            for (const display::Rectangle& r : box.rectangles()) {
                Draw draw;
                draw.rect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                             static_cast<float>(r.height)};
                draw.color = {static_cast<Uint8>(box.color >> 16), static_cast<Uint8>(box.color >> 8),
                              static_cast<Uint8>(box.color), 255};
                draws_.push_back(std::move(draw));
            }
            for (const Disc& corner : box.corners()) addDisc(corner);
        }
        for (const Placement& p : layout.buttons) ok = ok && addBitmap(p);
        ready_ = ok;
    }
    ~SdlGameScene() {
        for (const Draw& d : draws_) {
            if (d.texture != nullptr) SDL_DestroyTexture(d.texture);
        }
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    SdlGameScene(const SdlGameScene&) = delete;
    SdlGameScene& operator=(const SdlGameScene&) = delete;

    bool ready() const { return ready_; }

    void render() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const Draw& d : draws_) {
            if (d.texture != nullptr) {
                SDL_RenderCopyExF(renderer_, d.texture, nullptr, &d.rect, d.angle, nullptr, d.flip);
            } else if (!d.fan.empty()) {
                SDL_RenderGeometry(renderer_, nullptr, d.fan.data(), static_cast<int>(d.fan.size()), d.indices.data(),
                                   static_cast<int>(d.indices.size()));
            } else {
                SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(renderer_, &d.rect);
            }
        }
        SDL_RenderFlush(renderer_);
    }

private:
    struct Draw {
        SDL_Texture* texture = nullptr;
        SDL_FRect rect{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        std::vector<SDL_Vertex> fan;
        std::vector<int> indices;
    };

    bool addBitmap(const Placement& p) {
        Draw draw;
        draw.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.art.width,
                                         p.art.height);
        if (draw.texture == nullptr) return false;
        SDL_UpdateTexture(draw.texture, nullptr, p.art.straight.data(), p.art.width * 4);
        SDL_SetTextureBlendMode(draw.texture, p.art.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(draw.texture, static_cast<Uint8>(channel(p.alpha * 255)));
        SDL_SetTextureScaleMode(draw.texture, p.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const float w = static_cast<float>(p.scale * p.art.width);
        const float h = static_cast<float>(p.scale * p.art.height);
        draw.rect = {static_cast<float>(p.centerX) - w / 2, static_cast<float>(p.centerY) - h / 2, w, h};
        draw.angle = p.rotation;
        draw.flip = p.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        draws_.push_back(std::move(draw));
        return true;
    }

    void addDisc(const Disc& disc) {
        Draw draw;
        const SDL_Color color{static_cast<Uint8>(disc.color >> 16), static_cast<Uint8>(disc.color >> 8),
                              static_cast<Uint8>(disc.color), static_cast<Uint8>(channel(disc.alpha * 255))};
        draw.fan.push_back({{static_cast<float>(disc.x), static_cast<float>(disc.y)}, color, {0, 0}});
        for (const display::Point& p : circleOutline(disc)) {
            draw.fan.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}});
        }
        const int rim = static_cast<int>(draw.fan.size()) - 1;
        for (int i = 0; i < rim; ++i) {
            draw.indices.insert(draw.indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
        }
        draws_.push_back(std::move(draw));
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Draw> draws_;
    bool ready_ = false;
};

// ---------------------------------------------------------------------------------------
// The benchmarks. Scenes live for the whole run; each benchmark sets the filtering it needs.

std::unique_ptr<OurScene> ours;
std::unique_ptr<SdlScene> sdl;
std::unique_ptr<OurGameScene> gameOurs;
std::unique_ptr<OurGameScene> gameOursOneThread;
std::unique_ptr<SdlGameScene> gameSdl;
std::unique_ptr<DirectGameScene> gameDirect;
std::unique_ptr<OurLayerScene> layersCached;
std::unique_ptr<OurLayerScene> layersUncached;

// The threads "ours" draws the game scene with: the machine's cores, at most 8.
int oursRenderThreads() { return display::defaultRenderThreads(); }

// ---------------------------------------------------------------------------------------
// The game scene on a loaded machine: another program keeps every core the process may use
// busy, and ours must then be no slower on many threads than on one.

// Spins; the volatile store is the loop's side effect.
[[noreturn]] void spin() {
    volatile unsigned turns = 0;
    for (;;) turns = turns + 1;
}

// A busy loop held to each core the process may use, for as long as this lives, in a
// process of its own and in a session of its own: a scheduler that shares the cores out
// between programs first treats it as another program, so our threads cannot take the
// cores from it by outnumbering it. The children call only what is safe after fork().
class BusyCores {
public:
    BusyCores() {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        int ready[2];
        if (pipe(ready) != 0) return;
        leader_ = fork();
        if (leader_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setsid();
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (!CPU_ISSET(cpu, &allowed)) continue;
                if (fork() != 0) continue;
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_setaffinity(0, sizeof one, &one);
                spin();
            }
            // Every spinner is in the group now: the group can be stopped as a whole.
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = write(ready[1], &byte, 1);
            for (;;) pause();
        }
        close(ready[1]);
        char byte = 0;
        if (leader_ > 0 && read(ready[0], &byte, 1) != 1) stop();
        close(ready[0]);
    }
    ~BusyCores() { stop(); }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    bool running() const { return leader_ > 0; }

private:
    void stop() {
        if (leader_ <= 0) return;
        kill(-leader_, SIGKILL);
        waitpid(leader_, nullptr, 0);
        leader_ = -1;
    }

    pid_t leader_ = -1;
};

struct LoadedFigure {
    int threads = 0;
    double msPerFrame = 0;
};

// Mean frame times of the scene drawn by each renderer, frame after frame in turn so that
// all see the same load, the first in `scenes` being the one-thread one; none when the
// load could not be started.
std::vector<LoadedFigure> measureLoaded(const std::vector<OurGameScene*>& scenes) {
    constexpr int warmUpFrames = 5;
    constexpr int measuredFrames = 200;
    std::vector<LoadedFigure> figures;
    for (OurGameScene* scene : scenes) figures.push_back({scene->threads(), 0});
    const BusyCores load;
    if (!load.running()) return {};
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            scenes[i]->render();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (frame >= warmUpFrames) figures[i].msPerFrame += took.count();
        }
    }
    for (LoadedFigure& figure : figures) figure.msPerFrame /= measuredFrames;
    return figures;
}


void setFrameCounter(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Times any scene's draw: `draw` is a member that renders a frame or part of one.
template <typename Scene>
void benchScene(benchmark::State& state, Scene* scene, void (Scene::*draw)()) {
    for (auto _ : state) {
        (scene->*draw)();
        benchmark::ClobberMemory();
    }
    setFrameCounter(state);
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
    double gameDifference = 0;
    bool gameWritten = false;
    const GameSceneLayout game = makeGameScene();
    {
        gameOurs = std::make_unique<OurGameScene>(game, oursRenderThreads());
        gameOursOneThread = std::make_unique<OurGameScene>(game, 1);
        gameSdl = std::make_unique<SdlGameScene>(game);
        gameDirect = std::make_unique<DirectGameScene>(game);
        layersCached = std::make_unique<OurLayerScene>(game, oursRenderThreads(), true);
        layersUncached = std::make_unique<OurLayerScene>(game, oursRenderThreads(), false);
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
    settings(benchmark::RegisterBenchmark("ours/smooth", benchOurs, true, true));
    settings(benchmark::RegisterBenchmark("ours/nearest", benchOurs, false, true));
    settings(benchmark::RegisterBenchmark("ours/smooth-upright", benchOurs, true, false));
    settings(benchmark::RegisterBenchmark("sdl2-software/linear", benchSdl, true, true));
    settings(benchmark::RegisterBenchmark("sdl2-software/nearest", benchSdl, false, true));
    settings(benchmark::RegisterBenchmark("sdl2-software/linear-upright", benchSdl, true, false));
    settings(benchmark::RegisterBenchmark("memcpy", benchMemcpy));
    settings(benchmark::RegisterBenchmark("game/ours", benchScene<OurGameScene>, gameOurs.get(), &OurGameScene::render));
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

    const int gameThreads = gameOurs->threads();
    layersUncached.reset();
    layersCached.reset();
    gameDirect.reset();
    gameSdl.reset();
    gameOursOneThread.reset();
    gameOurs.reset();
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
    bench_support::printGoal("ours >= 2x sdl2-software",
                             oursFps <= 0 || sdlFps <= 0 ? std::nullopt : std::optional(oursFps >= 2 * sdlFps));
    std::printf("ours operator-new allocations per frame: %llu\n", static_cast<unsigned long long>(renderAllocations));
    std::printf("allocations per frame pass: %g (goal 0) over %d components, %g views moved per frame, %zu error "
                "reports\n",
                loop.allocationsPerFrame, loop.components, loop.movesPerFrame, loop.reports);
    bench_support::printGoal("allocations per frame pass 0", loop.allocationsPerFrame == 0);
    std::printf("frames: %s, %s%s; mean channel difference %.2f\n", (folder / "bench-ours.png").c_str(),
                (folder / "bench-sdl.png").c_str(), written ? "" : " (not written)",
                meanChannelDifference(ourFrame, sdlFrame));

    // Frames per second, so a ratio of times is the inverse ratio of rates.
    const double gameOursFps = reporter.fps("game/ours");
    const double gameOneThreadFps = reporter.fps("game/ours-1thread");
    const double gameSdlFps = reporter.fps("game/sdl2-software");
    const double gameDirectFps = reporter.fps("game/pixman-direct");
    const double circleOursFps = reporter.fps("vector-circle/ours");
    const double circleTrapezoidsFps = reporter.fps("vector-circle/trapezoids");
    std::printf("\ngame scene: %dx%d, 3 backgrounds, %d sprites, a %d-part character, 4 shapes, %d buttons\n",
                kFrameWidth, kFrameHeight, kGameSprites, kCharacterParts, kButtons);
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    std::printf("game ours threads: %d\n", gameThreads);
    std::printf("game ours/sdl2-software: %s\n", ratio(gameOursFps, gameSdlFps).c_str());
    // Threads should pay: three quarters of each core the renderer draws with, and never
    // less than twice SDL2's one thread.
    const double gameGoal = std::max(2.0, 0.75 * gameThreads);
    char gameGoalText[96];
    std::snprintf(gameGoalText, sizeof gameGoalText, "game ours >= max(2, 0.75 x %d cores) = %.2fx sdl2-software",
                  gameThreads, gameGoal);
    bench_support::printGoal(gameGoalText, gameOursFps <= 0 || gameSdlFps <= 0
                                               ? std::nullopt
                                               : std::optional(gameOursFps >= gameGoal * gameSdlFps));
    std::printf("game ours-1thread/pixman-direct: %s\n", ratio(gameDirectFps, gameOneThreadFps).c_str());
    if (gameOursFps > 0) {
        std::printf("game frame budget fraction: %.3f\n", 1000.0 / gameOursFps / kFrameBudgetMs);
    } else {
        std::printf("game frame budget fraction: n/a\n");
    }
    std::printf("vector circle ours/trapezoids: %s\n", ratio(circleTrapezoidsFps, circleOursFps).c_str());
    const double layersFps = reporter.fps("smoothed-layers/ours");
    const double layersUncachedFps = reporter.fps("smoothed-layers/uncached");
    std::printf("game smoothed-layers ours/uncached: %s\n", ratio(layersFps, layersUncachedFps).c_str());
    bench_support::printGoal("game smoothed-layers ours >= 2x uncached",
                             layersFps <= 0 || layersUncachedFps <= 0
                                 ? std::nullopt
                                 : std::optional(layersFps >= 2 * layersUncachedFps));
    std::printf("game frames: %s, %s%s; mean channel difference ours/pixman-direct %.2f\n",
                (std::filesystem::temp_directory_path() / "bench-game-ours.png").c_str(),
                (std::filesystem::temp_directory_path() / "bench-game-direct.png").c_str(),
                gameWritten ? "" : " (not written)", gameDifference);

    std::printf("\ngame loaded: another program's busy loop on each of the %d cores the process may use\n",
                platform::core::usableCores());
    bool neverSlower = true;
    const auto name = [](int threads) {
        return "ours-" + std::to_string(threads) + (threads == 1 ? "thread" : "threads");
    };
    for (const LoadedFigure& figure : loaded) {
        std::printf("game loaded %s ms per frame: %.2f\n", name(figure.threads).c_str(), figure.msPerFrame);
    }
    for (std::size_t i = 1; i < loaded.size(); ++i) {
        // Times, so the one-thread time over this one is the ratio of rates.
        std::printf("game loaded %s/ours-1thread: %.2f\n", name(loaded[i].threads).c_str(),
                    loaded.front().msPerFrame / loaded[i].msPerFrame);
        neverSlower = neverSlower && loaded[i].msPerFrame <= loaded.front().msPerFrame;
    }
    bench_support::printGoal("game loaded ours on N threads no slower than on 1",
                             loaded.size() > 1 ? std::optional(neverSlower) : std::nullopt);
    return 0;
}
