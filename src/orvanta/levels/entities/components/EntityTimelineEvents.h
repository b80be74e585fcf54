#pragma once

namespace orvanta::levels::entities::components {

class EntityComposer;

// Ties the current state's data to the frames of its animation: a frame's sound event,
// its dispatch event (to the camera, the game service or as an entity event) and, at
// the last frame, the completion actions.
class EntityTimelineEvents {
public:
    explicit EntityTimelineEvents(EntityComposer& entityComposer);
    virtual ~EntityTimelineEvents() = default;
    EntityTimelineEvents(const EntityTimelineEvents&) = delete;
    EntityTimelineEvents& operator=(const EntityTimelineEvents&) = delete;

    // Disarms the timeline.
    virtual void dispose();
    // Arms the timeline for the current state and processes frame 1.
    virtual void init();
    // Processes the frame the view is at, unless a state change runs.
    virtual void update();
    bool isArmed() const { return hasUpdate_; }

protected:
    virtual void updateEventFlags();
    virtual void updateFrame(int frame);
    virtual void checkEventsToDispatch(int frame);
    virtual void checkCompleteAction();
    virtual void checkSoundEvent(int frame);

private:
    EntityComposer& entityComposer_;
    bool hasUpdate_ = false;
    bool hasEventsToDispatch_ = false;
    bool hasSoundsToDispatch_ = false;
    bool hasOnCompleteState_ = false;
};

}  // namespace orvanta::levels::entities::components
