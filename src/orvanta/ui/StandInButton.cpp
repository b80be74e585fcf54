/*
 * Draws a two-colour rectangle into a fresh clip, to be used in place of a missing button picture.
 */
#include "orvanta/ui/StandInButton.h"

#include <algorithm>
#include <cstdint>

#include "platform/display/Graphics.h"
#include "platform/display/MovieClip.h"

namespace orvanta::ui {

namespace {
constexpr std::uint32_t FRAME_COLOUR = 0x2B2B2B;
constexpr std::uint32_t FACE_COLOUR = 0xE9E4D8;
}  // namespace

std::shared_ptr<platform::display::MovieClip> StandInButton::make(const std::string& name, double width, double height,
                                                                  Origin origin) {
    auto button = std::make_shared<platform::display::MovieClip>();
    button->setName(name);
    auto& graphics = button->graphics();
    // A 100 by 50 panel starts at (-50, -25) for Centre and at (0, 0) for Corner.
    const double left = origin == Origin::Centre ? -width / 2 : 0;
    const double top = origin == Origin::Centre ? -height / 2 : 0;
    // The border is 8% of the shorter side, so it stays equally thick all round: 100 by 50 gives
    // 4, leaving a 92 by 42 face.
    const double frame = std::min(width, height) * 0.08;
    graphics.beginFill(FRAME_COLOUR);
    graphics.drawRect(left, top, width, height);
    graphics.endFill();
    // The face goes on second because it covers the middle of the full-size frame rectangle.
    graphics.beginFill(FACE_COLOUR);
    graphics.drawRect(left + frame, top + frame, width - 2 * frame, height - 2 * frame);
    graphics.endFill();
    return button;
}

}  // namespace orvanta::ui
