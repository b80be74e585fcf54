#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/kovra/core/ICamera.h"

namespace orvanta::levels::entities::persistent::hero {

// What the entities of a scene ask of the hero: where to put it, when to hide it, how
// to re-check where it stands, and the dress, speed and step sound that entity events
// set. The hero is also the camera's default reference. The running hero registers
// itself as the current one; with none registered (a scene driven without a hero) the
// entities skip every call.
class IHero : public com::kovra::core::ICamera {
public:
    // The hero of the run, or null.
    static std::shared_ptr<IHero> getInstance();
    static void setInstance(std::shared_ptr<IHero> hero);

    // Moves the hero to position on line ground, facing direction (1 or -1), idle.
    virtual void teleport(int ground, int position, int direction) = 0;
    // The hero walks along its line to position; on arrival callBack runs once and the
    // hero goes inside (hidden).
    virtual void entityReposition(int position, std::function<void()> callBack) = 0;
    // The hero goes inside at once, hidden where it stands.
    virtual void forceHide() = 0;
    // Hides the bubble, forgets the entity the hero stood at (no "Exit"), and enters the
    // collider under the hero again when it is idle or walking.
    virtual void forceRecheck() = 0;
    // Walking on through the entity moves the hero to line ground (direction as in the
    // ground change record; empty when it has none).
    virtual void setGroundTeleport(int ground, const std::string& direction) = 0;
    // The dress index; a change refreshes the hero's pictures.
    virtual void setStatus(int status) = 0;
    // Pixels a frame.
    virtual void setSpeed(int speed) = 0;
    // The sound type of the hero's steps.
    virtual void setWalkSound(const std::string& walkSound) = 0;
    // Where the hero stands in scene coordinates, and whether it walks: what the
    // behaviours that follow it read.
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual bool isWalking() const = 0;
};

}  // namespace orvanta::levels::entities::persistent::hero
