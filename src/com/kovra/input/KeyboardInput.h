#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/ListenerKey.h"
#include "platform/core/Singleton.h"

namespace platform::display {
class DisplayObject;
class Stage;
}  // namespace platform::display

namespace com::kovra::input {

class KeyboardEvent;

// Keeps which keys are down and calls the subscribers of a key when it is released.
// Attached only when the application asks for key input.
//
// Subscriptions are not de-duplicated: a function subscribed twice is called twice, and
// unsubscribing removes every entry with its key.
class KeyboardInput {
    using SingletonEnforcer = platform::core::Singleton<KeyboardInput>::Token;

public:
    using CallBack = std::function<void(std::uint32_t)>;

    static constexpr std::uint32_t ALL_KEYS = 0;
    static constexpr std::uint32_t KEY_PLUS2 = 221;
    static constexpr std::uint32_t KEY_MINUS2 = 191;
    static constexpr std::uint32_t KEY_MINUS = 109;
    static constexpr std::uint32_t KEY_PLUS = 107;
    static constexpr std::uint32_t KEY_z = 90;
    static constexpr std::uint32_t KEY_x = 88;
    static constexpr std::uint32_t KEY_w = 87;
    static constexpr std::uint32_t KEY_v = 86;
    static constexpr std::uint32_t KEY_t = 84;
    static constexpr std::uint32_t KEY_s = 83;
    static constexpr std::uint32_t KEY_r = 82;
    static constexpr std::uint32_t KEY_p = 80;
    static constexpr std::uint32_t KEY_q = 81;
    static constexpr std::uint32_t KEY_l = 76;
    static constexpr std::uint32_t KEY_k = 75;
    static constexpr std::uint32_t KEY_j = 74;
    static constexpr std::uint32_t KEY_i = 73;
    static constexpr std::uint32_t KEY_h = 72;
    static constexpr std::uint32_t KEY_g = 71;
    static constexpr std::uint32_t KEY_e = 69;
    static constexpr std::uint32_t KEY_d = 68;
    static constexpr std::uint32_t KEY_c = 67;
    static constexpr std::uint32_t KEY_b = 66;
    static constexpr std::uint32_t KEY_a = 65;
    static constexpr std::uint32_t KEY_2 = 50;
    static constexpr std::uint32_t KEY_1 = 49;
    static constexpr std::uint32_t KEY_SUPR = 46;
    static constexpr std::uint32_t KEY_DOWN = 40;
    static constexpr std::uint32_t KEY_RIGHT = 39;
    static constexpr std::uint32_t KEY_UP = 38;
    static constexpr std::uint32_t KEY_LEFT = 37;
    static constexpr std::uint32_t KEY_SPACE = 32;
    static constexpr std::uint32_t KEY_ESC = 27;
    static constexpr std::uint32_t KEY_ALT = 18;
    static constexpr std::uint32_t KEY_CTRL = 17;
    static constexpr std::uint32_t KEY_SHIFT = 16;
    static constexpr std::uint32_t KEY_ENTER = 13;
    static constexpr std::int32_t KEY_TAB = 9;
    static constexpr std::int32_t KEY_BACK = 8;

    static KeyboardInput& getInstance();

    // Without the token this throws a platform::core::RuntimeError ("this is a
    // Singleton") instead of reporting: no second key router is ever made.
    explicit KeyboardInput(const SingletonEnforcer* singletonEnforcer);
    ~KeyboardInput();
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    // Listens for "keyDown" and "keyUp" on the stage; a later stage replaces it.
    void setStage(platform::display::Stage& stage);

    // callBack(keyCode) on every release of the key; with ALL_KEYS, of any key.
    template <class T>
    void subscribeTo(std::uint32_t keyCode, T* object, void (T::*method)(std::uint32_t)) {
        subscribeTo(keyCode, platform::core::ListenerKey::of(object, method),
                    [object, method](std::uint32_t code) { (object->*method)(code); });
    }
    void subscribeTo(std::uint32_t keyCode, const platform::core::ListenerKey& key, CallBack callBack);
    template <class T>
    void unSubscribeTo(std::uint32_t keyCode, T* object, void (T::*method)(std::uint32_t)) {
        unSubscribeTo(keyCode, platform::core::ListenerKey::of(object, method));
    }
    void unSubscribeTo(std::uint32_t keyCode, const platform::core::ListenerKey& key);

    // True when the key's last event was a key down.
    bool isKeyPressed(std::uint32_t keyCode) const;
    bool isCtrlPressed() const { return isKeyPressed(KEY_CTRL); }
    bool isShiftPressed() const { return isKeyPressed(KEY_SHIFT); }
    bool isAltPressed() const { return isKeyPressed(KEY_ALT); }

private:
    struct Subscriber {
        platform::core::ListenerKey key;
        CallBack callBack;
    };
    using Subscribers = std::vector<std::shared_ptr<Subscriber>>;

    void onKeyUp(KeyboardEvent& evt);
    void onKeyDown(KeyboardEvent& evt);
    void sendCallBacks(std::uint32_t listKey, std::uint32_t keyCode);
    void leaveStage();

    std::weak_ptr<platform::display::DisplayObject> mainStage_;
    std::map<std::uint32_t, Subscribers> subscribers_;
    std::map<std::uint32_t, bool> keyCodeStatus_;
};

}  // namespace com::kovra::input
