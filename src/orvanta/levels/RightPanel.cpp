/*
 * Places a column of slots down a panel parked past the right edge of the screen and sends each
 * collected extra to the next free slot. createView loads and scales the panel, and refreshView
 * then spaces the slots for the current place and starts listening to the inventory's hasExtra. An
 * extra's arrival goes to the base class's appear, and the overrides here supply the flight
 * target, the slot and the final picture. The shared state is nextElement_, an index into extras_
 * that moves on when fxCompleted runs.
 */
#include "orvanta/levels/RightPanel.h"

#include <cstddef>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/Convert.h"
#include "platform/core/Singleton.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels {

using com::kovra::errors::throwError;
using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using platform::core::Convert;
using platform::display::DisplayObjectContainer;
using platform::display::MovieClip;
using platform::display::Sprite;

namespace {
// The slot column's layout, in the panel's own units.
constexpr double SLOT_STEP = 69.1;
constexpr double SLOT_SPACE = 327;
// Half a step, 69.1 / 2: taken off each slot's position in refreshView, where a whole step is
// counted for the slot itself.
constexpr double SLOT_HALF = 34.55;
// From a slot's origin to the point the big picture flies to.
constexpr double SLOT_TARGET_Y = 18.9;
}  // namespace

// The constructor does nothing; set-up goes through construct(), called on the finished shared
// object, where virtual calls reach this class's overrides.
const std::shared_ptr<RightPanel>& RightPanel::getInstance() {
    return platform::core::Singleton<RightPanel>::instance(
        {.setUp = [](const std::shared_ptr<RightPanel>& panel) { panel->construct(); },
         .dispose = [](RightPanel& panel) { panel.dispose(); }});
}

RightPanel::RightPanel(const SingletonEnforcer* /*singletonEnforcer*/) {}

void RightPanel::createView() {
    auto& assets = AssetsLibrary::getInstance();
    const auto commons = data::PieceSource::commons();
    view_ = assets.getAsset("Panel_Right", commons.playsWithout("its extras panel"));
    fx_ = assets.getAsset("FX_Extra", commons.playsWithout("its extras panel's sparkle"));
    const auto& root = ViewController::getInstance();
    // Set before the check for a missing view, because showIconBig still aims at this edge when
    // the panel has no picture.
    showPosition_ = root->deviceWidth();
    property_ = "x";
    if (view_ == nullptr) return;
    const int deviceHeight = root->deviceHeight();
    // Six tenths of the screen's height; the width follows by copying the vertical scale, so the
    // picture keeps its proportions.
    view_->setHeight(deviceHeight / 10.0 * 6);
    view_->setScaleX(view_->scaleY());
    // Parked its own width and 10 pixels beyond the shown position: on a 1000 pixel wide screen a
    // panel 100 wide waits at 1110. The scaling has to come first, since the width is read here.
    view_->setX(showPosition_ + view_->width() + 10);
    hiddenPosition_ = Convert::toInt32(view_->x());
    view_->setY(deviceHeight * 0.5 - view_->height() * 0.5);
}

void RightPanel::refreshView() {
    const auto& inventory = status::LevelStatus::getInstance().inventory;
    const int n = inventory->extrasNumber;
    // The space the slots leave free is split into n + 1 whole-number gaps, one before each slot
    // and one after the last. With 4 extras, 327 - 276.4 leaves 50.6, so each gap is 10 and the
    // slots lie at 44.55, 123.65, 202.75 and 281.85. With 5 the gap is -3 and the slots stand
    // closer than a step. With none the divisor is still 1 and the loop doesn't run.
    const int gap = Convert::toInt32(n * -SLOT_STEP + SLOT_SPACE) / (n + 1);
    // The slots of an earlier refresh stay in the view under the new ones (the first
    // place of a run is refreshed twice: on the panel's construction and by its first
    // scene); only dispose empties it.
    extras_.clear();
    nextElement_ = 0;
    for (int i = 1; i <= n; ++i) {
        setEmptyExtra(i);
        extras_.back()->setY(gap * i + SLOT_STEP * i - SLOT_HALF);
    }
    connections_ += inventory->hasExtra->add(this, &RightPanel::onHasExtra);
}

// The slot is added to extras_ even when its picture is missing, so the list keeps one entry per
// extra and refreshView can position the last entry straight after this call. Picture names count
// from 1, while nextElement_ counts from 0.
void RightPanel::setEmptyExtra(int i) {
    auto slot = std::make_shared<Sprite>();
    if (const auto picture = AssetsLibrary::getInstance().getAsset(
            "PanelRight_EmptyExtra" + std::to_string(i),
            data::PieceSource::placeExtras(status::LevelStatus::getInstance().firstScene)
                .playsWithout("the empty places of its extras"))) {
        picture->setX(0);
        picture->setY(0);
        slot->addChild(picture);
    }
    if (const auto slots = viewContainer()) slots->addChild(slot);
    extras_.push_back(std::move(slot));
}

void RightPanel::onHasExtra(const std::string& element) { appear(element); }

// With 4 slots, indices 0 to 3 give a slot and 4 gives null; an empty list gives null at once.
std::shared_ptr<DisplayObjectContainer> RightPanel::container() const {
    if (nextElement_ < 0 || static_cast<std::size_t>(nextElement_) >= extras_.size()) return nullptr;
    return extras_[static_cast<std::size_t>(nextElement_)];
}

void RightPanel::showIconBig() {
    const auto slots = viewContainer();
    const auto slot = container();
    if (view_ == nullptr || slots == nullptr || slot == nullptr) {
        // More extras than slots: the picture still flies to the panel's edge.
        throwError("no slot for extra " + element_);
        const double middle = view_ != nullptr ? view_->y() + view_->height() * 0.5 : 0;
        moveIconBigTo(showPosition_, Convert::toInt32(middle));
        return;
    }
    // Converts the slot's place from panel units to screen pixels. With the panel at y 100, a
    // scale of 2 and a slot at 44.55, the picture flies to 100 + (44.55 + 18.9) * 2 = 226.9, made
    // a whole number. The x starts from showPosition_, not the view's current x, so a panel still
    // sliding in doesn't shift the target.
    const double scale = view_->scaleX();
    moveIconBigTo(Convert::toInt32(showPosition_ + scale * slots->x()),
                  Convert::toInt32(view_->y() + (slot->y() + SLOT_TARGET_Y) * scale));
}

std::shared_ptr<MovieClip> RightPanel::finalIcon() {
    auto icon = AssetsLibrary::getInstance().getAsset(
        "Icon_Extra_" + element_, data::PieceSource::placeExtras(status::LevelStatus::getInstance().firstScene)
                                      .playsWithout("the picture of its extra " + element_));
    if (icon != nullptr) {
        icon->setX(0);
        icon->setY(0);
    }
    return icon;
}

// The index moves on only after the base class's step, so container() names the slot just filled
// throughout it. Slots therefore fill in order of collection, whatever the extra's own number.
void RightPanel::fxCompleted() {
    BasicPanel::fxCompleted();
    ++nextElement_;
}

void RightPanel::restart() {
    BasicPanel::restart();
    if (view_ != nullptr) view_->setX(hiddenPosition_);
}

// nextElement_ keeps its value here, but with extras_ empty container() returns null until
// refreshView builds new slots and resets the index.
void RightPanel::disposeView() {
    // Only this panel's listener: whoever else hears hasExtra keeps hearing it.
    connections_.clear();
    removeViewFromMenu();
    clearAssets();
    extras_.clear();
}

}  // namespace orvanta::levels
