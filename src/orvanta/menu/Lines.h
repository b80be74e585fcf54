#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace com::kovra::bitmap {
class AnimatedBitmap;
}

namespace orvanta::menu {

// The lines joining the entries of the level strip: element k arrives at position k + 1,
// lit up to the ship's position and dark after it; one of them can fill, frame by frame.
class Lines : public platform::display::Sprite {
public:
    static constexpr double SPACING = 371.2;
    static constexpr double ROW_OFFSET = 137.6;

    // The line arriving at position i, on the upper row when `down`.
    void add(const std::string& level, bool down, int i, int shipPos);
    // Starts filling element i; an index without a line is ignored.
    void animateLine(int i);
    void update();
    void dispose();

    std::size_t count() const { return lines_.size(); }
    const std::shared_ptr<com::kovra::bitmap::AnimatedBitmap>& line(std::size_t k) const { return lines_[k]; }
    bool isFilling() const { return hasLineUpdate_; }

private:
    std::vector<std::shared_ptr<com::kovra::bitmap::AnimatedBitmap>> lines_;
    std::vector<bool> linesPosition_;
    std::shared_ptr<com::kovra::bitmap::AnimatedBitmap> lineUpdate_;
    bool hasLineUpdate_ = false;
};

}  // namespace orvanta::menu
