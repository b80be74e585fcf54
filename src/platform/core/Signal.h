#pragma once

#include <functional>
#include <memory>

#include "platform/core/Connection.h"
#include "platform/core/ListenerList.h"

namespace platform::core {

// A typed list of callbacks. Listeners are known by their key: adding a key that is
// already registered does nothing, and remove finds it again. A listener added during a
// dispatch is first called by the next one; one removed during a dispatch is not called
// after its removal. A signal destroyed by one of its listeners finishes that dispatch.
template <class... Args>
class Signal {
public:
    using Function = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A member function of an object, for as long as the object keeps the connection (see
    // Connections). Its identity is the pair: adding the pair again changes nothing, and
    // the pair can be removed by hand too.
    template <class T>
    Connection add(T* object, void (T::*method)(Args...)) {
        return connect(addEntry(ListenerKey::of(object, method), bind(object, method), false));
    }
    template <class T>
    Connection addOnce(T* object, void (T::*method)(Args...)) {
        return connect(addEntry(ListenerKey::of(object, method), bind(object, method), true));
    }
    template <class T>
    bool remove(T* object, void (T::*method)(Args...)) {
        return listeners_->remove(ListenerKey::of(object, method));
    }

    // Any callable: the returned key removes it.
    ListenerKey add(Function function) { return addEntry(ListenerKey::make(), std::move(function), false); }
    ListenerKey addOnce(Function function) { return addEntry(ListenerKey::make(), std::move(function), true); }
    ListenerKey add(const ListenerKey& key, Function function) { return addEntry(key, std::move(function), false); }
    ListenerKey addOnce(const ListenerKey& key, Function function) { return addEntry(key, std::move(function), true); }

    bool remove(const ListenerKey& key) { return listeners_->remove(key); }
    void removeAll() { listeners_->removeAll(); }
    bool has(const ListenerKey& key) const { return listeners_->contains(key); }
    std::size_t numListeners() const { return listeners_->size(); }

    void dispatch(Args... args) {
        const std::shared_ptr<ListenerList<Args...>> listeners = listeners_;
        listeners->dispatch(args...);
    }

protected:
    ListenerKey addEntry(const ListenerKey& key, Function function, bool once) {
        listeners_->add(key, std::move(function), once);
        return key;
    }

    // Ends by removing the key, unless the signal is gone by then.
    Connection connect(const ListenerKey& key) {
        return Connection([listeners = std::weak_ptr<ListenerList<Args...>>(listeners_), key] {
            if (const auto still = listeners.lock()) still->remove(key);
        });
    }

private:
    template <class T>
    static Function bind(T* object, void (T::*method)(Args...)) {
        return [object, method](Args... args) { (object->*method)(args...); };
    }

    std::shared_ptr<ListenerList<Args...>> listeners_ = std::make_shared<ListenerList<Args...>>();
};

// A signal whose every listener is called once and then removed.
template <class... Args>
class OnceSignal : private Signal<Args...> {
    using Base = Signal<Args...>;

public:
    using Function = typename Base::Function;

    template <class T>
    Connection add(T* object, void (T::*method)(Args...)) {
        return Base::addOnce(object, method);
    }
    template <class T>
    Connection addOnce(T* object, void (T::*method)(Args...)) {
        return Base::addOnce(object, method);
    }
    ListenerKey add(Function function) { return Base::addOnce(std::move(function)); }
    ListenerKey addOnce(Function function) { return Base::addOnce(std::move(function)); }
    ListenerKey add(const ListenerKey& key, Function function) { return Base::addOnce(key, std::move(function)); }
    ListenerKey addOnce(const ListenerKey& key, Function function) { return Base::addOnce(key, std::move(function)); }

    using Base::dispatch;
    using Base::has;
    using Base::numListeners;
    using Base::remove;
    using Base::removeAll;
};

}  // namespace platform::core
