#pragma once

#include <memory>
#include <utility>

#include "platform/core/Singletons.h"

namespace platform::core {

// The one shared instance of T, made on first use: a class's getInstance() asks for it
// with instance(), which builds it as T(const Token*), or with get() and its own way to
// make it. Held by a shared_ptr that is never destroyed, since objects may reach an
// instance from their destructors while the program exits. reset(), or
// Singletons::resetAll(), lets go of it and the next use makes a new one.
//
// An interface's slot is the same thing filled from outside: set() puts in the instance
// that plays the part, current() reads it, and a reset empties it.
template <class T>
class Singleton {
public:
    // The construction token of the shared instance. Only this helper makes one, so a T
    // built with a token is the one its getInstance() gives; a constructor handed none
    // knows it is being built by hand.
    class Token {
        friend class Singleton;
        Token() = default;
    };

    struct Steps {
        // Run once the instance is held, so that whatever it calls already finds it.
        void (*setUp)(const std::shared_ptr<T>&) = nullptr;
        // Empties it when it is reset, before any instance is let go of.
        void (*dispose)(T&) = nullptr;
    };

    Singleton() = delete;

    static const std::shared_ptr<T>& instance(Steps steps = {}) {
        return get(
            [] {
                const Token token{};
                return std::make_shared<T>(&token);
            },
            steps);
    }

    template <class Make>
    static const std::shared_ptr<T>& get(Make&& make, Steps steps = {}) {
        std::shared_ptr<T>& held = slot();
        if (held == nullptr) {
            held = std::forward<Make>(make)();
            disposeStep() = steps.dispose;
            Singletons::made(&dispose, &release);
            if (steps.setUp != nullptr) steps.setUp(held);
        }
        return held;
    }

    // Fills the slot (null empties it); the instance set before is let go of.
    static void set(std::shared_ptr<T> instance) {
        if (instance != nullptr) {
            disposeStep() = nullptr;
            Singletons::made(&dispose, &release);
        }
        std::shared_ptr<T> old = std::exchange(slot(), std::move(instance));
    }

    // Null until made, and after a reset.
    static const std::shared_ptr<T>& current() { return slot(); }

    // Disposes and lets go of the instance, if there is one.
    static void reset() {
        dispose();
        release();
    }

private:
    static std::shared_ptr<T>& slot() {
        static auto* const held = new std::shared_ptr<T>();
        return *held;
    }
    static auto& disposeStep() {
        static void (*step)(T&) = nullptr;
        return step;
    }
    static void dispose() {
        if (slot() != nullptr && disposeStep() != nullptr) disposeStep()(*slot());
    }
    // Taken out of the slot first: a destructor that asks for the instance makes a new one.
    static void release() { std::shared_ptr<T> old = std::exchange(slot(), nullptr); }
};

}  // namespace platform::core
