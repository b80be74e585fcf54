#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/PixelBuffer.h"
#include "tools/content/HeroArt.h"

namespace tools::content {

// How one of the demo's three harbour places looks: the harbour by day, the bay (a sandy
// cove with its own ground and layout) and the harbour by night. Every place has the same
// entities and scenes (its first scene, named as its menu entry, and a dock); the
// libraries and ground drawn for it follow from its look.
struct HarbourLook {
    static const HarbourLook& harbour();
    static const HarbourLook& bay();
    static const HarbourLook& night();
    static std::vector<const HarbourLook*> all();

    std::string level;
    std::string dock;
    bool atNight = false;
    // The bay's cove: a jetty at the left, a sand bank rising from it and the rock ring
    // standing on the bank.
    bool cove = false;
    // The ring the stairs lead up to, around which the hero walks (radius RING_RADIUS).
    double ringX = 650;
    double ringY = 330;
    // The dress the place puts on the hero ("" for the plain one), an entry of the
    // game's dress table drawn as the common animations' parts with "_" + its name, and
    // what the hero wears in the place.
    std::string dress;
    HeroArt::Dress heroDress = HeroArt::plain();

    static constexpr double RING_RADIUS = 110;
    static constexpr double QUAY_Y = 600;
    // The tower's wall (the bay's cliff), whose face a tablet's view still shows. It stands
    // far enough in that the hero on the ladder and the lever stay clear of the right
    // panel, which a tablet draws widest, when the lever's extra flies into it.
    static constexpr double WALL_X = 1100;
    // The ladder the hero climbs, against the wall.
    static constexpr double LADDER_X = 1065;

    // The height of the ground the hero walks at x.
    double groundY(double x) const;
    // A colour as the place shows it: the night darkens and cools it.
    std::uint32_t tone(std::uint32_t rgb) const;
    platform::io::PixelBuffer toned(platform::io::PixelBuffer picture) const;
};

}  // namespace tools::content
