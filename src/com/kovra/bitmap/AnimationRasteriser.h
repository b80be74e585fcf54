#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/ContentImage.h"

namespace platform::display {
class DisplayObject;
class MovieClip;
}  // namespace platform::display

namespace com::kovra::bitmap {

// A clip's whole timeline rasterised one image at a time, so that a long animation can be
// spread over many frames of the loop; run to its end it gives exactly what
// BitmapUtils::MCToAnimatedBitmap gives (which is made by one of these).
//
// Between steps the clip stands part-way through its timeline, so nothing else should
// draw or move it meanwhile; each step sets the frame it draws again. Finished or
// dropped part-way, the rasteriser leaves the clip and its nested clips at frame 1 and
// its glow as it found it. It keeps the clip alive for as long as it may touch it.
class AnimationRasteriser {
public:
    // Null in is done at once with a null record.
    AnimationRasteriser(std::shared_ptr<platform::display::MovieClip> view, double zoom);
    ~AnimationRasteriser();
    AnimationRasteriser(const AnimationRasteriser&) = delete;
    AnimationRasteriser& operator=(const AnimationRasteriser&) = delete;

    // Moves to the next frame that gets an image of its own and draws it (its glow image,
    // when the clip has a glow, is the next step's); the frames on the way, which show
    // earlier images, cost next to nothing. The step that passes the last frame finishes
    // the record. Does nothing once done.
    void step();
    bool done() const { return done_; }
    // The finished record (null before the end); it is handed over once.
    std::shared_ptr<AnimatedBitmapData> takeResult();

private:
    // Whether the frame got an image of its own.
    bool rasteriseFrame(int frame);
    void rasteriseGlow();
    void finish();
    void putClipBack();

    std::shared_ptr<platform::display::MovieClip> view_;
    double zoom_;
    int totalFrames_ = 0;
    int next_ = 1;
    bool done_ = false;
    ContentImage::Placement placement_;
    std::shared_ptr<platform::display::DisplayObject> glowAtStart_;
    bool glowWasVisible_ = false;
    bool hasCamera_ = false;
    // The frame whose glow image is still to be drawn; 0 for none.
    int glowFrame_ = 0;

    std::vector<std::shared_ptr<BitmapFrame>> images_;
    std::vector<int> frames_;
    std::vector<std::shared_ptr<BitmapFrame>> glowImages_;
    std::map<int, std::string> labels_;
    int widest_ = 0;
    int tallest_ = 0;
    bool inSegment_ = false;
    bool finalSeen_ = false;
    int finalFrame_ = 0;
    int replay_ = 0;
    std::shared_ptr<AnimatedBitmapData> record_;
};

}  // namespace com::kovra::bitmap
