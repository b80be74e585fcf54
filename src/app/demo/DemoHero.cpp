/*
 * Moves a drawn marker along a ground line, frame by frame, and reports what it meets through
 * hasEvent. A tap on open ground or an entity's request sets target_; update() then takes the
 * steps, puts the view at the matching point of the line and looks up the collider there.
 * position_ is a coordinate along the line ground_, not a point of the scene, so project() turns
 * taps into it and place() turns it back into x and y. While inside_ is set, frames and taps are
 * ignored until teleport() clears it.
 */
#include "app/demo/DemoHero.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"

namespace app::demo {

using com::kovra::view::ViewController;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::background::TerrainData;

namespace {
// The collider value that stops a step. Values from 0 up are entity ids.
constexpr int BLOCKED = -2;
}  // namespace

DemoHero::DemoHero() : view_(std::make_shared<platform::display::Sprite>()) {
    // Drawn upwards from y = 0, so the sprite's origin lies at the feet and can be put straight on
    // a ground point.
    auto& g = view_->graphics();
    g.beginFill(0x14213D);
    g.drawRect(-14, -64, 28, 64);
    g.beginFill(0xF4A261);
    g.drawCircle(0, -78, 16);
    g.endFill();
}

void DemoHero::start(int ground, int position) {
    teleport(ground, position, 1);
    ViewController::getInstance()->addView(view_, ViewController::GAMEPLAY_HERO_LAYER);
}

void DemoHero::stop() {
    // Dropped so that a walk cut short does not call back into its entity after a later start.
    arrival_ = nullptr;
    ViewController::getInstance()->removeView(view_.get(), ViewController::GAMEPLAY_HERO_LAYER);
}

void DemoHero::update() {
    if (inside_) return;
    const TerrainData& terrain = TerrainData::getInstance();
    if (position_ != target_) {
        // The last step is cut to the distance left, so the hero lands exactly on the target: from
        // 10 to 14 at speed 6 it moves 4. A speed of 0 or less counts as 1, which keeps the walk
        // from hanging.
        const int step = std::min(speed_ > 0 ? speed_ : 1, std::abs(target_ - position_));
        const int next = position_ + (target_ > position_ ? step : -step);
        if (terrain.getGroundPosition(ground_, next) == nullptr ||
            terrain.getColliderGroundOnPosition(ground_, next) == BLOCKED) {
            // The line ends or something blocks the way: the hero stops where it is.
            target_ = position_;
        } else {
            position_ = next;
        }
        view_->setScaleX(target_ >= position_ ? 1 : -1);
    }
    place();
    if (position_ == target_ && arrival_) {
        // Walked into the entity: it holds the hero until one of its states lets it out.
        auto arrival = std::move(arrival_);
        // A moved-from std::function has no guaranteed state, and the test above relies on it
        // being empty.
        arrival_ = nullptr;
        // Hidden before the callback runs, so a teleport made by the callback can show the hero
        // again.
        forceHide();
        arrival();
        return;
    }
    checkEntityCollider();
}

void DemoHero::onTap(double x, double y) {
    // A tap during a walk into an entity would replace the target the pending callback is waiting
    // for.
    if (inside_ || arrival_) return;
    if (standingId_ >= 0) {
        if (const auto entity = AppCommunicationHelper::getEntityComposer(standingId_)) {
            // A tap within reach is used up here even when the entity offers no action (a negative
            // value), so it does not start a walk.
            if (std::hypot(entity->x() - x, entity->y() - y) <= BUBBLE_REACH) {
                const int action = AppCommunicationHelper::getActionForBubble(standingId_);
                if (action >= 0) hasEvent.dispatch(standingId_, "Bubble", action);
                return;
            }
        }
    }
    target_ = project(x, y);
}

void DemoHero::teleport(int ground, int position, int direction) {
    // standingId_ is kept, so the next update() that reaches the collider check still sends "Exit"
    // for the entity left behind.
    ground_ = ground;
    position_ = position;
    target_ = position;
    inside_ = false;
    arrival_ = nullptr;
    view_->setVisible(true);
    view_->setScaleX(direction < 0 ? -1 : 1);
    place();
}

void DemoHero::entityReposition(int position, std::function<void()> callBack) {
    // If the hero already stands at this position, the next update() that runs calls back without
    // a step.
    target_ = position;
    arrival_ = std::move(callBack);
}

void DemoHero::forceHide() {
    inside_ = true;
    view_->setVisible(false);
}

void DemoHero::forceRecheck() {
    // Forgets the entity without an "Exit"; the next frame enters what lies underneath.
    standingId_ = -1;
}

void DemoHero::setGroundTeleport(int /*ground*/, const std::string& /*direction*/) {
    // The demo's scenes change lines through exit points only.
}

int DemoHero::cameraX() const { return static_cast<int>(view_->x()); }
int DemoHero::cameraY() const { return static_cast<int>(view_->y()); }

void DemoHero::setAsCameraReference() {
    if (const auto& camera = ViewController::getInstance()->cameraController()) {
        // shared_from_this() needs the hero to be owned by a shared_ptr; otherwise it throws.
        camera->changeCameraReference(shared_from_this());
    }
}

int DemoHero::project(double x, double y) const {
    const TerrainData& terrain = TerrainData::getInstance();
    switch (terrain.getType(ground_)) {
        case TerrainData::VERTICAL:
        case TerrainData::VERTICAL_INVERTED:
        case TerrainData::VERTICAL_ANGLED:
            return static_cast<int>(std::lround(y));
        case TerrainData::ANGLE: {
            const TerrainData::Center* center = terrain.getCenterPosition(ground_);
            if (center == nullptr) return position_;
            const double degrees = std::atan2(y - center->y, x - center->x) * 180 / std::numbers::pi;
            // atan2 gives -180 to 180 degrees; this brings the result into 0 to 359, so -90
            // becomes 270 and 360 becomes 0.
            return (static_cast<int>(std::lround(degrees)) + 360) % 360;
        }
        default:
            return static_cast<int>(std::lround(x));
    }
}

void DemoHero::place() {
    // Without a ground point the view stays where it was.
    if (const TerrainData::GroundPoint* point = TerrainData::getInstance().getGroundPosition(ground_, position_)) {
        view_->setX(point->x);
        view_->setY(point->y);
    }
}

void DemoHero::checkEntityCollider() {
    const int id = TerrainData::getInstance().getColliderGroundOnPosition(ground_, position_);
    // Blocked and empty ground both count as no entity.
    const int entity = id >= 0 ? id : -1;
    if (entity == standingId_) return;
    const int left = standingId_;
    // Stored before the events go out, so a listener that asks standingOn() gets the new entity.
    // Going from 3 to 5 sends "Exit" for 3, then "Enter" for 5.
    standingId_ = entity;
    if (left >= 0) hasEvent.dispatch(left, "Exit", 0);
    if (entity >= 0) hasEvent.dispatch(entity, "Enter", 0);
}

}  // namespace app::demo
