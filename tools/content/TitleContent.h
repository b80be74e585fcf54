#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tools/content/MenuIcons.h"

namespace platform::library {
class LibraryWriter;
}

namespace tools::content {

// The demo's start and title: the studio splash movie, the headphones splash with its
// text in every language the game chooses, the title's library (background, hero, Play,
// Back, the sound icons and the settings and social drop menus) and the introduction's
// extras library that the first play loads.
class TitleContent {
public:
    // `addToTitle` puts further parts into the title's library.
    using Additions = std::function<void(platform::library::LibraryWriter&)>;
    explicit TitleContent(std::filesystem::path output, Additions addToTitle = {});

    bool writeAll(std::string& error);

private:
    bool write(const platform::library::LibraryWriter& library, const std::string& gamePath, std::string& error) const;
    static void addSplash(platform::library::LibraryWriter& library);
    static void addHeadphones(platform::library::LibraryWriter& library);
    static void addTitle(platform::library::LibraryWriter& library);
    // The picture on each item; none leaves the item's graphic empty for the game to fill.
    using ItemIcons = std::array<std::optional<MenuIcons::Icon>, 4>;
    // A drop menu: a head button showing `head` and four items that slide out below it.
    // `leftOfOrigin` draws it to the left of its origin (the menu at the right edge).
    static void addDropMenu(platform::library::LibraryWriter& library, const std::string& name, MenuIcons::Icon head,
                            const ItemIcons& icons, std::uint32_t rgb, bool leftOfOrigin);

    std::filesystem::path output_;
    Additions addToTitle_;
};

}  // namespace tools::content
