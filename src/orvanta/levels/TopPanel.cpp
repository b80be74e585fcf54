/*
 * Runs the panel that slides down from the top edge to show the place's final item. createView
 * loads and scales it and parks it above the screen; refreshView puts the shadow picture in its
 * slot and listens for the inventory's hasFinal. That signal calls the base class's appear with
 * "Final", and showIconBig and finalIcon supply the flight target and the picture.
 */
#include "orvanta/levels/TopPanel.h"

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/Convert.h"
#include "platform/core/Singleton.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using platform::core::Convert;
using platform::display::MovieClip;

const std::shared_ptr<TopPanel>& TopPanel::getInstance() {
    return platform::core::Singleton<TopPanel>::instance(
        {.setUp = [](const std::shared_ptr<TopPanel>& panel) { panel->construct(); },
         .dispose = [](TopPanel& panel) { panel.dispose(); }});
}

TopPanel::TopPanel(const SingletonEnforcer* /*singletonEnforcer*/) {}

void TopPanel::construct() {
    BasicPanel::construct();
    // Set after the base class's set-up, so this value stands whatever that step stored.
    timeOpen_ = TIME_OPEN;
}

void TopPanel::createView() {
    auto& assets = AssetsLibrary::getInstance();
    const auto commons = data::PieceSource::commons();
    view_ = assets.getAsset("Panel_Top", commons.playsWithout("its memory panel"));
    fx_ = assets.getAsset("FX_Final", commons.playsWithout("its memory panel's sparkle"));
    // The sliding axis and the shown position are set before the return for a missing view, so
    // they hold even without a picture.
    property_ = "y";
    showPosition_ = 0;
    if (view_ == nullptr) return;
    const int deviceWidth = ViewController::getInstance()->deviceWidth();
    // A fifth of the screen's width, with the height scaled alike: on a screen 1000 pixels wide
    // the panel is 200 wide.
    view_->setWidth(deviceWidth / 5.0);
    view_->setScaleY(view_->scaleX());
    view_->setX(deviceWidth * 0.5);
    // Its whole height and 10 pixels more above the top edge, so a panel 80 high waits at -90. The
    // height must be read after the scaling.
    view_->setY(-10 - view_->height());
    hiddenPosition_ = Convert::toInt32(view_->y());
}

void TopPanel::refreshView() {
    // One shadow picture, whether or not the panel was disposed since the last place.
    clearAssets();
    icon_ = AssetsLibrary::getInstance().getAsset("IconShadow_Final",
                                                  data::PieceSource::scene().playsWithout("the shadow of its memory"));
    const auto slot = viewContainer();
    if (icon_ != nullptr && slot != nullptr) slot->addChild(icon_);
    connections_ += status::LevelStatus::getInstance().inventory->hasFinal->add(this, &TopPanel::onHasFinal);
    BasicPanel::refreshView();
}

void TopPanel::onHasFinal() { appear("Final"); }

void TopPanel::restart() {
    BasicPanel::restart();
    // Puts the panel back at its parked position at once, with no slide.
    if (view_ != nullptr) view_->setY(hiddenPosition_);
}

void TopPanel::showIconBig() {
    const auto slot = viewContainer();
    if (view_ == nullptr || slot == nullptr) {
        moveIconBigTo(0, 0);
        return;
    }
    // The panel's own y is left out because its shown position is 0: a slot at 40 under a scale of
    // 0.5 gives 20 wherever the panel is in its slide. The horizontal scale serves for y since
    // createView makes both equal.
    moveIconBigTo(Convert::toInt32(view_->x()), Convert::toInt32(slot->y() * view_->scaleX()));
}

std::shared_ptr<MovieClip> TopPanel::finalIcon() {
    return AssetsLibrary::getInstance().getAsset("Icon_Final",
                                                 data::PieceSource::scene().playsWithout("the picture of its memory"));
}

void TopPanel::disposeView() {
    // Only this panel's listener: whoever else hears hasFinal keeps hearing it.
    connections_.clear();
    removeViewFromMenu();
    clearAssets();
}

// Scaled height as a whole number, or 0 without a view, so callers need no check of their own.
int TopPanel::height() const { return view_ == nullptr ? 0 : Convert::toInt32(view_->height()); }

}  // namespace orvanta::levels
