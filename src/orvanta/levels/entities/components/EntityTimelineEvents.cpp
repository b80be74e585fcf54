/*
 * Fires what a state's data attaches to frame numbers. init reads the current state into flags and
 * handles frame 1 directly; after that each update takes the frame from the view and runs sound,
 * event and completion checks in that order. hasUpdate_ arms the whole timeline and is cleared by
 * dispose, by a level event, by a completion that changes state, or when there are no further
 * frames to wait for. The sound and event tables are looked up again in the entity's current state
 * on each check, so nothing of an earlier state is kept here but the flags.
 */
#include "orvanta/levels/entities/components/EntityTimelineEvents.h"

#include <string>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/levels/TimelineNames.h"
#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityUtils.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/ISoundEventPlayer.h"

namespace orvanta::levels::entities::components {

EntityTimelineEvents::EntityTimelineEvents(EntityComposer& entityComposer) : entityComposer_(entityComposer) {}

void EntityTimelineEvents::dispose() { hasUpdate_ = false; }

void EntityTimelineEvents::updateEventFlags() {
    const auto& state = entityComposer_.getCurrentStateData();
    hasEventsToDispatch_ = state != nullptr && state->hasEventsToDispatch;
    hasSoundsToDispatch_ = state != nullptr && state->hasSoundsToDispatch;
    hasOnCompleteState_ = state != nullptr && state->hasOnCompleteActions;
    // One kind of work is enough to arm the timeline; a state with none makes update return at
    // once.
    hasUpdate_ = hasEventsToDispatch_ || hasSoundsToDispatch_ || hasOnCompleteState_;
}

void EntityTimelineEvents::init() {
    updateEventFlags();
    if (!hasUpdate_) return;
    updateFrame(1);
    // Without frames to move through, frame 1 was all there is.
    const EntityViewComponent& view = entityComposer_.viewEntity();
    if ((!view.hasView() && view.isLastFrame()) || view.hasOneFrame) hasUpdate_ = false;
}

void EntityTimelineEvents::update() {
    // During a state change the view's frame and the current state's tables may not belong
    // together, so nothing is looked up.
    if (!hasUpdate_ || entityComposer_.isChangingState()) return;
    const EntityViewComponent& view = entityComposer_.viewEntity();
    // A lost animation's frames fire nothing (its loss is told as what that costs); only
    // its end leads on.
    if (!view.hasView() || view.view() == nullptr) {
        checkCompleteAction();
        return;
    }
    updateFrame(view.view()->currentFrame());
}

void EntityTimelineEvents::updateFrame(int frame) {
    // Completion comes last because it may change the state: the sound and event of the last frame
    // have to go out while their own state is still current.
    checkSoundEvent(frame);
    checkEventsToDispatch(frame);
    checkCompleteAction();
}

void EntityTimelineEvents::checkSoundEvent(int frame) {
    if (!hasSoundsToDispatch_) return;
    const auto& state = entityComposer_.getCurrentStateData();
    if (state == nullptr) return;
    const auto found = state->sounds().find(frame);
    if (found == state->sounds().end() || found->second == nullptr) return;
    const data::sound::SoundEventData& event = *found->second;
    // A sound tied to an item is silent until that item is picked.
    if (event.hasItem && !status::LevelStatus::getInstance().inventory->isPicked(event.item().value_or(""))) return;
    // The text "null" counts as a missing id, just like an empty one.
    if (event.id.empty() || event.id == "null") {
        com::kovra::errors::throwError("missing sound " + std::to_string(frame) + "entity " + entityComposer_.name() +
                                       " state " + entityComposer_.getCurrentState());
        return;
    }
    if (const auto player = sound::ISoundEventPlayer::getInstance()) player->soundEvent(event, entityComposer_.getId());
}

void EntityTimelineEvents::checkEventsToDispatch(int frame) {
    if (!hasEventsToDispatch_) return;
    const auto& state = entityComposer_.getCurrentStateData();
    if (state == nullptr) return;
    const auto found = state->eventsToDispatch().find(frame);
    if (found == state->eventsToDispatch().end() || found->second == nullptr) return;
    // Copied: the dispatch below may move the entity to another state.
    const std::string type = found->second->type.value_or("null");
    const std::string event = found->second->event.value_or("null");
    if (type == EntityComposer::CAMERA_EFFECT_EVENT) {
        const auto& camera = com::kovra::view::ViewController::getInstance()->cameraController();
        // A name that TimelineNames does not accept is dropped silently, as is an effect that
        // comes before there is a camera. Either way the event ends here and does not reach
        // hasEvent.
        if (camera != nullptr && TimelineNames::cameraEffect(event)) camera->cameraEffect(event);
        return;
    }
    if (type == EntityComposer::ACHIEVEMENTS_EVENT) {
        if (TimelineNames::achievement(event)) {
            com::kovra::gameCenter::GameCenterController::getInstance().storeAchievement(event);
        }
        return;
    }
    // Disarmed first: a level completion or scene change is sent once.
    if (type == EntityComposer::LEVEL_EVENT) hasUpdate_ = false;
    entityComposer_.hasEvent->dispatch(entityComposer_.getId(), type, event);
}

void EntityTimelineEvents::checkCompleteAction() {
    if (!hasOnCompleteState_ || entityComposer_.isChangingState()) return;
    if (!entityComposer_.viewEntity().isLastFrame()) return;
    // Asked only at the last frame, since the answer can use up an inventory item.
    const auto next = EntityUtils::onCompleteAction(entityComposer_);
    // An action that names the current state is no change, so the timeline stays armed.
    if (!next || next->empty() || *next == entityComposer_.getCurrentState()) return;
    // Cleared before the change, not after it, or it would undo any arming that the change itself
    // brings about.
    hasUpdate_ = false;
    entityComposer_.changeStateOnCompletion(*next);
}

}  // namespace orvanta::levels::entities::components
