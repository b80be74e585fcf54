#pragma once

#include <functional>
#include <memory>
#include <string>

#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "platform/core/Signal.h"

namespace platform::display {
class Sprite;
}

namespace app::demo {

// A stand-in for the game's hero until the hero exists: a marker that walks along the
// ground lines of the scene to where the player taps, reports the colliders it walks onto
// and off ("Enter", "Exit") and, when the player taps the entity it stands at, chooses
// that entity's bubble action ("Bubble"). It does what the entities ask of a hero:
// teleports, walks into an entity and hides there, re-checks where it stands.
class DemoHero : public orvanta::levels::entities::persistent::hero::IHero,
                 public std::enable_shared_from_this<DemoHero> {
public:
    // Pixels (or degrees on a circular line) a frame.
    static constexpr int DEFAULT_SPEED = 6;
    // How near to the entity a tap chooses its action, in design units.
    static constexpr double BUBBLE_REACH = 110;

    DemoHero();

    // On the hero layer of the root view, at `position` of line `ground`.
    void start(int ground, int position);
    // Off the root view.
    void stop();
    // One frame: a step towards the target, then the collider under the hero.
    void update();
    // A tap at this point of the scene (design units).
    void onTap(double x, double y);

    // (entity id, "Enter" / "Exit" / "Bubble", value).
    platform::core::Signal<int, const std::string&, int> hasEvent;

    int ground() const { return ground_; }
    int position() const { return position_; }
    int target() const { return target_; }
    bool isInside() const { return inside_; }
    int standingOn() const { return standingId_; }
    const std::shared_ptr<platform::display::Sprite>& view() const { return view_; }

    void teleport(int ground, int position, int direction) override;
    void entityReposition(int position, std::function<void()> callBack) override;
    void forceHide() override;
    void forceRecheck() override;
    void setGroundTeleport(int ground, const std::string& direction) override;
    void setStatus(int status) override { status_ = status; }
    void setSpeed(int speed) override { speed_ = speed; }
    void setWalkSound(const std::string& walkSound) override { walkSound_ = walkSound; }
    int cameraX() const override;
    int cameraY() const override;
    void setAsCameraReference() override;
    void clearCameraReference() override {}
    bool hasReference() const override { return !inside_; }

private:
    // The position of a point of the scene on the current line.
    int project(double x, double y) const;
    void place();
    void checkEntityCollider();

    std::shared_ptr<platform::display::Sprite> view_;
    int ground_ = 0;
    int position_ = 0;
    int target_ = 0;
    int speed_ = DEFAULT_SPEED;
    int status_ = 0;
    std::string walkSound_ = "walk";
    bool inside_ = false;
    int standingId_ = -1;
    std::function<void()> arrival_;
};

}  // namespace app::demo
