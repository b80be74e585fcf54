#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/kovra/utils/Tween.h"

namespace platform::display {
class MovieClip;
}

namespace orvanta::levels {

// The large picture of a collected item: it shows up in the middle of the screen, grows
// for 25 frames, then flies to a slot while shrinking, over 10 frames, and tells its owner
// which item arrived. It draws on the root view's menu layer and is stepped by its owner.
//
// An item without a picture (an id the inventory lacks, or no "IconBig_" asset) is
// reported and makes the same trip unseen, so the owner is still called back.
class IconBig {
public:
    using CallBack = std::function<void(const std::string& item)>;

    static constexpr int GROW_FRAMES = 25;
    static constexpr int FLY_FRAMES = 10;

    explicit IconBig(CallBack callBack);
    ~IconBig();
    IconBig(const IconBig&) = delete;
    IconBig& operator=(const IconBig&) = delete;

    // Starts the trip of `item` towards the slot at (x, y) in device pixels. A picture
    // still on its way is dropped at once and its arrival is never told.
    void showIcon(const std::string& item, int x, int y);
    // One frame of the trip.
    void update();
    // Takes the picture off the screen, if one is shown.
    void clearView();
    void dispose();

    // The picture on its way, or null.
    const std::shared_ptr<platform::display::MovieClip>& view() const { return view_; }
    bool isGrowing() const { return goesBig_; }
    bool isFlying() const { return goesToIcon_; }

private:
    void onBig();
    void onCompleted();
    void disposeTweens();

    com::kovra::utils::Tween scaleXTween_;
    com::kovra::utils::Tween scaleYTween_;
    com::kovra::utils::Tween xTween_;
    com::kovra::utils::Tween yTween_;
    std::shared_ptr<platform::display::MovieClip> view_;
    bool goesBig_ = false;
    bool goesToIcon_ = false;
    CallBack callBack_;
    std::string item_;
    int devWidth_ = 0;
    int centerX_ = 0;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace orvanta::levels
