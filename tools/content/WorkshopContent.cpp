#include "tools/content/WorkshopContent.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::library::LibraryWriter;

namespace {

constexpr int kSceneWidth = 1365;
constexpr int kSceneHeight = 854;
constexpr int kFloor = 600;

platform::io::PixelBuffer background() {
    return Painter::paint(kSceneWidth, kSceneHeight, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        if (y >= kFloor) {
            // Floor boards.
            rgb = std::fmod(x, 120) < 4 ? 0x3B2A1E : Painter::shade(0x6B4A32, 1 - (y - kFloor) / 600);
            return true;
        }
        // Plaster walls with a darker band of shelves.
        const bool shelf = std::fmod(y, 150) < 10 && y > 100;
        rgb = shelf ? 0x5A3E2B : Painter::shade(0xC9B79C, 0.75 + 0.25 * y / kFloor);
        return true;
    });
}

// A beam of light pointing down from its top-centre: a soft cone.
platform::io::PixelBuffer beam(int width, int length) {
    return Painter::paint(width, length, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double half = 6 + (width / 2.0 - 6) * y / length;
        const double off = std::abs(x - width / 2.0);
        if (off > half) return false;
        rgb = 0xFFF3B0;
        alpha = 0.55 * (1 - off / half) * (1 - 0.6 * y / length);
        return true;
    });
}

// A triangle of the given height with its point up (a trap's spike, the witch's hat).
platform::io::PixelBuffer spike(int width, int height, std::uint32_t rgb) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& colour, double& alpha) {
        if (std::abs(x - width / 2.0) > (width / 2.0) * y / height) return false;
        colour = rgb;
        alpha = 1;
        return true;
    });
}

// A right-pointing play triangle on a round green button.
platform::io::PixelBuffer playButton(int size) {
    return Painter::paint(size, size, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double r = size / 2.0;
        const double dx = x - r;
        const double dy = y - r;
        if (std::hypot(dx, dy) > r) return false;
        alpha = 1;
        const bool triangle = dx > -r * 0.3 && dx < r * 0.5 && std::abs(dy) < (r * 0.5 - dx) * 0.7;
        rgb = triangle ? 0xFFFFFF : (std::hypot(dx, dy) > r - 6 ? 0x1B5E20 : 0x43A047);
        return true;
    });
}

using Child = Clips::Child;
using Matrix = Clips::Matrix;

// A clip that shows `picture` (top-left at x, y) bobbing by `lift` pixels over `frames`.
Clips::Symbol bobbing(const std::string& name, const std::string& picture, double x, double y, int frames, double lift,
                      bool stopAtEnd) {
    return Clips::clip(name, frames, stopAtEnd, {Clips::bitmap(picture, Clips::perFrame(frames, [=](int f) {
                                                                   return Clips::at(
                                                                       x, y - lift * std::sin(M_PI * (f - 1) / frames));
                                                               }))});
}

}  // namespace

WorkshopContent::WorkshopContent(std::filesystem::path output) : output_(std::move(output)) {}

bool WorkshopContent::writeAll(std::string& error) {
    LibraryWriter library;
    library.addBitmap("workshopBackground", background());
    Clips::exportClip(library, Clips::still("Background", "workshopBackground", 0, 0));
    // What the arrival entity plays before it lets the hero out where it stands.
    Clips::exportClip(library, Clips::clip("Hero_Arrive", 1, true, {}));

    // The witch: a purple robe under a pointed hat; asking, she hops.
    library.addBitmap("witchRobe", Painter::roundedRect(70, 120, 30, 0x6A1B9A));
    library.addBitmap("witchHat", spike(80, 70, 0x311B92));
    library.addBitmap("witchFace", Painter::disc(40, 0x9CCC65));
    const auto witch = [](const std::string& name, int frames, double lift) {
        const auto rise = [=](int f) { return lift * std::sin(M_PI * (f - 1) / frames); };
        return Clips::clip(
            name, frames, lift > 0,
            {Clips::bitmap("witchRobe", Clips::perFrame(frames, [=](int f) { return Clips::at(-35, -120 - rise(f)); })),
             Clips::bitmap("witchFace", Clips::perFrame(frames, [=](int f) { return Clips::at(-20, -150 - rise(f)); })),
             Clips::bitmap("witchHat",
                           Clips::perFrame(frames, [=](int f) { return Clips::at(-40, -210 - rise(f)); }))});
    };
    Clips::exportClip(library, witch("Witch_Idle", 1, 0));
    Clips::exportClip(library, witch("Witch_Ask", 16, 30));

    // The ray: a lamp with a beam; the behaviour turns the clip by the hero's angle + 90,
    // so the beam is drawn where that turn makes it meet a hero standing in the window.
    library.addBitmap("rayBeam", beam(160, 480));
    library.addBitmap("rayLamp", Painter::disc(36, 0xFFD54F));
    Clips::exportClip(library, Clips::clip("Ray", 1, false,
                                           {Clips::bitmap("rayBeam", Clips::steady(1, Clips::turned(40, 80, 0, 0, 0))),
                                            Clips::bitmap("rayLamp", Clips::steady(1, Clips::at(-18, -18)))}));

    // The eye: a white ball with a dark pupil; the whole view leans towards the hero.
    library.addBitmap("eyeWhite", Painter::disc(90, 0xFAFAFA));
    library.addBitmap("eyePupil", Painter::disc(36, 0x263238));
    Clips::exportClip(library, Clips::clip("Eye", 1, false,
                                           {Clips::bitmap("eyeWhite", Clips::steady(1, Clips::at(-45, -45))),
                                            Clips::bitmap("eyePupil", Clips::steady(1, Clips::at(-18, -18)))}));

    // The mystery box and its six attacks: it jumps to the side it strikes, more each time.
    library.addBitmap("boxBody", Painter::roundedRect(90, 90, 10, 0xF9A825));
    library.addBitmap("boxMark", Painter::ring(40, 8, 0x5D4037));
    Clips::exportClip(library, Clips::clip("Box_Closed", 1, false,
                                           {Clips::bitmap("boxBody", Clips::steady(1, Clips::at(-45, -90))),
                                            Clips::bitmap("boxMark", Clips::steady(1, Clips::at(-20, -65)))}));
    for (const int side : {-1, 1}) {
        for (int strength = 1; strength <= 3; ++strength) {
            const std::string name =
                std::string("Box_Attack") + (side < 0 ? "Left" : "Right") + std::to_string(strength);
            constexpr int frames = 12;
            const auto shift = [=](int f) { return side * 25.0 * strength * std::sin(M_PI * (f - 1) / (frames - 1)); };
            Clips::exportClip(
                library, Clips::clip(name, frames, true,
                                     {Clips::bitmap("boxBody", Clips::perFrame(frames,
                                                                               [=](int f) {
                                                                                   return Clips::at(
                                                                                       -45 + shift(f),
                                                                                       -90 - std::abs(shift(f)) / 2);
                                                                               })),
                                      Clips::bitmap("boxMark", Clips::perFrame(frames, [=](int f) {
                                                        return Clips::at(-20 + shift(f), -65 - std::abs(shift(f)) / 2);
                                                    }))}));
        }
    }

    // The frights beside the box: a spike that springs up.
    // The level's library hands out one clip per name, so every entity shown at once
    // has clips of its own.
    library.addBitmap("trapSpike", spike(30, 40, 0x90A4AE));
    for (const std::string side : {"Left", "Right"}) {
        Clips::exportClip(library, Clips::still("Trap" + side, "trapSpike", -15, -20));
        Clips::exportClip(library, bobbing("Trap" + side + "_Sprung", "trapSpike", -15, -40, 10, 30, true));
    }

    // The balance: a beam on a post; swinging, it tilts. Its balls sit on the beam.
    library.addBitmap("balancePost", Painter::roundedRect(16, 80, 4, 0x5D4037));
    library.addBitmap("balanceBeam", Painter::roundedRect(180, 12, 6, 0x8D6E63));
    Clips::exportClip(library, Clips::clip("Balance", 1, false,
                                           {Clips::bitmap("balancePost", Clips::steady(1, Clips::at(-8, -80))),
                                            Clips::bitmap("balanceBeam", Clips::steady(1, Clips::at(-90, -80)))}));
    constexpr int swing = 24;
    Clips::exportClip(library, Clips::clip("Balance_Swing", swing, false,
                                           {Clips::bitmap("balancePost", Clips::steady(swing, Clips::at(-8, -80))),
                                            Clips::bitmap("balanceBeam", Clips::perFrame(swing, [](int f) {
                                                              return Clips::turned(
                                                                  12 * std::sin(2 * M_PI * (f - 1) / swing), 90, 6, 0,
                                                                  -74);
                                                          }))}));
    library.addBitmap("ballPicture", Painter::disc(30, 0xE53935));
    for (int ball = 1; ball <= 3; ++ball) {
        Clips::exportClip(library, bobbing("Ball" + std::to_string(ball), "ballPicture", -15, -15, 24, 4, false));
    }

    // The play button and the jukebox that plays the room's music.
    library.addBitmap("playPicture", playButton(110));
    Clips::exportClip(library, Clips::still("PlayButton", "playPicture", -55, -55));
    library.addBitmap("jukeboxBody", Painter::roundedRect(90, 140, 40, 0xC62828));
    library.addBitmap("jukeboxDisc", Painter::ring(50, 10, 0xFFEB3B));
    const auto jukebox = [](const std::string& name, int frames, double spin) {
        return Clips::clip(name, frames, frames > 1,
                           {Clips::bitmap("jukeboxBody", Clips::steady(frames, Clips::at(-45, -140))),
                            Clips::bitmap("jukeboxDisc", Clips::perFrame(frames, [=](int f) {
                                              return Clips::turned(spin * (f - 1), 25, 25, 0, -95);
                                          }))});
    };
    Clips::exportClip(library, jukebox("Jukebox", 1, 0));
    Clips::exportClip(library, jukebox("Jukebox_Start", 6, 15));
    Clips::exportClip(library, jukebox("Jukebox_Jump", 12, 30));

    const auto path = output_ / "levels" / "workshop" / "workshop.swf";
    return writeLibraryFile(library, path, error);
}

}  // namespace tools::content
