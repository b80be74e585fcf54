#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The art every level of the demo game shows around its scene: the pause menu's buttons,
// the top and right panels with their sparkles, the inventory bar's holder and sparkle,
// the completion panel with its titles and badge (all in the common resources), and the
// waiting clock and the completion picture (common parts, rasterised at start-up).
class LevelInterfaceContent {
public:
    static void addToResources(platform::library::LibraryWriter& library);
    // Adds the parts and answers their names, for the common parts list.
    static std::vector<std::string> addToCommonParts(platform::library::LibraryWriter& library);

private:
    static void addPauseMenu(platform::library::LibraryWriter& library);
    static void addPanels(platform::library::LibraryWriter& library);
    static void addInventoryBar(platform::library::LibraryWriter& library);
    static void addCompletionPanel(platform::library::LibraryWriter& library);
    // A sparkle burst of 12 frames that rests on its last, centred on its origin and of
    // the same bounds on every frame (its users size it from its first frame).
    static void addSparkle(platform::library::LibraryWriter& library, const std::string& name, int size,
                           std::uint32_t rgb);
};

}  // namespace tools::content
