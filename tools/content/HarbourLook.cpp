/*
 * Builds the looks of the three harbour places, then shapes the ground and shifts the colours to
 * suit each. The accessors build a look on first use and keep it for the program's life, so the
 * pointers from all() stay valid. The night starts as a copy of the day's look, so a change to the
 * day's ring reaches it too. Only the cove has a ground that varies, and only the night changes
 * colours.
 */
#include "tools/content/HarbourLook.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tools::content {

namespace {

double smoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

HarbourLook makeHarbour() {
    HarbourLook look;
    look.level = "harbour";
    look.dock = "harbourDock";
    return look;
}

HarbourLook makeBay() {
    HarbourLook look;
    look.level = "harbourBay";
    look.dock = "harbourBayDock";
    look.cove = true;
    look.ringX = 780;
    look.ringY = 300;
    return look;
}

HarbourLook makeNight() {
    HarbourLook look = makeHarbour();
    look.level = "harbourNight";
    look.dock = "harbourNightDock";
    look.atNight = true;
    look.dress = "Dark";
    look.heroDress = HeroArt::nightCoat();
    return look;
}

}  // namespace

const HarbourLook& HarbourLook::harbour() {
    static const HarbourLook look = makeHarbour();
    return look;
}

const HarbourLook& HarbourLook::bay() {
    static const HarbourLook look = makeBay();
    return look;
}

const HarbourLook& HarbourLook::night() {
    static const HarbourLook look = makeNight();
    return look;
}

std::vector<const HarbourLook*> HarbourLook::all() { return {&harbour(), &bay(), &night()}; }

double HarbourLook::groundY(double x) const {
    if (!cove) return QUAY_Y;
    // The jetty up to x 340, the bank rising 30 to its top at x 600, level to x 940 and
    // down to the beach by x 1040, flat from there to the cliff.
    constexpr double bank = 30;
    // At x 470 the step is half done, so the ground lies at 585. Both formulas give 570 at x 940,
    // which leaves no jump where they meet.
    if (x < 940) return QUAY_Y - bank * smoothStep((x - 340) / 260);
    return QUAY_Y - bank * (1 - smoothStep((x - 940) / 100));
}

std::uint32_t HarbourLook::tone(std::uint32_t rgb) const {
    if (!atNight) return rgb;
    // Moonlight: darker, the reds fading first, towards a deep blue.
    const double r = (rgb >> 16) & 0xFF;
    const double g = (rgb >> 8) & 0xFF;
    const double b = rgb & 0xFF;
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    // Black becomes 0x080E22 and white 0x4A6095, so nothing goes fully dark.
    return channel(8 + 0.26 * r) << 16 | channel(14 + 0.32 * g) << 8 | channel(34 + 0.45 * b);
}

platform::io::PixelBuffer HarbourLook::toned(platform::io::PixelBuffer picture) const {
    if (!atNight) return picture;
    using platform::io::PixelBuffer;
    for (auto& pixel : picture.pixels) {
        // The tone adds a constant to each channel, so it needs the colour without its alpha
        // multiplied in.
        const std::uint32_t argb = PixelBuffer::unpremultiply(pixel);
        if ((argb >> 24) == 0) continue;
        pixel = PixelBuffer::premultiply((argb & 0xFF000000) | tone(argb & 0xFFFFFF));
    }
    return picture;
}

}  // namespace tools::content
