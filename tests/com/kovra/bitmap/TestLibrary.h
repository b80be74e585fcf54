#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/kovra/loader/AssetsLibrary.h"
#include "platform/core/EventQueue.h"
#include "platform/display/Matrix.h"
#include "platform/display/Timeline.h"
#include "platform/io/AppFolders.h"
#include "platform/library/LibraryWriter.h"
#include "support/TestOutput.h"

// Libraries for the tests that take their clips from the asset library, as the game
// does: written with the library writer and loaded for real.
namespace test_library {

using platform::display::Matrix;
using platform::display::Timeline;
using platform::library::LibraryWriter;

inline Timeline::Placement at(int firstFrame, int lastFrame, double x = 0, double y = 0) {
    Timeline::Placement placement;
    placement.firstFrame = firstFrame;
    placement.lastFrame = lastFrame;
    placement.matrix = Matrix(1, 0, 0, 1, x, y);
    return placement;
}

inline LibraryWriter::Child rectangle(std::string name, double width, double height, std::uint32_t argb,
                                      std::vector<Timeline::Placement> placements) {
    LibraryWriter::Child child;
    child.kind = LibraryWriter::Child::Kind::Rectangle;
    child.name = std::move(name);
    child.width = width;
    child.height = height;
    child.color = argb;
    child.placements = std::move(placements);
    return child;
}

// A 2 x 2 square at x = 10 * frame on each frame: an image tells the frame it was drawn
// from by its left edge (in the clip's units).
inline LibraryWriter::Child frameMarker(int totalFrames) {
    std::vector<Timeline::Placement> placements;
    for (int frame = 1; frame <= totalFrames; ++frame) placements.push_back(at(frame, frame, 10.0 * frame));
    return rectangle("marker", 2, 2, 0xFF3366CC, std::move(placements));
}

inline LibraryWriter::Symbol symbol(std::string className, int totalFrames, std::vector<LibraryWriter::Child> children,
                                    std::map<int, std::string> labels = {}) {
    LibraryWriter::Symbol result;
    result.className = std::move(className);
    result.totalFrames = totalFrames;
    result.labels = std::move(labels);
    result.children = std::move(children);
    return result;
}

// Writes the symbols into one library, each exported under its class name, and loads it
// into the asset library until the shared state is reset after the test. Loads a given id
// once per test.
inline bool loadPermanent(const std::string& id, const std::vector<LibraryWriter::Symbol>& symbols) {
    auto& assets = com::kovra::loader::AssetsLibrary::getInstance();
    if (assets.isLoaded(id)) return true;
    LibraryWriter writer;
    for (const auto& s : symbols) {
        writer.addSymbol(s);
        writer.exportChild(s.className, s.className);
    }
    const std::filesystem::path folder = test_support::scratchFolder("bitmap-libraries");
    if (!writer.writeFile(folder / (id + ".lib"))) return false;
    // The library is read from its own folder; the test's application folder, which a
    // fixture may have set already, is the same afterwards.
    const std::filesystem::path applicationFolder = platform::io::AppFolders::applicationFolder();
    platform::io::AppFolders::setApplicationFolder(folder);
    bool completed = false;
    assets.loadAsset(id, "/" + id + ".lib", [&completed] { completed = true; }, {.isForState = false});
    for (int tick = 0; tick < 10 && !completed; ++tick) platform::core::EventQueue::main().deliverDue();
    platform::io::AppFolders::setApplicationFolder(applicationFolder);
    return completed;
}

}  // namespace test_library
