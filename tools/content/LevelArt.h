#pragma once

#include <cstdint>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

// The pictures of a level's interface in the demo game: the pause menu's buttons, the
// sliding panels, the inventory bar's holder, the sparkles, the completion panel and
// its picture. Drawn with Painter, in the colours of the harbour's art.
class LevelArt {
public:
    using PixelBuffer = platform::io::PixelBuffer;

    // The kinds of symbol a menu button carries.
    enum class Glyph { Play, Back, SoundOn, SoundOff, Robot };

    // A rounded button of the pause menu with its symbol, in `rgb`.
    static PixelBuffer menuButton(int width, int height, std::uint32_t rgb, Glyph glyph);
    // A round button of the completion panel.
    static PixelBuffer roundButton(int size, std::uint32_t rgb, Glyph glyph);

    // The panel that hangs from the top edge: rounded at the bottom, with a round slot
    // centred at (width / 2, slotY).
    static PixelBuffer topPanel(int width, int height, int slotY, int slotSize);
    // The panel at the right edge: rounded on its left.
    static PixelBuffer rightPanel(int width, int height);
    // The square frame an inventory icon sits in.
    static PixelBuffer holder(int size);
    // The completion panel's board, with a banner at the top for its title.
    static PixelBuffer completionBoard(int width, int height, int bannerY, int bannerHeight);
    // The completion panel's picture: a cup in a burst of light.
    static PixelBuffer completionPicture(int width, int height);

    // A four-pointed sparkle.
    static PixelBuffer sparkle(int size, std::uint32_t rgb);
    // A thin ring, the sparkle effect's burst.
    static PixelBuffer burst(int size, std::uint32_t rgb);
    // The badge that tells of extras not yet seen: a red disc with "!".
    static PixelBuffer newExtrasBadge(int size);

    // The harbour's final item: a golden anchor.
    static PixelBuffer anchorIcon(int size);
    // The same picture as a flat shadow of one colour, for an empty slot.
    static PixelBuffer silhouette(const PixelBuffer& picture, std::uint32_t rgb, double alpha);
};

}  // namespace tools::content
