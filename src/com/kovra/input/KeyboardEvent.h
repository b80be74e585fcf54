#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace com::kovra::input {

// A key going down or up on the stage, with the key's code. No host sends these yet: the
// game never asks for key input, and tests dispatch them on the stage themselves.
class KeyboardEvent : public platform::core::Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, std::uint32_t keyCode) : Event(std::move(type)), keyCode_(keyCode) {}

    std::uint32_t keyCode() const { return keyCode_; }

private:
    std::uint32_t keyCode_;
};

}  // namespace com::kovra::input
