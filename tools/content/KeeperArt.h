#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The harbour keeper: an old sailor, stout in a navy pea coat, white-bearded under his
// cap, so that no player takes him for the hero standing beside him. His parts fit the
// joints the keeper's composite animations place them at (legs at y -52, body -84, arms
// -108, head -138, eye -142, cap -166, all about the point between his feet), facing right.
class KeeperArt {
public:
    using PixelBuffer = platform::io::PixelBuffer;
    using Tone = std::function<PixelBuffer(PixelBuffer)>;

    KeeperArt() = delete;

    // Exports each part as a one-frame clip "keeper_" + its stem, its picture passed
    // through `tone` (the place's light); answers the clips' names.
    static std::vector<std::string> exportParts(platform::library::LibraryWriter& library, const Tone& tone);
};

}  // namespace tools::content
