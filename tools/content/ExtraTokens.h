#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The demo's extras (the tokens a player finds in the levels): the catalogue that
// robotConstruction/extraData lists, where each token is hidden and how it is drawn, so
// that the extras screen and the levels show one token with one picture.
class ExtraTokens {
public:
    struct Token {
        const char* id;
        std::uint32_t rgb;
        // The menu entry whose level hides it; empty while no level does.
        const char* level;
    };

    // In the order of robotConstruction/extraData.
    static const std::vector<Token>& all();
    // The ids the level `level` hides, in catalogue order (its right panel's slot order).
    static std::vector<std::string> ofLevel(const std::string& level);

    // The token's emblem, a square picture of `size` pixels.
    static platform::io::PixelBuffer picture(const std::string& id, int size);

    // A level's pictures of its tokens, each centred on its origin: "Icon_Extra_" + id
    // (the popup and the right panel), "IconBig_" + id (the picture that flies in, the
    // item's asset being its id) and "PanelRight_EmptyExtra" + its slot (its shadow).
    static void addLevelPictures(platform::library::LibraryWriter& library, const std::vector<std::string>& ids);
    // The inventory lines of the tokens: each its own asset.
    static std::string inventoryItems(const std::vector<std::string>& ids);
};

}  // namespace tools::content
