#include "platform/core/ErrorHook.h"

#include <utility>

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { ErrorHook::setSink(nullptr); });

ErrorHook::Sink& currentSink() {
    static ErrorHook::Sink sink;
    return sink;
}

thread_local std::vector<std::string>* collectedHere = nullptr;
}  // namespace

void ErrorHook::report(std::string_view message) {
    if (collectedHere != nullptr) {
        collectedHere->emplace_back(message);
        return;
    }
    // Copied first: a sink may replace itself while it runs.
    const Sink sink = currentSink();
    if (sink) sink(std::string(message));
}

ErrorHook::Sink ErrorHook::setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

std::vector<std::string>* ErrorHook::collectOnThisThread(std::vector<std::string>* list) {
    return std::exchange(collectedHere, list);
}

ErrorCapture::ErrorCapture() {
    previous_ = ErrorHook::setSink([this](const std::string& message) { messages_.push_back(message); });
}

ErrorCapture::~ErrorCapture() { ErrorHook::setSink(std::move(previous_)); }

bool ErrorCapture::contains(std::string_view text) const {
    for (const auto& message : messages_) {
        if (message.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace platform::core
