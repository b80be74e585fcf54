/*
 * Turns the entity's view by the angle from the entity to the hero, and dispatches a custom event
 * when that angle enters or leaves the window. calculateAngle does both, and filling_ holds the
 * side last reported, so staying on one side reports nothing new. The entity's point is borrowed
 * from the pool once, at construction, and goes back in dispose.
 */
#include "orvanta/levels/specialFunctionalities/FollowHeroRoomRay.h"

#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/utils/TrigonometryUtils.h"
#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "platform/display/Point.h"

namespace orvanta::levels::specialFunctionalities {

using com::kovra::memory::ObjectPools;
using entities::components::EntityComposer;
using entities::persistent::hero::IHero;

FollowHeroRoomRay::FollowHeroRoomRay(EntityComposer* entityComposer) : BasicFunctionality(entityComposer) {
    if (entityComposer_ != nullptr) objectPoint_ = ObjectPools::borrowPoint(entityComposer_->x(), entityComposer_->y());
    calculateAngle();
}

void FollowHeroRoomRay::update() {
    if (!init_) {
        // Repeats the constructor's turn, which does nothing when the view or the hero is not
        // there yet.
        calculateAngle();
        init_ = true;
        return;
    }
    const auto hero = IHero::getInstance();
    if (hero != nullptr && hero->isWalking()) calculateAngle();
}

void FollowHeroRoomRay::dispose() {
    BasicFunctionality::dispose();
    if (objectPoint_ != nullptr) ObjectPools::returnPoint(std::move(objectPoint_));
    // Left null so that a second dispose does not return the point twice.
    objectPoint_ = nullptr;
}

void FollowHeroRoomRay::calculateAngle() {
    const auto hero = IHero::getInstance();
    if (entityComposer_ == nullptr || objectPoint_ == nullptr || hero == nullptr) return;
    entities::IView* view = entityComposer_->viewEntity().view();
    if (view == nullptr) return;
    const auto heroPoint = ObjectPools::borrowPoint(hero->x(), hero->y());
    if (heroPoint == nullptr) return;
    const double angle = -com::kovra::utils::TrigonometryUtils::angleToPoint(*objectPoint_, *heroPoint);
    ObjectPools::returnPoint(heroPoint);

    // Only the picture gets the extra 90 degrees; the window is tested on the plain angle. At 160
    // the view is rotated to 250 and the hero counts as inside.
    view->setRotation(angle + 90);

    // Outside IDLE filling_ stays as it was, so a crossing made meanwhile is reported by the first
    // calculation after the entity idles again, if it still holds.
    if (entityComposer_->getCurrentState() != IDLE) return;
    const bool inside = angle > WINDOW_FROM && angle < WINDOW_TO;
    if (inside == filling_) return;
    filling_ = inside;
    // The report is the last thing done: a listener may change this entity's state and
    // with it dispose this behaviour.
    entityComposer_->hasEvent->dispatch(entityComposer_->getId(), EntityComposer::CUSTOM_EVENT,
                                        inside ? FILLING : NO_FILLING);
}

}  // namespace orvanta::levels::specialFunctionalities
