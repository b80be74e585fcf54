/*
 * Drives one of three reused views through the common IView interface and puts it on a layer of
 * the root view. updateView compares the state's animation name with the one shown: a new name
 * goes through clearView and refreshView, the same name keeps playing and at most changes layer.
 * When an animation cannot be found, refreshView starts a counter instead, which update advances
 * and isLastFrame reads, so that the state still ends. The camera must be released through
 * clearCameraReference before clearView, because without a view that call returns early.
 */
#include "orvanta/levels/entities/components/EntityViewComponent.h"

#include <string>
#include <utility>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/CompostView.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntitySprite.h"
#include "orvanta/levels/entities/components/LostAnimationLength.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"

namespace orvanta::levels::entities::components {

using com::kovra::view::ViewController;
using platform::display::DisplayObject;

// The three views live as long as this component, which is why view_ can be a plain pointer to one
// of them.
EntityViewComponent::EntityViewComponent(EntityComposer& entityComposer)
    : entityComposer_(entityComposer),
      animatedBitmap_(std::make_shared<com::kovra::bitmap::AnimatedBitmap>()),
      entitySprite_(std::make_shared<EntitySprite>()),
      compostView_(std::make_shared<com::kovra::bitmap::CompostView>()) {}

EntityViewComponent::~EntityViewComponent() = default;

std::string EntityViewComponent::stateAnimation() const {
    const auto& state = entityComposer_.getCurrentStateData();
    if (!state || !state->animation()) return {};
    return *state->animation();
}

int EntityViewComponent::stateLayer() const {
    const auto& state = entityComposer_.getCurrentStateData();
    return state ? state->layerId() : 0;
}

std::shared_ptr<com::kovra::view::CameraController> EntityViewComponent::camera() const {
    return ViewController::getInstance()->cameraController();
}

void EntityViewComponent::positionUpdate() {
    if (view_ == nullptr) return;
    view_->setX(entityComposer_.x());
    view_->setY(entityComposer_.y());
    // An angle of -1 is shown as 0; any other value is passed on as it is, so 90 rotates the view
    // by 90.
    view_->setRotation(entityComposer_.angle == -1 ? 0 : entityComposer_.angle);
}

void EntityViewComponent::updateView() {
    const std::string animation = stateAnimation();
    // A lost animation's stand-in is the state's own: the next state starts afresh.
    if (animation != animation_ || standIn_.frames > 0) {
        clearView();
        refreshView();
        return;
    }
    // The same animation plays on from where it is.
    if (view_ == nullptr) return;
    hideGlow();
    const int layer = stateLayer();
    if (layer != layerId_) {
        // layerId_ has to name the layer the view was last added to, because clearView passes it
        // on when removing the view.
        layerId_ = layer;
        ViewController::getInstance()->addView(viewObject_, layerId_, false);
    }
}

// Both results refer to the same object: the IView pointer drives the animation, the returned
// pointer goes to the root view for display.
std::shared_ptr<DisplayObject> EntityViewComponent::viewObjectOfKind(int kind, IView*& view) const {
    switch (kind) {
        case COMPOST: view = compostView_.get(); return compostView_;
        case BITMAP: view = animatedBitmap_.get(); return animatedBitmap_;
        case VECTOR: view = entitySprite_.get(); return entitySprite_;
        default: view = nullptr; return nullptr;
    }
}

bool EntityViewComponent::hasShownAnimation(int kind, const std::string& animation) const {
    switch (kind) {
        case COMPOST:
            return data::entity::compostView::CompostViewsData::getInstance().getAnimation(animation) != nullptr;
        case BITMAP: return com::kovra::bitmap::BitmapLibrary::getInstance().hasAnimatedBitmap(animation);
        // The sprite knows only after setAnimation whether its clip was found, so this check has
        // to come after that call. The other two kinds are looked up by name.
        default: return entitySprite_->hasView();
    }
}

void EntityViewComponent::refreshView() {
    hasView_ = false;
    standIn_ = {};
    const std::string animation = stateAnimation();
    if (animation.empty()) return;

    // The state cannot be null here, since without a state the name would have been empty and the
    // method would have returned.
    const int kind = entityComposer_.getCurrentStateData()->animationType;
    IView* view = nullptr;
    auto object = viewObjectOfKind(kind, view);
    if (view == nullptr) {
        com::kovra::errors::throwError("unknown animation type " + std::to_string(kind) + " for " + animation);
        return;
    }
    view->setAnimation(animation);
    // The library has reported the missing name. Nothing is shown, but the state still
    // takes its time before it leads on: a scene paced by its entities' moves (a snake
    // that rises and sinks) would otherwise lose its pace.
    if (!hasShownAnimation(kind, animation) || view->totalFrames() < 1) {
        // view_ has not been set yet, so clearView would not reach this view later; it is disposed
        // here.
        view->dispose();
        const auto& record = entityComposer_.entityData();
        standIn_ = {
            .frames = record != nullptr ? LostAnimationLength::frames(*record) : 0, .played = 0, .running = true};
        hasOneFrame = false;
        return;
    }

    hasView_ = true;
    animation_ = animation;
    view_ = view;
    viewObject_ = std::move(object);
    hasOneFrame = view_->totalFrames() == 1;
    layerId_ = stateLayer();
    // Position and angle are set before the view is added, so it does not first appear where its
    // last use left it. The camera call also needs view_ in place.
    positionUpdate();
    setAsCameraReference();
    ViewController::getInstance()->addView(viewObject_, layerId_, false);
}

void EntityViewComponent::clearView() {
    if (view_ != nullptr) {
        // Removal needs viewObject_ and layerId_ as they were when the view was added, so both
        // stay untouched until it is off the display.
        view_->stop();
        ViewController::getInstance()->removeView(viewObject_.get(), layerId_);
        // The view objects are reused, so the rotation of this entity is taken off before the next
        // animation.
        if (entityComposer_.angle != -1) view_->setRotation(0);
        view_->dispose();
        view_ = nullptr;
        viewObject_.reset();
    }
    hasView_ = false;
    animation_.clear();
    standIn_ = {};
}

void EntityViewComponent::dispose() { clearView(); }

void EntityViewComponent::update() {
    if (view_ != nullptr) view_->update();
    // With 3 frames, three updates bring played to 3, where it stays and isLastFrame turns true.
    // While stopped or paused the count stands still.
    if (standIn_.running && standIn_.played < standIn_.frames) ++standIn_.played;
}

void EntityViewComponent::showGlow() {
    if (view_ != nullptr && view_->hasGlow()) view_->showGlow();
}

void EntityViewComponent::hideGlow() {
    if (view_ != nullptr && view_->hasGlow()) view_->hideGlow();
}

bool EntityViewComponent::isLastFrame() const {
    // With nothing lost both counts are 0, so an entity that shows nothing is at its end at once.
    if (view_ == nullptr) return standIn_.played >= standIn_.frames;
    return view_->isLastFrame();
}

void EntityViewComponent::stop() {
    standIn_.running = false;
    if (view_ != nullptr) view_->stop();
}

void EntityViewComponent::holdFirstFrame() {
    standIn_.played = 0;
    standIn_.running = false;
    if (view_ != nullptr) view_->gotoAndStop(1);
}

void EntityViewComponent::play() {
    standIn_.running = true;
    if (view_ == nullptr) return;
    if (hasOneFrame) {
        view_->gotoAndStop(1);
    } else {
        view_->play();
    }
}

void EntityViewComponent::pause() {
    standIn_.running = false;
    if (view_ != nullptr) view_->pause();
}

void EntityViewComponent::setAsCameraReference() {
    if (view_ == nullptr || !view_->hasCamera()) return;
    // The camera is made when the root view reaches the stage; before that nothing follows.
    const auto controller = camera();
    // Gives null instead of throwing when no shared_ptr owns this component; the camera then keeps
    // its present reference.
    const auto self = weak_from_this().lock();
    if (controller && self) controller->changeCameraReference(self);
}

void EntityViewComponent::clearCameraReference() {
    if (view_ == nullptr || !view_->hasCamera()) return;
    const auto controller = camera();
    if (!controller) return;
    const auto followed = controller->reference();
    // Only the entity being followed may give the camera up; otherwise it would be taken from
    // whichever entity has it now. The cast makes both sides ICamera addresses.
    if (followed.get() != static_cast<const com::kovra::core::ICamera*>(this)) return;
    // Without a hero the camera follows nothing rather than an entity that moved on.
    controller->changeCameraReference(persistent::hero::IHero::getInstance());
}

bool EntityViewComponent::hasReference() const { return view_ != nullptr && view_->hasCamera(); }

int EntityViewComponent::cameraX() const { return view_ != nullptr ? view_->cameraX() : 0; }

int EntityViewComponent::cameraY() const { return view_ != nullptr ? view_->cameraY() : 0; }

}  // namespace orvanta::levels::entities::components
