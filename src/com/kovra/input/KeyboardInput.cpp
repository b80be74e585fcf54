/*
 * Turns the stage's key events into a table of key states and into calls to subscribers. A key
 * down only updates the table; a key up updates it and then runs the callbacks listed under that
 * key, followed by those listed under ALL_KEYS. Nothing arrives until setStage has attached the
 * two listeners, while subscriptions can be made before or after that.
 */
#include "com/kovra/input/KeyboardInput.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "com/kovra/input/KeyboardEvent.h"
#include "platform/core/Singleton.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace com::kovra::input {

using platform::core::ListenerKey;

KeyboardInput& KeyboardInput::getInstance() { return *platform::core::Singleton<KeyboardInput>::instance(); }

KeyboardInput::KeyboardInput(const SingletonEnforcer* singletonEnforcer) {
    // The trace's first line names the error as a run-time trace would, so that the
    // funnel's report carries the message.
    if (singletonEnforcer == nullptr) {
        throw platform::core::RuntimeError("Error", "this is a Singleton", "Error: this is a Singleton");
    }
}

KeyboardInput::~KeyboardInput() { leaveStage(); }

void KeyboardInput::setStage(platform::display::Stage& stage) {
    leaveStage();
    // Held weakly, so the router does not keep the stage alive; leaveStage skips the removal when
    // the stage has already gone.
    mainStage_ = stage.weak_from_this();
    stage.addEventListener(KeyboardEvent::KEY_DOWN, this, &KeyboardInput::onKeyDown);
    stage.addEventListener(KeyboardEvent::KEY_UP, this, &KeyboardInput::onKeyUp);
}

void KeyboardInput::leaveStage() {
    if (const auto stage = mainStage_.lock()) {
        stage->removeEventListener(KeyboardEvent::KEY_DOWN, this, &KeyboardInput::onKeyDown);
        stage->removeEventListener(KeyboardEvent::KEY_UP, this, &KeyboardInput::onKeyUp);
    }
    mainStage_.reset();
}

void KeyboardInput::onKeyUp(KeyboardEvent& evt) {
    const std::uint32_t keyCode = evt.keyCode();
    // Cleared before the callbacks run, so isKeyPressed already answers false for this key inside
    // them. Releasing key 65 runs list 65, then list 0, both with 65.
    keyCodeStatus_[keyCode] = false;
    sendCallBacks(keyCode, keyCode);
    // Key 0 is ALL_KEYS itself, whose list is therefore walked twice.
    sendCallBacks(ALL_KEYS, keyCode);
}

void KeyboardInput::onKeyDown(KeyboardEvent& evt) { keyCodeStatus_[evt.keyCode()] = true; }

void KeyboardInput::sendCallBacks(std::uint32_t listKey, std::uint32_t keyCode) {
    const auto found = subscribers_.find(listKey);
    if (found == subscribers_.end()) return;
    // std::map nodes stay put while other keys are added, so the reference holds.
    const Subscribers& list = found->second;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // This copy keeps the entry alive if its own callback unsubscribes it.
        const std::shared_ptr<Subscriber> entry = list[i];
        if (entry != nullptr && entry->callBack) entry->callBack(keyCode);
    }
}

void KeyboardInput::subscribeTo(std::uint32_t keyCode, const ListenerKey& key, CallBack callBack) {
    subscribers_[keyCode].push_back(std::make_shared<Subscriber>(Subscriber{key, std::move(callBack)}));
}

void KeyboardInput::unSubscribeTo(std::uint32_t keyCode, const ListenerKey& key) {
    const auto found = subscribers_.find(keyCode);
    if (found == subscribers_.end()) return;
    // An emptied list stays in the map, so the reference held by a running sendCallBacks remains
    // valid.
    std::erase_if(found->second,
                  [&key](const std::shared_ptr<Subscriber>& entry) { return entry != nullptr && entry->key == key; });
}

bool KeyboardInput::isKeyPressed(std::uint32_t keyCode) const {
    // A key with no event so far has no entry and counts as up.
    const auto found = keyCodeStatus_.find(keyCode);
    return found != keyCodeStatus_.end() && found->second;
}

}  // namespace com::kovra::input
