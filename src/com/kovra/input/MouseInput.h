#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "com/kovra/input/Touch.h"
#include "platform/core/ListenerKey.h"
#include "platform/core/Singleton.h"
#include "platform/display/Point.h"

namespace platform::display {
class DisplayObject;
class Stage;
class TouchEvent;
}  // namespace platform::display

namespace com::kovra::input {

// The one touch router of the game. It listens on the stage for the start and the end of
// every touch, keeps where the touch is and which finger it is, and offers it first to
// the interface subscribers (buttons), newest first, any of which can take it, and only
// when none took it to every gameplay subscriber, oldest first. Each phase is decided by
// itself: a start taken by a button can still reach gameplay at its end.
//
// Subscribers are handed the touch (see Touch); the router keeps the last one too, for
// what asks for it outside a subscriber's call. A subscriber is
// known by its key: a member function by its (object, method) pair, so subscribing it
// twice to one list leaves one entry and unsubscribing finds it; a lambda by the key it
// was given. Moves are not routed; the few objects that follow a finger listen for
// "touchMove" on the stage themselves.
//
// The router catches nothing: a subscriber that throws ends that walk, and the stage's
// dispatch hands the error to the uncaught-error funnel.
class MouseInput {
    using SingletonEnforcer = platform::core::Singleton<MouseInput>::Token;

public:
    using CallBack = std::function<void(const Touch&)>;
    using UICallBack = std::function<bool(const Touch&)>;

    static MouseInput& getInstance();

    // The token is taken but not tested: a router of one's own works like the shared one.
    explicit MouseInput(const SingletonEnforcer* singletonEnforcer);
    ~MouseInput();
    MouseInput(const MouseInput&) = delete;
    MouseInput& operator=(const MouseInput&) = delete;

    // Routes the touches of this stage from now on. Given another stage later, the router
    // leaves the former one (when it still exists) and routes the new one's.
    void setStage(platform::display::Stage& stage);

    // Do nothing: subscribers leave through their own unsubscribe calls.
    void clearAllSubscribers();
    void clearAllUnusedSubscribers();

    // Gameplay subscribers: called for every touch that no interface subscriber took.
    template <class T>
    void subscribeDown(T* object, void (T::*method)(const Touch&)) {
        subscribe(subscribersMouseDown_, platform::core::ListenerKey::of(object, method), bind(object, method));
    }
    template <class T>
    void subscribeUp(T* object, void (T::*method)(const Touch&)) {
        subscribe(subscribersMouseUp_, platform::core::ListenerKey::of(object, method), bind(object, method));
    }
    void subscribeDown(const platform::core::ListenerKey& key, CallBack callBack);
    void subscribeUp(const platform::core::ListenerKey& key, CallBack callBack);

    // Interface subscribers: answer true to take the touch.
    template <class T>
    void subscribeUIDown(T* object, bool (T::*method)(const Touch&)) {
        subscribe(subscribersUIDown_, platform::core::ListenerKey::of(object, method), bindUI(object, method));
    }
    template <class T>
    void subscribeUIUp(T* object, bool (T::*method)(const Touch&)) {
        subscribe(subscribersUIUp_, platform::core::ListenerKey::of(object, method), bindUI(object, method));
    }
    void subscribeUIDown(const platform::core::ListenerKey& key, UICallBack callBack);
    void subscribeUIUp(const platform::core::ListenerKey& key, UICallBack callBack);

    template <class T>
    void unsubscribeDown(T* object, void (T::*method)(const Touch&)) {
        unsubscribeDown(platform::core::ListenerKey::of(object, method));
    }
    template <class T>
    void unsubscribeUp(T* object, void (T::*method)(const Touch&)) {
        unsubscribeUp(platform::core::ListenerKey::of(object, method));
    }
    template <class T>
    void unsubscribeUIUp(T* object, bool (T::*method)(const Touch&)) {
        unsubscribeUIUp(platform::core::ListenerKey::of(object, method));
    }
    template <class T>
    void unsubscribeUIDown(T* object, bool (T::*method)(const Touch&)) {
        unsubscribeUIDown(platform::core::ListenerKey::of(object, method));
    }
    void unsubscribeDown(const platform::core::ListenerKey& key);
    void unsubscribeUp(const platform::core::ListenerKey& key);
    void unsubscribeUIUp(const platform::core::ListenerKey& key);
    void unsubscribeUIDown(const platform::core::ListenerKey& key);

    // The router's own points, overwritten by the next touch: copy one to keep it.
    // In the local space of the object the touch landed on (the stage's when none).
    const platform::display::Point& touchOnGamePlay() const { return lastTouchInGame_; }
    const platform::display::Point& touchOnStage() const { return lastTouchStage_; }

    // The platform's identifier of the last touch.
    int lastTouchId = 0;

private:
    // Held by pointer so that a walk keeps the entry it is calling alive while the
    // subscriber unsubscribes itself.
    struct Subscriber {
        platform::core::ListenerKey key;
        CallBack callBack;
        UICallBack uiCallBack;
    };
    using Subscribers = std::vector<std::shared_ptr<Subscriber>>;

    template <class T>
    static CallBack bind(T* object, void (T::*method)(const Touch&)) {
        return [object, method](const Touch& touch) { (object->*method)(touch); };
    }
    template <class T>
    static UICallBack bindUI(T* object, bool (T::*method)(const Touch&)) {
        return [object, method](const Touch& touch) { return (object->*method)(touch); };
    }

    void onTouchDown(platform::display::TouchEvent& event);
    Touch storeTouch(const platform::display::TouchEvent& event, Touch::Phase phase);
    void onTouchUp(platform::display::TouchEvent& event);
    static bool sendUICallBacks(const Subscribers& subscribers, const Touch& touch);
    static void sendCallBacks(const Subscribers& subscribers, const Touch& touch);
    static void subscribe(Subscribers& subscribers, const platform::core::ListenerKey& key, CallBack callBack);
    static void subscribe(Subscribers& subscribers, const platform::core::ListenerKey& key, UICallBack callBack);
    static void clearSubscriber(Subscribers& subscribers, const platform::core::ListenerKey& key);
    static int findSubscriber(const Subscribers& subscribers, const platform::core::ListenerKey& key);
    void leaveStage();

    // Weak: the host owns the stage, and the router outlives any one of them.
    std::weak_ptr<platform::display::DisplayObject> mainStage_;
    Subscribers subscribersMouseDown_;
    Subscribers subscribersMouseUp_;
    Subscribers subscribersUIDown_;
    Subscribers subscribersUIUp_;
    platform::display::Point lastTouchInGame_;
    platform::display::Point lastTouchStage_;
};

}  // namespace com::kovra::input
