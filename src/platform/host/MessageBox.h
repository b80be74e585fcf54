#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::host {

// A message the person at the desktop reads in a window of its own before the program
// goes on: one started from a desktop has no terminal to read it in. The window host
// installs a shower (the system's message box, over its window) and the call waits until
// the message is closed; without one (headless) the message is only recorded, and a test
// reads it from shown().
class MessageBox {
public:
    struct Message {
        std::string title;
        std::string text;
        bool operator==(const Message&) const = default;
    };
    using Shower = std::function<void(const Message& message)>;

    static void show(const std::string& title, const std::string& text);

    // Null: record only.
    static void setShower(Shower shower);
    // Every message since the start, in order (also those a shower showed).
    static const std::vector<Message>& shown();
};

}  // namespace platform::host
