#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace orvanta::data::menu {

// One entry of the level selection.
class MenuButtonData {
public:
    MenuButtonData(std::int32_t i, std::string name, std::string graphic, bool isComic, std::int32_t piece = 0)
        : i(i), name(std::move(name)), graphic(std::move(graphic)), isComic(isComic), piece(piece) {}

    // The entry's pictures: "graphic" once it is open, graphic + "_Off" while it is locked.
    const std::string& picture() const { return graphic; }
    std::string lockedPicture() const { return graphic + "_Off"; }

    // The sort index.
    std::int32_t i;
    // The entry's number among the entries that are not comics, from 1 in file order; 0
    // for comics.
    std::int32_t idxLevel = 0;
    // The level the entry opens.
    std::string name;
    std::string graphic;
    bool isComic;
    std::int32_t piece;
};

}  // namespace orvanta::data::menu
