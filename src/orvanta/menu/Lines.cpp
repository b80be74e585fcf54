/*
 * Keeps each line's picture and its row in two parallel lists, and advances at most one filling
 * line per update().
 */
#include "orvanta/menu/Lines.h"

#include "com/kovra/bitmap/AnimatedBitmap.h"

namespace orvanta::menu {

using com::kovra::bitmap::AnimatedBitmap;

void Lines::add(const std::string& /*level*/, bool down, int i, int shipPos) {
    auto line = std::make_shared<AnimatedBitmap>();
    // With shipPos 2, the lines arriving at 1 and 2 are lit and the one arriving at 3 is dark.
    line->setAnimation(std::string(down ? "Menu_LineUp" : "Menu_LineDown") + (i <= shipPos ? "On" : "Off"));
    lines_.push_back(line);
    linesPosition_.push_back(down);
    addChild(line);
    line->setX(i * SPACING);
    line->setY(down ? 0 : ROW_OFFSET);
}

void Lines::animateLine(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= lines_.size()) return;
    // A line still filling is dropped here and advances no further, as lineUpdate_ holds just one.
    lineUpdate_ = lines_[static_cast<std::size_t>(i)];
    lineUpdate_->dispose();
    lineUpdate_->setAnimation(linesPosition_[static_cast<std::size_t>(i)] ? "Menu_LineUpFill" : "Menu_LineDownFill");
    hasLineUpdate_ = true;
    lineUpdate_->play();
}

void Lines::update() {
    if (!hasLineUpdate_ || lineUpdate_ == nullptr) return;
    lineUpdate_->update();
    if (lineUpdate_->isLastFrame()) {
        // Only the reference is let go; the line itself stays in lines_ and on display.
        lineUpdate_->stop();
        lineUpdate_ = nullptr;
        hasLineUpdate_ = false;
    }
}

void Lines::dispose() {
    removeChildren();
    for (const auto& line : lines_) line->dispose();
    lines_.clear();
    linesPosition_.clear();
    lineUpdate_ = nullptr;
    hasLineUpdate_ = false;
}

}  // namespace orvanta::menu
