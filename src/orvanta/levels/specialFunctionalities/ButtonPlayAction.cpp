#include "orvanta/levels/specialFunctionalities/ButtonPlayAction.h"

#include "com/kovra/input/MouseInput.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/ui/StandInButton.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels::specialFunctionalities {

using com::kovra::input::MouseInput;
using com::kovra::input::Touch;
using entities::components::EntityComposer;

ButtonPlayAction::ButtonPlayAction(EntityComposer* entityComposer) : BasicFunctionality(entityComposer) {
    MouseInput::getInstance().subscribeUIDown(this, &ButtonPlayAction::onDown);
    MouseInput::getInstance().subscribeUIUp(this, &ButtonPlayAction::onUp);
    subscribed_ = true;
}

void ButtonPlayAction::update() {
    if (standIn_ == nullptr && entityComposer_ != nullptr && !entityComposer_->viewEntity().hasView()) showStandIn();
}

void ButtonPlayAction::showStandIn() {
    const auto& state = entityComposer_->getCurrentStateData();
    // Without a state there is no name or layer to use; standIn_ stays null, so the next update
    // tries again.
    if (state == nullptr) return;
    auto button = ui::StandInButton::make(state->animation().value_or(""), STAND_IN_SIZE, STAND_IN_SIZE,
                                          ui::StandInButton::Origin::Centre);
    button->setX(entityComposer_->x());
    button->setY(entityComposer_->y());
    // Kept for removeStandIn, because the entity may be in a state with another layer by then.
    standInLayer_ = state->layerId();
    com::kovra::view::ViewController::getInstance()->addView(button, standInLayer_, false);
    standIn_ = button;
    playBtn_ = standIn_;
}

void ButtonPlayAction::removeStandIn() {
    if (standIn_ == nullptr) return;
    com::kovra::view::ViewController::getInstance()->removeView(standIn_.get(), standInLayer_);
    standIn_.reset();
}

void ButtonPlayAction::dispose() {
    if (subscribed_) {
        MouseInput::getInstance().unsubscribeUIDown(this, &ButtonPlayAction::onDown);
        MouseInput::getInstance().unsubscribeUIUp(this, &ButtonPlayAction::onUp);
        subscribed_ = false;
    }
    // A button left grown by a press that never ended is put back.
    if (isScaled_) setButtonScale(1);
    isScaled_ = false;
    isDown_ = false;
    removeStandIn();
    BasicFunctionality::dispose();
}

bool ButtonPlayAction::hasTouched(const Touch& touch) const {
    const auto button = playBtn_.lock();
    if (button == nullptr) return false;
    return button->hitTestPoint(touch.onStage.x, touch.onStage.y, false);
}

bool ButtonPlayAction::onDown(const Touch& touch) {
    // The view is taken at the first touch: before it the state's animation may not stand.
    if (playBtn_.expired() && entityComposer_ != nullptr) playBtn_ = entityComposer_->viewEntity().viewObject();
    // While one finger holds the button a second one is ignored, so touchID_ keeps the finger that
    // began the press.
    if (isDown_ || !hasTouched(touch)) return false;
    isDown_ = true;
    touchID_ = touch.id;
    if (!isScaled_) {
        setButtonScale(scale_);
        isScaled_ = true;
    }
    return false;
}

bool ButtonPlayAction::onUp(const Touch& touch) {
    if (!isDown_ || touch.id != touchID_) return false;
    isDown_ = false;
    setButtonScale(1);
    isScaled_ = false;
    if (!hasTouched(touch) || completed_ || entityComposer_ == nullptr) return false;
    // Completing twice would end the level a second time over a scene already leaving.
    completed_ = true;
    // The last thing done: completing the level may end the scene and this behaviour.
    entityComposer_->hasEvent->dispatch(entityComposer_->getId(), EntityComposer::LEVEL_EVENT,
                                        EntityComposer::LEVEL_COMPLETED_EVENT);
    return false;
}

void ButtonPlayAction::setButtonScale(double scale) const {
    const auto button = playBtn_.lock();
    // The view object may have gone with its state, and then nothing is left to scale.
    if (button == nullptr) return;
    button->setScaleY(scale);
    button->setScaleX(scale);
}

}  // namespace orvanta::levels::specialFunctionalities
