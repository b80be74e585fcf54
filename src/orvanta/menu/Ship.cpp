/*
 * Places the ship on the strip and moves it frame by frame; travelTo sets the target, and update
 * steps towards it until hasArrived is dispatched. If its picture is missing, the sprite stays
 * empty but still travels.
 */
#include "orvanta/menu/Ship.h"

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/utils/MCUtils.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/menu/Lines.h"
#include "orvanta/menu/MenuState.h"
#include "platform/display/MovieClip.h"

namespace orvanta::menu {

Ship::Ship() {
    ship_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
        "Menu_Spaceship", MenuState::pieces().playsWithout("its menu's ship"));
    if (ship_ != nullptr) {
        addChild(ship_);
        com::kovra::utils::MCUtils::recursivePlay(ship_);
    }
    setX(com::kovra::view::ViewController::getInstance()->deviceWidth() * 0.5);
}

void Ship::setPosition(int p) {
    position_ = p;
    setX(p * Lines::SPACING);
}

void Ship::setDown(bool value) {
    isDown_ = value;
    setY(value ? 0 : y() + Lines::ROW_OFFSET);
    // Lifts the sprite by half its height less 10: at height 60 the lower row gives y = -20.
    setY(y() - (height() * 0.5 - 10));
}

void Ship::travelTo(int destination) {
    destination_ = destination;
    isMoving = true;
}

void Ship::update() {
    if (!isMoving) return;
    setX(x() + 5);
    setY(y() + (isDown_ ? 2 : -2));
    // Strictly past the target: from x 100 to 200 it arrives on the 21st step, at 205. isMoving is
    // cleared before the dispatch, so a listener may call travelTo again.
    if (x() > destination_ * Lines::SPACING) {
        isMoving = false;
        hasArrived.dispatch();
    }
}

void Ship::dispose() {
    if (ship_ != nullptr) {
        removeChild(ship_.get());
        com::kovra::utils::MCUtils::recursiveStop(ship_);
        ship_ = nullptr;
    }
    hasArrived.removeAll();
}

}  // namespace orvanta::menu
