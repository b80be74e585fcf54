#include "orvanta/levels/entities/components/EntityTimelineEvents.h"

namespace orvanta::levels::entities::components {

EntityTimelineEvents::EntityTimelineEvents(EntityComposer& entityComposer) : entityComposer_(entityComposer) {}
void EntityTimelineEvents::dispose() { hasUpdate_ = false; }
void EntityTimelineEvents::init() {}
void EntityTimelineEvents::update() {}
void EntityTimelineEvents::updateEventFlags() {}
void EntityTimelineEvents::updateFrame(int /*frame*/) {}
void EntityTimelineEvents::checkEventsToDispatch(int /*frame*/) {}
void EntityTimelineEvents::checkCompleteAction() {}
void EntityTimelineEvents::checkSoundEvent(int /*frame*/) {}

}  // namespace orvanta::levels::entities::components
