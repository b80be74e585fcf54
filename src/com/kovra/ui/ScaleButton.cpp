/*
 * Adds the scale step to the target on a press and subtracts it on release, slide-off or disposal.
 * A press also hooks a move listener on the stage, which cancels the press once its finger leaves
 * the view. isScaled_ keeps the step from being applied or removed twice, and unScale drops the
 * listener along with the scale.
 */
#include "com/kovra/ui/ScaleButton.h"

#include <utility>

#include "com/kovra/view/ViewController.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace com::kovra::ui {

using platform::display::DisplayObject;
using platform::display::TouchEvent;

namespace {
constexpr const char* GRAPHIC = "graphic";
}

ScaleButton::ScaleButton(Construction construction, std::shared_ptr<DisplayObject> view, bool checkPixels,
                         bool blockEvents, double scale, bool isClickable)
    : Button(construction, std::move(view), checkPixels, blockEvents, isClickable), scale_(scale) {
    // Read back from the base, since the parameter has been moved from.
    const auto* container = Button::view() != nullptr ? Button::view()->asContainer() : nullptr;
    hasGraphic_ = container != nullptr && container->getChildByName(GRAPHIC) != nullptr;
}

// The listener is registered with a plain this, so it must not outlive the button.
ScaleButton::~ScaleButton() { stopListeningForMoves(); }

std::shared_ptr<DisplayObject> ScaleButton::target() const {
    const auto& view = Button::view();
    if (hasGraphic_ && view != nullptr && view->asContainer() != nullptr) {
        // Looked up on each call; a graphic that has gone falls back to the view.
        if (auto graphic = view->asContainer()->getChildByName(GRAPHIC)) return graphic;
    }
    return view;
}

bool ScaleButton::onDown(const input::Touch& touch) {
    const bool wasDown = isDown();
    const bool result = Button::onDown(touch);
    // A new press shows in isDown, not in the result, which only says whether the touch is taken.
    if (!wasDown && isDown()) {
        touchIdn_ = touch.id;
        if (platform::display::Stage* stage = view::ViewController::getInstance()->stage()) {
            // Must run before moveStage_ is overwritten, or an earlier stage would keep its
            // listener.
            stopListeningForMoves();
            moveStage_ = stage->weak_from_this();
            stage->addEventListener(TouchEvent::TOUCH_MOVE, this, &ScaleButton::onTouchMove);
        }
        if (!isScaled_) {
            if (const auto scaled = target()) {
                // With the default step, a scaleX of 1 becomes 1.2 on both axes.
                const double value = scaled->scaleX() + scale_;
                scaled->setScaleX(value);
                scaled->setScaleY(value);
            }
            isScaled_ = true;
        }
    }
    return result;
}

void ScaleButton::onTouchMove(TouchEvent& evt) {
    if (evt.touchPointID() != touchIdn_) return;
    const auto& view = Button::view();
    if (view == nullptr || !view->hitTestPoint(evt.stageX(), evt.stageY(), checkPixels())) {
        // No longer pressed, so this finger's later end gives no click.
        setDown(false);
        unScale();
    }
}

bool ScaleButton::onUp(const input::Touch& touch) {
    const bool result = Button::onUp(touch);
    unScale();
    return result;
}

void ScaleButton::unScale() {
    if (!isScaled_) return;
    if (const auto scaled = target()) {
        const double value = scaled->scaleX() - scale_;
        scaled->setScaleX(value);
        scaled->setScaleY(value);
    }
    stopListeningForMoves();
    isScaled_ = false;
}

void ScaleButton::stopListeningForMoves() {
    if (const auto stage = moveStage_.lock()) {
        stage->removeEventListener(TouchEvent::TOUCH_MOVE, this, &ScaleButton::onTouchMove);
    }
    moveStage_.reset();
}

void ScaleButton::dispose() {
    // Comes first because target() needs the view that the base drops.
    unScale();
    Button::dispose();
}

}  // namespace com::kovra::ui
