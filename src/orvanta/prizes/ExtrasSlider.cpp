/*
 * Builds the grid of extras as pre-drawn cells and turns touches into scrolling and selection.
 * Touch handlers only record the finger's position and the drag state; the frame update consumes
 * them, asks ExtrasScroll for the next y and moves the container and the handle. A drag passes
 * into a glide on release, and a new touch ends the glide. A tap arrives separately through the
 * cell's button, and hasSelected carries its id to the owner. The scroll limits depend on the cell
 * height and count, so the cells are built before them.
 */
#include "orvanta/prizes/ExtrasSlider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapUtils.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/prizes/ExtraButton.h"
#include "orvanta/prizes/RobotState.h"
#include "platform/core/Convert.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace orvanta::prizes {

using com::kovra::input::MouseInput;
using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using platform::core::Convert;
using platform::display::TouchEvent;

ExtrasSlider::ExtrasSlider(std::shared_ptr<platform::display::MovieClip> container,
                           std::shared_ptr<platform::display::DisplayObject> handle, double scale)
    : hasSelected(std::make_shared<platform::core::Signal<const std::string&>>()),
      scale_(scale > 0 ? scale : 1),
      extrasContainer_(std::move(container)),
      slideHandle_(std::move(handle)) {
    auto& router = MouseInput::getInstance();
    router.subscribeDown(this, &ExtrasSlider::onDown);
    router.subscribeUp(this, &ExtrasSlider::onUp);
    buildCells();
    const int count = static_cast<int>(buttons_.size());
    // The container's y at this moment becomes the top limit, so it must still be at rest. With y
    // 100, 12 extras and cells of 90, the bottom limit is 100 - 180 + 240 - 90 = 70, which leaves
    // 30 units of travel.
    scroll_ = ExtrasScroll::forGrid(gridY(), count, height_);
}

// The router and the stage hold plain pointers to this grid's handlers.
ExtrasSlider::~ExtrasSlider() {
    auto& router = MouseInput::getInstance();
    router.unsubscribeDown(this, &ExtrasSlider::onDown);
    router.unsubscribeUp(this, &ExtrasSlider::onUp);
    stopFollowingTouch();
}

void ExtrasSlider::buildCells() {
    auto& assets = AssetsLibrary::getInstance();
    const auto library = RobotState::pieces();
    const auto background = assets.getAsset("Extra_Background", library.playsWithout("its extras screen's grid"));
    selector_ = assets.getAsset("Extra_Selected", library.playsWithout("its extras screen's selection"));
    const auto& extras = data::MainData::extraData;
    if (background == nullptr || extrasContainer_ == nullptr || extras == nullptr) return;
    // The tile is enlarged to the grid's display scale before drawing, so that the pixels are made
    // at that size; each picture is then shrunk by the same factor.
    background->setScaleX(scale_);
    background->setScaleY(scale_);
    const auto tile = std::make_shared<platform::display::Sprite>();
    tile->addChild(background);
    // The measured height includes the scale just set, so the division brings it back to container
    // units. The result serves as the spacing of both rows and columns.
    height_ = Convert::toInt32(background->height() / scale_);

    const auto bounds = tile->getBounds(tile.get());
    const double left = std::floor(bounds.x);
    const double top = std::floor(bounds.y);
    const int width = Convert::toInt32(std::ceil(bounds.width));
    const int height = Convert::toInt32(std::ceil(bounds.height));
    // Moves the tile's top left corner to pixel 0,0. Bounds starting at x -3.4 give left -4 and a
    // shift of +4; the picture is later placed at left / scale_ to undo that shift.
    const platform::display::Matrix toCorner(1, 0, 0, 1, -left, -top);

    // Drawn at the cells' own display scale, once for every cell.
    const double appScale = ViewController::getInstance()->appScale();
    const double badgeZoom = (std::isfinite(appScale) && appScale > 0 ? appScale : 1) * scale_;
    const auto badge = com::kovra::bitmap::BitmapUtils::FrameToBitmapWithZoom(
        assets.getAsset("Extra_ViewAlert", library.playsWithout("the new extras badge of its extras screen")),
        badgeZoom);

    const auto& status = menu::GameStatus::getInstance();
    // Icons are drawn inside the background's child of this name. Without it the cells are still
    // built, with the bare tile as their picture.
    auto* iconHolder = background->getChildByName("container") != nullptr
                           ? background->getChildByName("container")->asContainer()
                           : nullptr;
    const auto pictures =
        data::PieceSource("the game", "the extras data", data::MainData::assetsPath() + data::MainData::EXTRA_DATA_FILE,
                          {data::MainData::assetsPath() + RobotState::LIBRARY_FILE})
            .playsWithout("some of its pictures");
    for (std::size_t i = 0; i < extras->extras.size(); ++i) {
        const auto& extra = *extras->extras[i];
        const std::string& id = extra.name;
        const bool stored = status->isExtraStored(id);
        // The extras screen checks these as its library comes in: a miss is told there.
        const auto icon = assets.getAsset(stored ? extra.foundPicture() : extra.shadowPicture(), pictures);
        if (icon != nullptr && iconHolder != nullptr) iconHolder->addChild(icon);
        // At least one pixel each way, even for a tile with empty bounds. If the bitmap cannot be
        // made, the cell is still built, so later cells keep their places.
        auto pixels = platform::display::BitmapData::tryCreate(std::max(width, 1), std::max(height, 1), true, 0);
        if (pixels != nullptr) pixels->draw(*tile, toCorner);
        // One tile serves all the cells, so an icon left in it would be drawn into the following
        // ones as well.
        if (icon != nullptr && iconHolder != nullptr) iconHolder->removeChild(icon.get());

        const auto picture =
            std::make_shared<platform::display::Bitmap>(pixels, platform::display::PixelSnapping::Auto, true);
        picture->setScaleX(1 / scale_);
        picture->setScaleY(1 / scale_);
        picture->setX(left / scale_);
        picture->setY(top / scale_);
        const auto cell = std::make_shared<platform::display::Sprite>();
        cell->addChild(picture);
        const int idx = static_cast<int>(i);
        // Index 7 with a spacing of 90 falls in column 2, row 1, and so stands at x 183, y 93.
        cell->setX((idx % ExtrasScroll::COLUMNS) * height_ + CELL_MARGIN);
        cell->setY((idx / ExtrasScroll::COLUMNS) * height_ + CELL_MARGIN);
        extrasContainer_->addChild(cell);

        const bool isNew = stored && !status->isExtraViewed(id);
        auto button = com::kovra::ui::Button::create<ExtraButton>(
            extrasContainer_, cell, idx, id, badge, isNew,
            // A finger other than the dragging one neither presses a cell nor taps it.
            [this](int touchId) { return !isDragging_ || touchId == touchID_; });
        connections_ += button->hasMouseUp->add(this, &ExtrasSlider::onButtonExtra);
        addComponent(button);
        buttons_.push_back(button);
        buttonsById_[id] = button;
    }
    // The background came from the library and was only borrowed for drawing, so it leaves the
    // tile and gets scale 1 back.
    tile->removeChild(background.get());
    background->setScaleX(1);
    background->setScaleY(1);
}

int ExtrasSlider::gridY() const { return extrasContainer_ != nullptr ? Convert::toPosition(extrasContainer_->y()) : 0; }

std::shared_ptr<ExtraButton> ExtrasSlider::button(const std::string& id) const {
    const auto found = buttonsById_.find(id);
    return found != buttonsById_.end() ? found->second : nullptr;
}

std::string ExtrasSlider::selectFirst() {
    if (buttons_.empty()) return "";
    if (selector_ != nullptr && extrasContainer_ != nullptr) {
        selector_->setX(CELL_MARGIN);
        selector_->setY(CELL_MARGIN);
        // Added after the cells so that the frame lies on top of them.
        extrasContainer_->addChild(selector_);
    }
    return buttons_.front()->id();
}

void ExtrasSlider::clearIcon(const std::string& id) {
    if (const auto found = button(id)) found->disposeIcon();
}

// Handles a tap on a cell. The cast holds because buildCells connects this handler to ExtraButton
// objects only.
void ExtrasSlider::onButtonExtra(com::kovra::ui::Button& pressed) {
    const auto& cell = static_cast<ExtraButton&>(pressed);
    const int v = cell.idx();
    const int row = (v / ExtrasScroll::COLUMNS) * height_ + Convert::toInt32(CELL_MARGIN);
    const int top = row + gridY();
    const int windowTop = scroll_.limitTop();
    // Cells scrolled out of the window still receive taps, so they are turned away here. With a
    // window top of 100 and cells of 90, a cell's top must lie from 10 to 334.
    if (top + height_ < windowTop || top > windowTop + height_ * VISIBLE_CELLS) return;
    if (selector_ != nullptr && extrasContainer_ != nullptr) {
        selector_->setX((v % ExtrasScroll::COLUMNS) * height_ + CELL_MARGIN);
        selector_->setY(row);
        extrasContainer_->addChild(selector_);
    }
    // A listener may dispose this grid during the dispatch, which drops the buttons and
    // hasSelected. The copied id and the local signal pointer outlive that.
    const std::string id = cell.id();
    if (const auto signal = hasSelected) signal->dispatch(id);
}

// The first finger down owns the drag until it is released; others are ignored. It also halts a
// running glide.
void ExtrasSlider::onDown(const com::kovra::input::Touch& touch) {
    if (isDragging_ || disposed_) return;
    isDragging_ = true;
    isSlowing_ = false;
    touchID_ = touch.id;
    // Both positions start equal, so the first frame of a drag moves nothing until the finger
    // does.
    posY_ = touchMoveY_ = Convert::toPosition(touch.onStage.y);
    if (auto* stage = ViewController::getInstance()->stage()) {
        stage->addEventListener(TouchEvent::TOUCH_MOVE, this, &ExtrasSlider::onTouchMove);
    }
}

void ExtrasSlider::onTouchMove(TouchEvent& evt) {
    // Several moves within one frame overwrite each other, and distance() then counts their net
    // movement.
    if (evt.touchPointID() == touchID_) touchMoveY_ = Convert::toPosition(evt.stageY());
}

void ExtrasSlider::onUp(const com::kovra::input::Touch& touch) {
    if (!isDragging_ || touch.id != touchID_) return;
    stopFollowingTouch();
    isDragging_ = false;
    isSlowing_ = true;
    // Half the last frame's speed becomes the glide's floor: a release at 20 units a frame gives
    // 10, and the glide ends once its slowed speed falls below 10 or it meets a limit.
    halfToSlow_ = Convert::toInt32(speedMedia_ * 0.5);
}

int ExtrasSlider::distance() {
    // Finger movement is in stage units and the grid lies inside a scaled parent: 30 on the stage
    // at scale 1.5 is 20 in the grid.
    const int moved = Convert::toPosition((touchMoveY_ - posY_) / scale_);
    posY_ = touchMoveY_;
    return moved;
}

void ExtrasSlider::update() {
    if (extrasContainer_ == nullptr) return;
    if (isDragging_) {
        speedMedia_ = distance();
        // The speed is kept even when dragTo drops the step at a limit, so the release still
        // starts from the finger's speed.
        extrasContainer_->setY(scroll_.dragTo(gridY(), speedMedia_));
    } else if (isSlowing_) {
        // glide slows speedMedia_ itself, so each frame continues from the speed the last one
        // left.
        const auto step = scroll_.glide(gridY(), speedMedia_, halfToSlow_);
        isSlowing_ = step.goesOn;
        extrasContainer_->setY(step.y);
    } else {
        return;
    }
    placeHandle();
}

void ExtrasSlider::placeHandle() {
    if (slideHandle_ != nullptr) slideHandle_->setY(scroll_.handleY(gridY()));
}

void ExtrasSlider::stopFollowingTouch() {
    if (auto* stage = ViewController::getInstance()->stage()) {
        stage->removeEventListener(TouchEvent::TOUCH_MOVE, this, &ExtrasSlider::onTouchMove);
    }
}

void ExtrasSlider::dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto& router = MouseInput::getInstance();
    router.unsubscribeDown(this, &ExtrasSlider::onDown);
    router.unsubscribeUp(this, &ExtrasSlider::onUp);
    // Takes the cells and the selection frame off the container, which belongs to the robot's clip
    // and stays there.
    if (extrasContainer_ != nullptr) extrasContainer_->removeChildren();
    stopFollowingTouch();
    isDragging_ = false;
    isSlowing_ = false;
    GameComponent::dispose();
    extrasContainer_ = nullptr;
    selector_ = nullptr;
    slideHandle_ = nullptr;
    buttons_.clear();
    buttonsById_.clear();
    if (hasSelected != nullptr) hasSelected->removeAll();
    hasSelected = nullptr;
}

}  // namespace orvanta::prizes
