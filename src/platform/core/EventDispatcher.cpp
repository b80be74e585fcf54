/*
 * Finds a type's listeners by a linear search over the types seen so far and leaves their order,
 * duplicates and removal during a dispatch to ListenerList. Registering creates a type's list on
 * demand, while removing, asking and dispatching only look it up. An emptied list stays in place
 * for later registrations.
 */
#include "platform/core/EventDispatcher.h"

namespace platform::core {

ListenerList<Event&>* EventDispatcher::find(const std::string& type) const {
    for (const auto& entry : types_) {
        if (entry.type == type) return entry.listeners.get();
    }
    return nullptr;
}

const std::shared_ptr<ListenerList<Event&>>& EventDispatcher::listenersOf(const std::string& type) {
    for (const auto& entry : types_) {
        if (entry.type == type) return entry.listeners;
    }
    // Growing the vector moves the entries but not the lists they point to; a reference returned
    // earlier by this method does not survive it.
    types_.push_back({type, std::make_shared<ListenerList<Event&>>()});
    return types_.back().listeners;
}

void EventDispatcher::addEventListener(const std::string& type, const ListenerKey& key, Listener listener) {
    listenersOf(type)->add(key, std::move(listener), false);
}

ListenerKey EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    // The key is new each time, so adding the same callable twice registers it twice; the caller
    // needs the returned key to remove it.
    const ListenerKey key = ListenerKey::make();
    addEventListener(type, key, std::move(listener));
    return key;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    if (ListenerList<Event&>* list = find(type)) list->remove(key);
}

void EventDispatcher::removeAllEventListeners() {
    // Lists are emptied, not destroyed: one of them may be in the middle of a dispatch.
    for (auto& entry : types_) entry.listeners->removeAll();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    const ListenerList<Event&>* list = find(type);
    return list != nullptr && !list->empty();
}

void EventDispatcher::dispatchEvent(Event& event) {
    // An event dispatched again elsewhere keeps its first target; only the current target changes.
    if (event.target() == nullptr) event.setTarget(this);
    notifyListeners(event);
}

void EventDispatcher::notifyListeners(Event& event) {
    ListenerList<Event&>* list = find(event.type());
    if (list == nullptr || list->empty()) return;
    event.setCurrentTarget(this);
    list->dispatch(event);
}

}  // namespace platform::core
