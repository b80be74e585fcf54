#include "orvanta/prizes/ExtrasScroll.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Convert.h"

namespace orvanta::prizes {

namespace {
constexpr double SLOWING = 1.12;
}

ExtrasScroll ExtrasScroll::forGrid(int top, int count, int cellHeight) {
    int bottom = top - (count / COLUMNS) * cellHeight + WINDOW;
    if (count % COLUMNS != 0) bottom -= cellHeight;
    return ExtrasScroll(top, bottom);
}

// Rows that fit the window would give a bottom limit at or below the top one: inverted
// limits and a zero interval for the handle. Such a grid simply rests at its top.
ExtrasScroll::ExtrasScroll(int limitTop, int limitBottom)
    : limitTop_(limitTop), limitBottom_(std::min(limitBottom, limitTop)) {}

int ExtrasScroll::dragTo(int y, int step) const {
    const int next = y + step;
    return next > limitBottom_ && next < limitTop_ ? next : y;
}

ExtrasScroll::Glide ExtrasScroll::glide(int y, int& speed, int halfToSlow) const {
    speed = platform::core::Convert::toInt32(speed / SLOWING);
    const int next = y + speed;
    if (next > limitTop_) return {limitTop_, false};
    if (next < limitBottom_) return {limitBottom_, false};
    const bool goesOn = std::abs(speed) >= std::abs(halfToSlow) && std::abs(speed) >= 1;
    return {next, goesOn};
}

double ExtrasScroll::handleY(int y) const {
    if (!canScroll()) return HANDLE_TOP;
    const int inside = std::min(limitTop_, std::max(limitBottom_, y));
    const int scrolled = limitTop_ - inside;
    return HANDLE_PER_PERCENT * (scrolled * 100.0 / interval()) + HANDLE_TOP;
}

}  // namespace orvanta::prizes
