#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/core/ListenerList.h"

namespace platform::core {

// Listeners by event type. A (type, listener) pair is registered once: adding it again
// does nothing. A dispatch reaches the listeners registered when it started, minus the
// ones removed since.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListener(const std::string& type, const ListenerKey& key, Listener listener);
    ListenerKey addEventListener(const std::string& type, Listener listener);
    // A member function taking the event kind it expects: the caller knows which kind
    // the type carries (a "touchBegin" is always a TouchEvent).
    template <class T, class E>
    void addEventListener(const std::string& type, T* object, void (T::*method)(E&)) {
        addEventListener(type, ListenerKey::of(object, method),
                         [object, method](Event& event) { (object->*method)(static_cast<E&>(event)); });
    }

    // The same registration, for as long as the object keeps the connection (see
    // Connections); ending it after this dispatcher is gone does nothing.
    template <class T, class E>
    Connection connectEventListener(const std::string& type, T* object, void (T::*method)(E&)) {
        addEventListener(type, object, method);
        return Connection([listeners = std::weak_ptr<ListenerList<Event&>>(listenersOf(type)),
                           key = ListenerKey::of(object, method)] {
            if (const auto still = listeners.lock()) still->remove(key);
        });
    }

    void removeEventListener(const std::string& type, const ListenerKey& key);
    template <class T, class E>
    void removeEventListener(const std::string& type, T* object, void (T::*method)(E&)) {
        removeEventListener(type, ListenerKey::of(object, method));
    }
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;

    // Calls this object's listeners of the event's type; the event's target is set to
    // this object unless a caller (a bubbling dispatch) set it already.
    virtual void dispatchEvent(Event& event);

protected:
    // Calls this object's listeners only, with the target left as it is.
    void notifyListeners(Event& event);

private:
    struct TypeListeners {
        std::string type;
        // Held by pointer so that a listener may add listeners of new types while the
        // list of its own type is being walked; shared with the connections to it.
        std::shared_ptr<ListenerList<Event&>> listeners;
    };
    ListenerList<Event&>* find(const std::string& type) const;
    // The type's list, made when there is none.
    const std::shared_ptr<ListenerList<Event&>>& listenersOf(const std::string& type);

    std::vector<TypeListeners> types_;
};

}  // namespace platform::core
