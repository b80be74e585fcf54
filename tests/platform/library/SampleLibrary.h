#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/io/PixelBuffer.h"
#include "platform/io/PngCodec.h"
#include "platform/library/LibraryFormat.h"
#include "platform/library/LibraryWriter.h"

// A small library that uses every feature of the format, and a way to build files
// around hand-written manifests.
namespace sample {

using platform::display::Matrix;
using platform::display::Timeline;
using platform::library::LibraryWriter;

inline Timeline::Placement place(int first, int last, Matrix matrix = {}, double alpha = 1, bool visible = true) {
    Timeline::Placement placement;
    placement.firstFrame = first;
    placement.lastFrame = last;
    placement.matrix = matrix;
    placement.alpha = alpha;
    placement.visible = visible;
    return placement;
}

inline platform::io::PixelBuffer dotImage() {
    platform::io::PixelBuffer image(4, 2, 0xFF00FF00);
    image.at(0, 0) = 0xFFFF0000;
    image.at(3, 1) = 0x80000080;
    return image;
}

// "Blink": three frames, a half-transparent red box that goes invisible on the stop
// frame. "Hero": four frames; a bitmap drawn at twice its size's resolution, a nested
// "Blink" named "Glow" on frames 1-2 and again on 4, and an unnamed box on frame 3.
// The root exports "hero" and "blink", in that order.
inline LibraryWriter writer() {
    LibraryWriter writer;
    writer.addBitmap("dot", dotImage(), 2, false);

    LibraryWriter::Symbol blink;
    blink.className = "Blink";
    blink.totalFrames = 3;
    blink.labels = {{1, "on"}, {3, "off_1"}};
    blink.stops = {3};
    LibraryWriter::Child light;
    light.kind = LibraryWriter::Child::Kind::Rectangle;
    light.color = 0x80FF0000;
    light.width = 10;
    light.height = 6;
    light.name = "light";
    light.placements = {place(1, 2, Matrix(1, 0, 0, 1, 5, 0), 0.5), place(3, 3, {}, 1, false)};
    blink.children.push_back(light);
    writer.addSymbol(blink);

    LibraryWriter::Symbol hero;
    hero.className = "Hero";
    hero.totalFrames = 4;
    hero.labels = {{1, "idle"}, {3, "walk_2"}};
    hero.stops = {4};
    LibraryWriter::Child body;
    body.kind = LibraryWriter::Child::Kind::Bitmap;
    body.ref = "dot";
    body.name = "body";
    body.placements = {place(1, 4, Matrix(1, 0, 0, 1, 1.0 / 3, -2))};
    LibraryWriter::Child glow;
    glow.kind = LibraryWriter::Child::Kind::Symbol;
    glow.ref = "Blink";
    glow.name = "Glow";
    glow.placements = {place(1, 2), place(4, 4, Matrix(2, 0.5, -0.25, 2, 7, 8), 0.25)};
    LibraryWriter::Child box;
    box.kind = LibraryWriter::Child::Kind::Rectangle;
    box.color = 0xFF0000FF;
    box.width = 3;
    box.height = 4;
    box.placements = {place(3, 3)};
    hero.children = {body, glow, box};
    writer.addSymbol(hero);

    writer.exportChild("hero", "Hero", Matrix(1, 0, 0, 1, 100, 50));
    writer.exportChild("blink", "Blink");
    return writer;
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A file of the format around a given manifest and images.
inline std::vector<std::uint8_t> fileWith(std::string_view manifest,
                                          const std::vector<std::vector<std::uint8_t>>& images = {}) {
    using platform::library::LibraryFormat;
    std::vector<std::uint8_t> out(LibraryFormat::MAGIC.begin(), LibraryFormat::MAGIC.end());
    putU32(out, LibraryFormat::VERSION);
    putU32(out, static_cast<std::uint32_t>(manifest.size()));
    out.insert(out.end(), manifest.begin(), manifest.end());
    putU32(out, static_cast<std::uint32_t>(images.size()));
    for (const auto& image : images) {
        putU32(out, static_cast<std::uint32_t>(image.size()));
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

inline std::vector<std::uint8_t> tinyPng() {
    return *platform::io::PngCodec::encode(platform::io::PixelBuffer(1, 1, 0xFFFFFFFF));
}

}  // namespace sample
