/*
 * Fills the hero's dress table, where an entry's place is the status that selects it: Normal is 0,
 * Shadow 1, WaterShadow 2. A line inserted or moved shifts the status of the dresses after it.
 */
#include "orvanta/levels/entities/persistent/hero/HeroDresses.h"

namespace orvanta::levels::entities::persistent::hero {

HeroDresses::HeroDresses() {
    // Only reserves room; hasDress tests the real length of the table.
    dresses_.reserve(DRESS_COUNT);
    addDress("Normal", true);
    addDress("Shadow", true);
    // With false the view first tries an animation of the dress's own: HeroWalk becomes
    // HeroWalkWaterShadow. If the list lacks it, HeroWalk is used with pieces ending in
    // _WaterShadow.
    addDress("WaterShadow", false);
    addDress("Dark", true);
    addDress("Small", false);
    addDress("Large", false);
    addDress("Fat", false);
    addDress("Strong", false);
    addDress("Water", false);
    addDress("Goat", false);
    addDress("Gameboy", false);
    addDress("Pixel", false);
    addDress("3D", true);
    addDress("Ball", false);
    addDress("Dark2", false);
    addDress("Big", false);
    addDress("Small2", false);
    addDress("RobotNormal", true);
    addDress("RobotRed", true);
    addDress("RobotPurple", true);
    addDress("Fire", true);
    addDress("Scientist", true);
    addDress("Duck", false);
    addDress("DuckScientist", false);
    addDress("Worried", true);
    addDress("Sunset", true);
    addDress("Sad", false);
    addDress("Cry", false);
    addDress("Bird", false);
    addDress("Cry2", true);
    addDress("Skull", true);
    addDress("Fighter", true);
    // A second "Worried": switching between the two changes nothing on screen.
    addDress("Worried", true);
    addDress("Room", true);
    addDress("Clones", true);
    addDress("Devs", true);
    addDress("Underwater", true);
    addDress("Underwater2", true);
    addDress("Shadow2", true);
}

void HeroDresses::addDress(const std::string& dress, bool isNormal) {
    auto info = std::make_shared<data::DressInfo>();
    info->dress = dress;
    info->isNormal = isNormal;
    dresses_.push_back(std::move(info));
}

}  // namespace orvanta::levels::entities::persistent::hero
