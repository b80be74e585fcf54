#include "tools/content/ExtraClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/Clips.h"
#include "tools/content/ExtraTokens.h"
#include "tools/content/LevelArt.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;
using platform::library::LibraryWriter;
using Child = Clips::Child;
using Matrix = Clips::Matrix;
using Placement = Clips::Placement;

namespace {

constexpr int TOKEN = 128;
constexpr int HALO = 200;
constexpr int SPARKLE = 36;
constexpr int SEA_HEIGHT = 50;
// The sea rolls by showing its pictures in turn, each for SEA_HOLD frames: sliding one
// strip would show it past the screen's edges, which nothing masks.
constexpr int SEA_PHASES = 4;
constexpr int SEA_HOLD = 8;
constexpr double HORIZON = ExtraClips::HEIGHT - SEA_HEIGHT + 6.0;
// Placements last this many frames: 30 pictures a second for the token, fewer for the slow parts.
constexpr int STEP = 2;
constexpr int SLOW_STEP = 4;

// The clip's progress at a frame, 0 on the first and 1 on the last.
double progress(int frame) { return (frame - 1) / static_cast<double>(ExtraClips::FRAMES - 1); }

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

std::vector<Placement> stepped(int step, const std::function<Matrix(int)>& matrixAt,
                               const std::function<double(int)>& alphaAt = nullptr) {
    std::vector<Placement> placements;
    for (int first = 1; first <= ExtraClips::FRAMES; first += step) {
        const int last = std::min(first + step - 1, ExtraClips::FRAMES);
        const double alpha = alphaAt ? std::clamp(alphaAt(first), 0.0, 1.0) : 1;
        placements.push_back(Clips::placement(first, last, matrixAt(first), alpha, alpha > 0));
    }
    return placements;
}

// The token's centre, scale and turn at a frame.
struct Pose {
    double x;
    double y;
    double scale;
    double degrees = 0;
};

// Four ways of moving, each with a count that the extra's place in the catalogue varies.
Pose poseAt(int motion, int variant, int frame) {
    const double t = progress(frame);
    const double cx = ExtraClips::WIDTH / 2.0;
    const double cy = ExtraClips::HEIGHT / 2.0 - 10;
    switch (motion) {
        case 0: {  // rises over the horizon like the sun, then floats
            const double rise = easeOut(std::min(1.0, t / 0.45));
            const double bob = t > 0.45 ? std::sin((t - 0.45) * 2 * M_PI * (1.5 + variant * 0.5)) * 8 : 0;
            return {cx, HORIZON - 20 - (HORIZON - 20 - cy) * rise + bob, 0.4 + 0.6 * rise};
        }
        case 1: {  // hops across the screen and back to the middle
            const int hops = 3 + variant;
            const double along = t < 0.8 ? t / 0.8 : 1.0;
            const double hop = std::fmod(along * hops, 1.0);
            const double x = 70 + (ExtraClips::WIDTH - 140) * along;
            const double settle = t < 0.8 ? 0 : easeOut((t - 0.8) / 0.2);
            const double height = std::sin(hop * M_PI) * (70 - 10 * variant) * (1 - settle);
            return {x + (cx - x) * settle, HORIZON - 40 - height - (HORIZON - 40 - cy) * settle, 0.55 + 0.45 * settle};
        }
        case 2: {  // circles the middle, drawing closer and growing
            const double turns = 1.5 + 0.5 * variant;
            const double a = t * turns * 2 * M_PI - M_PI / 2;
            const double reach = 1 - easeOut(t);
            return {cx + std::cos(a) * 160 * reach, cy + std::sin(a) * 60 * reach, 0.4 + 0.6 * easeOut(t)};
        }
        default: {  // spins in from afar and comes to rest
            const double come = easeOut(std::min(1.0, t / 0.6));
            return {cx, cy, 0.15 + 0.85 * come, (1 - come) * 360 * (2 + variant)};
        }
    }
}

Matrix centredOn(const Pose& pose, int size) {
    Matrix m(pose.scale, 0, 0, pose.scale, -size * pose.scale / 2, -size * pose.scale / 2);
    if (pose.degrees != 0) {
        m = Matrix(1, 0, 0, 1, -size / 2.0, -size / 2.0);
        m.scale(pose.scale, pose.scale);
        m.rotate(pose.degrees * M_PI / 180.0);
    }
    m.translate(pose.x, pose.y);
    return m;
}

PixelBuffer sky(std::uint32_t top, std::uint32_t bottom) {
    // Drawn at half size: a gradient loses nothing.
    constexpr int w = ExtraClips::WIDTH / 2;
    constexpr int h = ExtraClips::HEIGHT / 2;
    return Painter::paint(w, h, [=](double, double y, std::uint32_t& rgb, double& alpha) {
        rgb = Painter::mix(top, bottom, y / h);
        alpha = 1;
        return true;
    });
}

// Drawn at half size, its waves moved on by a quarter of a wave per phase.
PixelBuffer sea(int phase) {
    constexpr int w = ExtraClips::WIDTH / 2;
    return Painter::paint(w, SEA_HEIGHT / 2, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double crest = 6 + 3 * std::sin((x / w * 6 + phase / double(SEA_PHASES)) * 2 * M_PI);
        if (y < crest) return false;
        rgb = Painter::shade(0x1D3557, 1.2 - 0.5 * y / (SEA_HEIGHT / 2.0));
        alpha = 0.9;
        return true;
    });
}

}  // namespace

void ExtraClips::addShared(LibraryWriter& library) {
    for (int phase = 0; phase < SEA_PHASES; ++phase)
        library.addBitmap("clipSea" + std::to_string(phase), sea(phase), 0.5);
    library.addBitmap("clipSparkle", LevelArt::sparkle(SPARKLE, 0xFFF1A8));
}

void ExtraClips::addClip(LibraryWriter& library, const std::string& id, std::uint32_t rgb, int index) {
    const bool night = id.starts_with("night");
    library.addBitmap(
        id + "ClipSky",
        night ? sky(0x0B132B, Painter::shade(rgb, 0.35)) : sky(Painter::shade(rgb, 0.4), Painter::shade(rgb, 0.85)),
        0.5);
    library.addBitmap(id + "ClipHalo", Painter::halo(HALO, rgb));
    library.addBitmap(id + "ClipToken", ExtraTokens::picture(id, TOKEN));

    const int motion = index % 4;
    const int variant = (index / 4) % 3;
    const auto pose = [=](int frame) { return poseAt(motion, variant, frame); };
    std::vector<Child> children = {
        Clips::bitmap(id + "ClipSky", Clips::steady(FRAMES, Clips::at(0, 0))),
        Clips::bitmap(id + "ClipHalo", stepped(
                                           SLOW_STEP,
                                           [=](int f) {
                                               return centredOn({pose(f).x, pose(f).y, pose(f).scale}, HALO);
                                           },
                                           [](int f) { return 0.55 + 0.35 * std::sin(progress(f) * 2 * M_PI * 3); })),
        Clips::bitmap(id + "ClipToken", stepped(STEP, [=](int f) { return centredOn(pose(f), TOKEN); })),
    };
    for (int phase = 0; phase < SEA_PHASES; ++phase) {
        std::vector<Placement> shown;
        for (int first = 1 + phase * SEA_HOLD; first <= FRAMES; first += SEA_PHASES * SEA_HOLD) {
            shown.push_back(
                Clips::placement(first, std::min(first + SEA_HOLD - 1, FRAMES), Clips::at(0, HEIGHT - SEA_HEIGHT)));
        }
        children.insert(children.begin() + 1, Clips::bitmap("clipSea" + std::to_string(phase), std::move(shown)));
    }
    // Sparkles twinkle around the token once it has arrived, each at its own moment.
    for (int k = 0; k < 5; ++k) {
        const double angle = (index * 37 + k * 72) * M_PI / 180.0;
        const double start = 0.35 + 0.1 * k;
        children.push_back(Clips::bitmap(
            "clipSparkle",
            stepped(
                SLOW_STEP,
                [=](int f) {
                    const Pose at = pose(f);
                    const double size = 0.6 + 0.6 * std::sin(std::clamp((progress(f) - start) / 0.25, 0.0, 1.0) * M_PI);
                    return centredOn({at.x + std::cos(angle) * 85, at.y + std::sin(angle) * 65, size}, SPARKLE);
                },
                [=](int f) {
                    const double t = (progress(f) - start) / 0.25;
                    return t < 0 || t > 1 ? 0.0 : std::sin(t * M_PI);
                })));
    }
    Clips::exportClip(library, Clips::clip("Video_" + id, FRAMES, true, std::move(children)));
}

}  // namespace tools::content
