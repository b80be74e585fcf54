#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/loader/PieceNeed.h"

namespace com::kovra::bitmap {

class AnimationRasteriser;
class BitmapLibrary;

// Adding animations to one of the animation library's scopes, one image a step, so that
// the work can be spread over frames of the loop. Run to its end it does what the
// library's add does at once: the same names cached, in the same order, with the same
// images. A name enters the cache when its last image is drawn; one that is already
// cached when its turn comes, or by the time it is drawn, is left as it is.
//
// Dropping the job part-way drops the name being drawn and the names not reached.
class AnimationsRasterising {
public:
    // A zoom of -1 is the library's default, settled at the first step. `need` says what
    // a clip the libraries lack costs, for the line that tells it.
    AnimationsRasterising(BitmapLibrary& library, std::vector<std::string>& scope, std::vector<std::string> names,
                          double zoom, loader::PieceNeed need);
    ~AnimationsRasterising();
    AnimationsRasterising(const AnimationsRasterising&) = delete;
    AnimationsRasterising& operator=(const AnimationsRasterising&) = delete;

    // Draws the next image; true once every name is done.
    bool step();
    bool done() const { return done_; }

private:
    // Takes the next name that needs drawing; false when none is left.
    bool startNextName();

    BitmapLibrary& library_;
    std::vector<std::string>& scope_;
    std::vector<std::string> names_;
    double zoom_;
    loader::PieceNeed need_;
    bool zoomSettled_ = false;
    std::size_t next_ = 0;
    std::string drawing_;
    std::unique_ptr<AnimationRasteriser> rasteriser_;
    bool done_ = false;
};

}  // namespace com::kovra::bitmap
