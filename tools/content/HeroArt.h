#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The demo's one hero. Every picture of it (the parts the levels animate, the title's
// figure, the small climber of the harbour's stairs and ladder) is drawn from the parts'
// shapes below, so the hero looks the same wherever it shows; a place dresses it by
// handing in another `Dress`.
class HeroArt {
public:
    using PixelBuffer = platform::io::PixelBuffer;

    // The parts the composite animations place, by their names' stems ("hero_" + stem).
    enum class Part { Head, Body, Arm, Leg, Foot, Hand, Eye };

    struct Dress {
        std::uint32_t skin = 0xF4A261;
        std::uint32_t hair = 0x6D3B1F;
        std::uint32_t shirt = 0x2A9D8F;
        std::uint32_t scarf = 0xE76F51;
        std::uint32_t sleeve = 0x264653;
        std::uint32_t trousers = 0x1D3557;
        std::uint32_t boots = 0x14213D;
        std::uint32_t eye = 0x1B1B1B;
        // A long coat over the shirt, its sleeves over the arms, and a knitted cap.
        bool coat = false;
        std::uint32_t coatColour = 0x5C4033;
        std::uint32_t cap = 0x9B2226;
    };

    // The hero's everyday clothes.
    static Dress plain();
    // The finished game's hero: the same clothes in gold.
    static Dress golden();
    // A sailor's coat and cap against the night's cold.
    static Dress nightCoat();
    // The same dress with every colour passed through `recolour`.
    static Dress recoloured(const Dress& dress, const std::function<std::uint32_t(std::uint32_t)>& recolour);

    // A picture and where its top-left corner lies from the part's joint (the point its
    // animations place and turn it about).
    struct Picture {
        PixelBuffer pixels;
        double left = 0;
        double top = 0;
    };
    static Picture part(Part part, const Dress& dress, double scale = 1);
    // Exports each part as a one-frame clip "hero_" + its stem + `suffix` (a dress's parts
    // carry "_" + the dress's name), its picture's name that with "_picture"; answers the
    // clips' names in the order given.
    static std::vector<std::string> exportParts(platform::library::LibraryWriter& library, const Dress& dress,
                                                const std::string& suffix, const std::vector<Part>& parts);
    static std::string partName(Part part);

    // The whole hero standing, facing right, as the idle animation's first frame shows
    // it; its origin is the point between its feet.
    static Picture figure(const Dress& dress, double scale);
};

}  // namespace tools::content
