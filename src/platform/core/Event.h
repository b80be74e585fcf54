#pragma once

#include <string>

namespace platform::core {

class EventDispatcher;

// A platform event: a type text, the object it was dispatched on, and the object whose
// listeners run now. Kinds of events with more data derive from it.
class Event {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* COMPLETE = "complete";

    explicit Event(std::string type, bool cancelable = false) : type_(std::move(type)), cancelable_(cancelable) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    bool cancelable() const { return cancelable_; }
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    // Set by the dispatcher.
    void setTarget(EventDispatcher* target) { target_ = target; }
    void setCurrentTarget(EventDispatcher* target) { currentTarget_ = target; }

private:
    std::string type_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool cancelable_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace platform::core
