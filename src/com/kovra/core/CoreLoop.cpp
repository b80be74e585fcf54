#include "com/kovra/core/CoreLoop.h"

#include <cstddef>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Singleton.h"

namespace com::kovra::core {

using errors::throwError;

CoreLoop& CoreLoop::getInstance() { return *platform::core::Singleton<CoreLoop>::instance(); }

CoreLoop::CoreLoop(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a Singleton");
}

void CoreLoop::startUpdate(platform::core::EventDispatcher& stage) {
    if (updateStarted_) throwError("the main loop has already been started, and it can't be started twice");
    updateStarted_ = true;
    // Keyed by (this, method): registering again is recognised and ignored.
    connections_ += stage.connectEventListener(platform::core::Event::ENTER_FRAME, this, &CoreLoop::onEnterFrame);
}

void CoreLoop::addObject(std::shared_ptr<IUpdatable> object) {
    if (object == nullptr) return;
    updatableObjects_.push_back(std::move(object));
}

void CoreLoop::removeObject(const IUpdatable* object) {
    for (auto it = updatableObjects_.begin(); it != updatableObjects_.end(); ++it) {
        if (it->get() == object) {
            updatableObjects_.erase(it);
            return;
        }
    }
}

void CoreLoop::onEnterFrame(platform::core::Event& /*evt*/) {
    const std::size_t count = updatableObjects_.size();
    for (std::size_t i = 0; i < count && i < updatableObjects_.size(); ++i) {
        // An object that takes itself out of the loop from inside its update must survive
        // until that update returns.
        const std::shared_ptr<IUpdatable> object = updatableObjects_[i];
        object->coreUpdate();
    }
}

}  // namespace com::kovra::core
