/*
 * Passes the stage's touch begins and ends to subscribers, with separate lists for each phase and
 * for UI and ordinary callbacks. Each event is first recorded as the last touch, then offered to
 * the UI list of its phase. The ordinary list of that phase is called only when no UI callback
 * claims the touch by returning true. Touches arrive only after setStage; subscriptions do not
 * depend on it.
 */
#include "com/kovra/input/MouseInput.h"

#include <cstddef>
#include <utility>

#include "platform/core/Singleton.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace com::kovra::input {

using platform::core::ListenerKey;
using platform::display::TouchEvent;

MouseInput& MouseInput::getInstance() { return *platform::core::Singleton<MouseInput>::instance(); }

MouseInput::MouseInput(const SingletonEnforcer* /*singletonEnforcer*/) {}

// A stage that outlives this object must not keep listeners that point to it.
MouseInput::~MouseInput() { leaveStage(); }

void MouseInput::setStage(platform::display::Stage& stage) {
    // The former stage is left first, so touches come from one stage at a time and setting the
    // same stage again does not rely on how it treats repeated listeners.
    leaveStage();
    mainStage_ = stage.weak_from_this();
    stage.addEventListener(TouchEvent::TOUCH_BEGIN, this, &MouseInput::onTouchDown);
    stage.addEventListener(TouchEvent::TOUCH_END, this, &MouseInput::onTouchUp);
}

void MouseInput::leaveStage() {
    if (const auto stage = mainStage_.lock()) {
        stage->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &MouseInput::onTouchDown);
        stage->removeEventListener(TouchEvent::TOUCH_END, this, &MouseInput::onTouchUp);
    }
    mainStage_.reset();
}

void MouseInput::onTouchDown(TouchEvent& event) {
    // Stored before any callback runs, so a callback that reads the last touch finds this one.
    const Touch touch = storeTouch(event, Touch::Phase::Begin);
    if (!sendUICallBacks(subscribersUIDown_, touch)) sendCallBacks(subscribersMouseDown_, touch);
}

Touch MouseInput::storeTouch(const TouchEvent& event, Touch::Phase phase) {
    lastTouchInGame_.x = event.localX();
    lastTouchInGame_.y = event.localY();
    lastTouchStage_.x = event.stageX();
    lastTouchStage_.y = event.stageY();
    lastTouchId = event.touchPointID();
    return Touch{phase, lastTouchId, lastTouchStage_, lastTouchInGame_};
}

void MouseInput::onTouchUp(TouchEvent& event) {
    const Touch touch = storeTouch(event, Touch::Phase::End);
    // A claim made at touch begin is not remembered: the end is offered to the UI list afresh, and
    // ordinary up subscribers may get it although they never saw the begin.
    if (!sendUICallBacks(subscribersUIUp_, touch)) sendCallBacks(subscribersMouseUp_, touch);
}

// Newest first. The count is read once; positions above the list's present end (after
// removals during the walk) are passed over.
bool MouseInput::sendUICallBacks(const Subscribers& subscribers, const Touch& touch) {
    const std::size_t count = subscribers.size();
    for (std::size_t i = count; i-- > 0;) {
        // With three entries, if the callback at index 2 removes two, index 1 is passed over and
        // index 0 still runs.
        if (i >= subscribers.size()) continue;
        // Shared ownership keeps the callback alive while it runs, even if it unsubscribes itself.
        const std::shared_ptr<Subscriber> entry = subscribers[i];
        if (entry == nullptr || !entry->uiCallBack) continue;
        if (entry->uiCallBack(touch)) return true;
    }
    return false;
}

// Oldest first, every one; the walk ends early when removals shortened the list.
void MouseInput::sendCallBacks(const Subscribers& subscribers, const Touch& touch) {
    const std::size_t count = subscribers.size();
    // With two entries at the start, a third appended by a callback sits at index 2 and waits for
    // the next touch.
    for (std::size_t i = 0; i < count && i < subscribers.size(); ++i) {
        const std::shared_ptr<Subscriber> entry = subscribers[i];
        if (entry == nullptr || !entry->callBack) continue;
        entry->callBack(touch);
    }
}

void MouseInput::clearAllSubscribers() {}
void MouseInput::clearAllUnusedSubscribers() {}

void MouseInput::subscribe(Subscribers& subscribers, const ListenerKey& key, CallBack callBack) {
    // A key already in this list keeps its first callback and its place, and the new callback is
    // dropped. To replace it or move it to the end, unsubscribe first. The check covers one list,
    // so the same key may stand in several.
    if (findSubscriber(subscribers, key) != -1) return;
    subscribers.push_back(std::make_shared<Subscriber>(Subscriber{key, std::move(callBack), nullptr}));
}

void MouseInput::subscribe(Subscribers& subscribers, const ListenerKey& key, UICallBack callBack) {
    if (findSubscriber(subscribers, key) != -1) return;
    subscribers.push_back(std::make_shared<Subscriber>(Subscriber{key, nullptr, std::move(callBack)}));
}

void MouseInput::clearSubscriber(Subscribers& subscribers, const ListenerKey& key) {
    const int index = findSubscriber(subscribers, key);
    // One erase is enough because subscribe refuses a second entry with the same key; the others
    // keep their order, which decides who is called first.
    if (index != -1) subscribers.erase(subscribers.begin() + index);
}

int MouseInput::findSubscriber(const Subscribers& subscribers, const ListenerKey& key) {
    for (std::size_t i = 0; i < subscribers.size(); ++i) {
        if (subscribers[i] != nullptr && subscribers[i]->key == key) return static_cast<int>(i);
    }
    return -1;
}

void MouseInput::subscribeDown(const ListenerKey& key, CallBack callBack) {
    subscribe(subscribersMouseDown_, key, std::move(callBack));
}
void MouseInput::subscribeUp(const ListenerKey& key, CallBack callBack) {
    subscribe(subscribersMouseUp_, key, std::move(callBack));
}
void MouseInput::subscribeUIDown(const ListenerKey& key, UICallBack callBack) {
    subscribe(subscribersUIDown_, key, std::move(callBack));
}
void MouseInput::subscribeUIUp(const ListenerKey& key, UICallBack callBack) {
    subscribe(subscribersUIUp_, key, std::move(callBack));
}

void MouseInput::unsubscribeDown(const ListenerKey& key) { clearSubscriber(subscribersMouseDown_, key); }
void MouseInput::unsubscribeUp(const ListenerKey& key) { clearSubscriber(subscribersMouseUp_, key); }
void MouseInput::unsubscribeUIUp(const ListenerKey& key) { clearSubscriber(subscribersUIUp_, key); }
void MouseInput::unsubscribeUIDown(const ListenerKey& key) { clearSubscriber(subscribersUIDown_, key); }

}  // namespace com::kovra::input
