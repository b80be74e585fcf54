#include "com/kovra/ui/Button.h"

#include <utility>

#include "com/kovra/input/MouseInput.h"
#include "platform/display/DisplayObject.h"

namespace com::kovra::ui {

using input::MouseInput;

Button::Button(Construction, std::shared_ptr<platform::display::DisplayObject> view, bool checkPixels, bool blockEvents,
               bool isActive)
    : hasMouseUp(std::make_shared<platform::core::Signal<Button&>>()),
      hasMouseDown(std::make_shared<platform::core::Signal<Button&>>()),
      view_(std::move(view)),
      checkPixels_(checkPixels),
      blockEvents_(blockEvents),
      startsActive_(isActive) {}

Button::~Button() {
    // The router holds plain pointers to this button's handlers: a button dropped without
    // dispose() must not leave them behind.
    MouseInput& router = MouseInput::getInstance();
    router.unsubscribeUIDown(this, &Button::onDown);
    router.unsubscribeUIUp(this, &Button::onUp);
}

void Button::setActive(bool value) {
    MouseInput& router = MouseInput::getInstance();
    if (value) {
        // The router keeps one entry per handler: an active button keeps its place.
        router.subscribeUIDown(this, &Button::onDown);
        router.subscribeUIUp(this, &Button::onUp);
    } else {
        router.unsubscribeUIDown(this, &Button::onDown);
        router.unsubscribeUIUp(this, &Button::onUp);
        isDown_ = false;
    }
}

void Button::setVisible(bool value) {
    if (value == visible()) return;
    ViewGameComponent::setVisible(value);
    if (view_ != nullptr) view_->setVisible(value);
    setActive(value);
}

bool Button::hasTouched(const input::Touch& touch) const {
    if (view_ == nullptr) return false;
    return view_->hitTestPoint(touch.onStage.x, touch.onStage.y, checkPixels_);
}

bool Button::onDown(const input::Touch& touch) {
    if (isDown_) return false;
    if (!hasTouched(touch)) return false;
    isDown_ = true;
    touchID_ = touch.id;
    const bool result = blockEvents_;
    dispatchKeepingAlive(hasMouseDown);
    return result;
}

bool Button::onUp(const input::Touch& touch) {
    if (!isDown_ || touch.id != touchID_) return false;
    isDown_ = false;
    if (!hasTouched(touch)) return false;
    const bool result = blockEvents_;
    dispatchKeepingAlive(hasMouseUp);
    return result;
}

// A listener may dispose this button, or drop the last reference to it, while the
// signal is still walking its listeners.
void Button::dispatchKeepingAlive(std::shared_ptr<platform::core::Signal<Button&>> signal) {
    if (signal == nullptr) return;
    const std::shared_ptr<core::GameComponent> self = weak_from_this().lock();
    signal->dispatch(*this);
}

void Button::dispose() {
    MouseInput& router = MouseInput::getInstance();
    router.unsubscribeUIDown(this, &Button::onDown);
    router.unsubscribeUIUp(this, &Button::onUp);
    if (hasMouseDown) hasMouseDown->removeAll();
    if (hasMouseUp) hasMouseUp->removeAll();
    hasMouseDown.reset();
    hasMouseUp.reset();
    view_.reset();
    ViewGameComponent::dispose();
}

}  // namespace com::kovra::ui
