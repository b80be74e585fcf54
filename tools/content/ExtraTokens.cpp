/*
 * Holds the catalogue of the extras and turns its entries into pictures and inventory text. An
 * entry's place in the catalogue picks the shape of its emblem and its colour tints it, while the
 * level it names decides which level's list it joins. A level's ids then go to addLevelPictures()
 * and inventoryItems(), which keep the order they are given.
 */
#include "tools/content/ExtraTokens.h"

#include <cmath>
#include <cstddef>

#include "tools/content/Clips.h"
#include "tools/content/HarbourArt.h"
#include "tools/content/LevelArt.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

constexpr int ICON = 64;
constexpr int BIG = 200;

// One of four shapes, chosen by `shape`, filling a square picture.
PixelBuffer emblem(int size, int shape, std::uint32_t rgb) {
    // Shapes are measured from the centre and stop 2 short of the edge. At size 64 r is 32, so the
    // disc reaches 30 and the ring runs from 14.4 to 30.
    const double r = size / 2.0;
    return Painter::paint(size, size, [=](double x, double y, std::uint32_t& out, double& alpha) {
        const double dx = x - r;
        const double dy = y - r;
        const double d = std::hypot(dx, dy);
        bool inside = false;
        switch (shape % 4) {
            case 0: inside = d < r - 2; break;
            case 1: inside = std::abs(dx) + std::abs(dy) < r - 2; break;
            case 2: {
                const double angle = std::atan2(dy, dx);
                // Five petals: the limit swings between 0.2 and 1.0 of the full reach as the angle
                // goes round.
                inside = d < (r - 2) * (0.6 + 0.4 * std::cos(5 * angle));
                break;
            }
            default: inside = d < r - 2 && d > r * 0.45; break;
        }
        if (!inside) return false;
        alpha = 1;
        // The shade factor falls from 1.15 at y = 0 to 0.75 at the far edge.
        out = Painter::shade(rgb, 1.15 - 0.4 * (y / size));
        return true;
    });
}

}  // namespace

// Order matters: inserting or moving an entry changes the emblems of those after it, and the tunes
// too, which are also made by index. Append new ones.
const std::vector<ExtraTokens::Token>& ExtraTokens::all() {
    static const std::vector<Token> tokens = {
        {"harbourMedal", 0xE9C46A, "harbour"},
        {"harbourShell", 0xF4A261, ""},
        {"harbourCompass", 0x2A9D8F, ""},
        {"harbourBell", 0xE76F51, ""},
        {"harbourLantern", 0xFFD166, ""},
        {"harbourKnot", 0x8D6E63, ""},
        {"bayStarfish", 0xEF476F, "harbourBay"},
        {"bayPearl", 0xF1FAEE, "harbourBay"},
        {"bayGull", 0xA8DADC, "harbourBay"},
        {"bayCrab", 0xD62828, "harbourBay"},
        {"bayBuoy", 0xF77F00, "harbourBay"},
        {"bayAnchor", 0x457B9D, ""},
        {"nightMoon", 0xFCEFB4, "harbourNight"},
        {"nightOwl", 0x9C6644, "harbourNight"},
        {"nightStar", 0xFFE66D, "harbourNight"},
        {"nightComet", 0x90E0EF, "harbourNight"},
        {"nightFirefly", 0xB5E48C, "harbourNight"},
        {"nightLamp", 0xFFB703, ""},
        {"giantBolt", 0xC9ADA7, "giant"},
        {"giantGear", 0x9A8C98, "giant"},
        {"lavaGem", 0xE63946, "lava"},
        {"lavaEmber", 0xFB8500, "lava"},
        {"libraryQuill", 0xCDB4DB, "library"},
        {"libraryScroll", 0xFFE8D6, "library"},
        {"monumentRelic", 0x83C5BE, "monument"},
        {"monumentCoin", 0xFFC300, "monument"},
        {"endingFeather", 0xBDE0FE, "ending"},
        {"endingKey", 0xDDA15E, "ending"},
    };
    return tokens;
}

std::vector<std::string> ExtraTokens::ofLevel(const std::string& level) {
    std::vector<std::string> ids;
    for (const Token& token : all()) {
        // The whole name must match, so "harbour" gives harbourMedal and none of the "harbourBay"
        // entries.
        if (level == token.level) ids.emplace_back(token.id);
    }
    return ids;
}

PixelBuffer ExtraTokens::picture(const std::string& id, int size) {
    // The harbour's medal was drawn before the catalogue had pictures; the harbour keeps it.
    if (id == "harbourMedal") return HarbourArt::medalIcon(size);
    const auto& tokens = all();
    for (std::size_t shape = 0; shape < tokens.size(); ++shape) {
        // The index is the shape, taken modulo 4: harbourBell at 3 is a ring, harbourLantern at 4
        // a disc again.
        if (id == tokens[shape].id) return emblem(size, static_cast<int>(shape), tokens[shape].rgb);
    }
    // An id outside the catalogue gets a grey disc, not an error, so a misspelt one shows up only
    // in the picture.
    return emblem(size, 0, 0x808080);
}

void ExtraTokens::addLevelPictures(platform::library::LibraryWriter& library, const std::vector<std::string>& ids) {
    // The popup reads the ids from the "Icon_Extra_" pictures in the library's order.
    for (const std::string& id : ids) {
        library.addBitmap(id + "Token", picture(id, ICON));
        Clips::exportClip(library, Clips::still("Icon_Extra_" + id, id + "Token", -ICON / 2.0, -ICON / 2.0));
    }
    int slot = 0;
    for (const std::string& id : ids) {
        library.addBitmap(id + "TokenBig", picture(id, BIG));
        // Half the size as a negative offset, here -100, puts the picture's middle on the clip's
        // origin.
        Clips::exportClip(library, Clips::still("IconBig_" + id, id + "TokenBig", -BIG / 2.0, -BIG / 2.0));
        library.addBitmap(id + "TokenShadow", LevelArt::silhouette(picture(id, ICON), 0x0B1F24, 0.55));
        // Slots are numbered from 1 by position, not by id, so the third id's silhouette is
        // "PanelRight_EmptyExtra3".
        Clips::exportClip(library, Clips::still("PanelRight_EmptyExtra" + std::to_string(++slot), id + "TokenShadow",
                                                -ICON / 2.0, -ICON / 2.0));
    }
}

// Ids are written unescaped, so they must hold no quotes or markup characters. An empty list gives
// empty text.
std::string ExtraTokens::inventoryItems(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += "  <item name=\"" + id + "\" asset=\"" + id + "\" extra=\"1\"/>\n";
    return text;
}

}  // namespace tools::content
