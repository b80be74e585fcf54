#pragma once

#include <memory>
#include <vector>

#include "com/kovra/core/IUpdatable.h"
#include "platform/core/Connections.h"
#include "platform/core/Singleton.h"

namespace platform::core {
class Event;
class EventDispatcher;
}  // namespace platform::core

namespace com::kovra::core {

// The one frame loop: on every "enterFrame" of the stage it steps its registered objects
// in registration order.
//
// The loop keeps its objects alive only while they are registered (shared_ptr is how a
// reference is held here); it never disposes anything, and an object leaves it only
// through removeObject.
//
// Objects may add and remove entries from inside their own coreUpdate(). The pass reads
// the length once and indexes the live list, so an appended object is reached in the
// same frame only when removals earlier in the pass made room for it, and the entry
// right behind a removed one is not stepped in that frame. Game states rely on both.
class CoreLoop {
    using SingletonEnforcer = platform::core::Singleton<CoreLoop>::Token;

public:
    static CoreLoop& getInstance();

    // Without the token this reports the misuse and still builds a working loop of its
    // own, unrelated to getInstance()'s.
    explicit CoreLoop(const SingletonEnforcer* singletonEnforcer);
    CoreLoop(const CoreLoop&) = delete;
    CoreLoop& operator=(const CoreLoop&) = delete;

    // Listens to the stage's "enterFrame" for as long as the loop is there. A second call
    // reports the misuse; the stage ignores the repeated registration, so frames are still
    // stepped once.
    void startUpdate(platform::core::EventDispatcher& stage);
    // Appends; an object added twice is stepped twice per frame. A null object is
    // ignored: there is nothing to step.
    void addObject(std::shared_ptr<IUpdatable> object);
    // Removes the first entry that is this very object; an unknown object is ignored.
    void removeObject(const IUpdatable* object);

    bool updateStarted() const { return updateStarted_; }

private:
    void onEnterFrame(platform::core::Event& evt);

    bool updateStarted_ = false;
    std::vector<std::shared_ptr<IUpdatable>> updatableObjects_;
    // Last: the stage stops calling the loop before anything else of it goes.
    platform::core::Connections connections_;
};

}  // namespace com::kovra::core
