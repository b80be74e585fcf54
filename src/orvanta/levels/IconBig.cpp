/*
 * Takes a picture through a two-phase trip driven by frame tweens. showIcon places it small in the
 * middle of the screen and starts the growth, onBig turns it towards the slot, and onCompleted
 * clears it and calls the owner. goesBig_ and goesToIcon_ choose which tweens update steps, and at
 * most one of them is set at a time.
 */
#include "orvanta/levels/IconBig.h"

#include <utility>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/utils/TweenTypes.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/inventory/InventoryItemsData.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

using com::kovra::errors::throwError;
using com::kovra::utils::TweenTypes;
using com::kovra::view::ViewController;

namespace {
constexpr double SMALL_SCALE = 0.1;
}

IconBig::IconBig(CallBack callBack) : callBack_(std::move(callBack)) {
    const auto& root = ViewController::getInstance();
    devWidth_ = root->deviceWidth();
    // Half the device height: showIcon uses it as the picture's y.
    centerX_ = platform::core::Convert::toInt32(root->deviceHeight() * 0.5);
}

IconBig::~IconBig() {
    // Not through the root view: an icon may go at the end of the run, after it.
    if (view_ != nullptr && view_->parent() != nullptr) view_->parent()->removeChild(view_.get());
}

void IconBig::showIcon(const std::string& item, int x, int y) {
    clearView();
    item_ = item;
    goesBig_ = true;
    // With this flag down, update no longer steps the x and y tweens of a flight that was cut
    // short.
    goesToIcon_ = false;
    x_ = x;
    y_ = y;

    const auto inventoryItem = status::LevelStatus::getInstance().inventory->getItem(item);
    const auto* definition = inventoryItem != nullptr ? inventoryItem->definition() : nullptr;
    const auto picture = definition != nullptr ? definition->bigPicture() : std::nullopt;
    if (!picture) {
        throwError("no big picture for item " + item);
    } else {
        view_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
            *picture, data::PieceSource::sceneInventory().playsWithout("some of its pictures"));
    }

    double targetScale = 1;
    if (view_ != nullptr) {
        const double unit = devWidth_ / 10.0;
        // The longer side sets the size, and the resulting scale becomes the target for both axes,
        // which keeps the proportions. On a device 1000 wide, a wide picture grows to 220 across
        // and a tall or square one to 200 high.
        if (view_->width() > view_->height()) {
            view_->setWidth(2.2 * unit);
            targetScale = view_->scaleX();
        } else {
            view_->setHeight(2 * unit);
            targetScale = view_->scaleY();
        }
        view_->setX(devWidth_ * 0.5);
        view_->setY(centerX_);
        view_->setScaleY(SMALL_SCALE);
        view_->setScaleX(SMALL_SCALE);
        ViewController::getInstance()->addView(view_, ViewController::MENU_LAYER);
    }
    // Without a picture the tweens write nothing but still count the frames.
    scaleXTween_.addTween(view_, GROW_FRAMES, "scaleX", targetScale, [this] { onBig(); });
    // No callback here: the scaleX tween alone ends the growth, so onBig runs once.
    scaleYTween_.addTween(view_, GROW_FRAMES, "scaleY", targetScale);
}

void IconBig::onBig() {
    goesBig_ = false;
    xTween_.addTween(
        view_, FLY_FRAMES, "x", x_, [this] { onCompleted(); }, TweenTypes::easeOutQuad);
    yTween_.addTween(view_, FLY_FRAMES, "y", y_, nullptr, TweenTypes::easeOutQuad);
    scaleXTween_.addTween(view_, FLY_FRAMES, "scaleX", SMALL_SCALE);
    scaleYTween_.addTween(view_, FLY_FRAMES, "scaleY", SMALL_SCALE);
    goesToIcon_ = true;
}

void IconBig::onCompleted() {
    goesToIcon_ = false;
    disposeTweens();
    clearView();
    // Last, so that an owner may send the next picture on its way from the callback.
    if (callBack_) {
        // Called through a copy, because the owner may dispose this icon from its callback, which
        // empties callBack_ during the call.
        const CallBack callBack = callBack_;
        callBack(item_);
    }
}

void IconBig::update() {
    if (goesBig_) {
        scaleXTween_.update();
        scaleYTween_.update();
    }
    // A separate test, not an else: when the growth ends in the updates above, the flight takes
    // its first step in the same frame.
    if (goesToIcon_) {
        yTween_.update();
        scaleXTween_.update();
        scaleYTween_.update();
        // Stepped last because its end runs onCompleted, which disposes all four tweens; the other
        // three have made their final step by then.
        xTween_.update();
    }
}

void IconBig::clearView() {
    if (view_ == nullptr) return;
    ViewController::getInstance()->removeView(view_.get(), ViewController::MENU_LAYER);
    view_.reset();
}

void IconBig::dispose() {
    clearView();
    // A trip cut short here is never told to the owner.
    callBack_ = nullptr;
    goesBig_ = false;
    goesToIcon_ = false;
    disposeTweens();
}

void IconBig::disposeTweens() {
    scaleXTween_.dispose();
    scaleYTween_.dispose();
    xTween_.dispose();
    yTween_.dispose();
}

}  // namespace orvanta::levels
