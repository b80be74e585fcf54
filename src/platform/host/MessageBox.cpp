#include "platform/host/MessageBox.h"

#include <utility>

#include "platform/core/Singletons.h"

namespace platform::host {
namespace {
struct Messages {
    MessageBox::Shower shower;
    std::vector<MessageBox::Message> shown;
};

Messages& messages() {
    static Messages state;
    return state;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    messages().shower = nullptr;
    messages().shown.clear();
});
}  // namespace

void MessageBox::show(const std::string& title, const std::string& text) {
    const Message message{title, text};
    messages().shown.push_back(message);
    // Copied first: the shower may replace itself while the message is open.
    if (const Shower shower = messages().shower) shower(message);
}

void MessageBox::setShower(Shower shower) { messages().shower = std::move(shower); }

const std::vector<MessageBox::Message>& MessageBox::shown() { return messages().shown; }

}  // namespace platform::host
