#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The demo's lettering: a text shaped with HarfBuzz and drawn with FreeType from the
// demo's fonts, filled lighter at the top and ringed with a dark outline, cropped to its
// ink. Any script the fonts cover, right-to-left and joined ones included.
class TitleText {
public:
    struct Style {
        // The height of the capitals (of a Latin text; other scripts are drawn at the same
        // size) in pixels.
        double letters = 36;
        std::uint32_t fill = 0xFFFFFF;
        std::uint32_t outline = 0x000000;
        // The widest the picture may be: a longer text is drawn smaller to fit.
        double maxWidth = std::numeric_limits<double>::infinity();
    };
    struct Picture {
        platform::io::PixelBuffer pixels;
        // The point the text is centred on: across, the middle of its ink; down, the
        // middle of its capitals, so that accents do not push a title down.
        double middleX = 0;
        double middleY = 0;
    };

    // Throws std::runtime_error when no font of the demo has every letter of `text`
    // (UTF-8), rather than drawing empty boxes.
    static Picture render(std::string_view text, const Style& style);

    // Adds the picture of `text` to `library` as `bitmap` and answers a one-frame symbol
    // `symbol` that shows it centred on its origin.
    static platform::library::LibraryWriter::Symbol centred(platform::library::LibraryWriter& library,
                                                            const std::string& symbol, const std::string& bitmap,
                                                            std::string_view text, const Style& style);
};

}  // namespace tools::content
