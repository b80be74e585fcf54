#pragma once

#include <string>
#include <utility>

#include "platform/core/Event.h"

namespace platform::library {

// A failed load: the event carries the reference runtime's text for the failure.
class IOErrorEvent : public core::Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    IOErrorEvent(std::string type, std::string text) : core::Event(std::move(type)), text_(std::move(text)) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace platform::library
