/*
 * Redirects the hero's walk when a tap lands on a ground joined to his own by stairs or the
 * bridge. The constructor looks the bridge up and subscribes to the hero's hasNewPosition signal;
 * each signal stores the tap's point and closest ground in members, then the hero's current ground
 * picks the rule that may force another target. Hero and bridge are held weakly, so each use locks
 * them first.
 */
#include "orvanta/levels/specialFunctionalities/MonumentFloor.h"

#include <string>

#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/specialFunctionalities/NeededEntities.h"
#include "platform/core/Convert.h"

namespace orvanta::levels::specialFunctionalities {

using entities::persistent::hero::Hero;
using platform::core::Convert;

std::vector<std::string> MonumentFloor::entityNames() { return {BRIDGE}; }

MonumentFloor::MonumentFloor() {
    // Without its bridge the bridge's rules never hold; the scene lacking it is told.
    bridge_ = NeededEntities(NAME, entityNames()).find(BRIDGE);
    const auto hero = Hero::getInstance();
    connections_ += hero->hasNewPosition.add(this, &MonumentFloor::onPositionChange);
    hero_ = hero;
}

MonumentFloor::~MonumentFloor() { MonumentFloor::dispose(); }

void MonumentFloor::dispose() {
    // Only this floor's own listener: whatever else hears the hero's targets stays.
    connections_.clear();
    hero_.reset();
    bridge_.reset();
    BasicLevel::dispose();
}

// A bridge that was not found or is gone answers false for either state, which switches off the
// rules that depend on it.
bool MonumentFloor::isBridge(const char* state) const {
    const auto entity = bridge_.lock();
    return entity != nullptr && entity->getCurrentState() == state;
}

void MonumentFloor::onPositionChange() {
    const auto hero = hero_.lock();
    if (hero == nullptr) return;
    // The tap's point in the play area's units, as the hero's walking model took it.
    const auto& touch = hero->groundCalculations().lastTouch();
    touchX_ = Convert::toPosition(touch.x);
    touchY_ = Convert::toPosition(touch.y);
    // The three touch members must be set before the switch, since the rules read them instead of
    // taking arguments. Example: with the hero on ground 11, the bridge in IdleRight and a tap
    // closest to ground 6, the first case forces the position (2000, touchX_, 2000).
    touchGround_ = background::TerrainData::getInstance().closestGroundByPosition(touchX_, touchY_);
    switch (hero->currentGround()) {
        case 11:
        case 15:
            if (isBridge("IdleRight")) calculateForFloorVerticalDown(6);
            break;
        case 10:
        case 18:
            if (isBridge("IdleLeft")) calculateForFloorVerticalDown(7);
            break;
        case 12:
        case 14: calculateForFloorVerticalDown(6); break;
        case 6:
        case 16:
        case 13: calculateForFloorHorizontal6(); break;
        case 7:
        case 17: calculateForFloorHorizontal7(); break;
        default: break;
    }
}

void MonumentFloor::calculateForFloorVerticalDown(int floorId) {
    // A tap closest to another ground leaves the hero's target as it was.
    if (touchGround_ != floorId) return;
    if (const auto hero = hero_.lock()) hero->forceNewPosition(FAR_END, touchX_, FAR_END);
}

void MonumentFloor::calculateForFloorHorizontal6() {
    const auto hero = hero_.lock();
    if (hero == nullptr) return;
    if (touchGround_ == 12) {
        hero->forceNewPosition(FAR_END, FAR_END, touchY_);
    } else if (touchGround_ == 11 && isBridge("IdleRight")) {
        hero->forceNewPosition(0, 0, touchY_);
    }
}

void MonumentFloor::calculateForFloorHorizontal7() {
    if (touchGround_ != 10) return;
    if (const auto hero = hero_.lock()) hero->forceNewPosition(FAR_END, FAR_END, touchY_);
}

}  // namespace orvanta::levels::specialFunctionalities
