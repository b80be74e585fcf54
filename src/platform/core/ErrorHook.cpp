/*
 * Routes reports and notices alike through send(), which appends to the calling thread's list if
 * one is installed and otherwise calls the process-wide sink. Installing a sink or a list hands
 * back the one before, so scopes such as ErrorCapture can restore it and must end in reverse order
 * of nesting. Topics already told are kept apart from both, behind a mutex.
 */
#include "platform/core/ErrorHook.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
struct ToldTopics {
    std::mutex mutex;
    std::set<std::string, std::less<>> topics;
};

ToldTopics& told() {
    static ToldTopics state;
    return state;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] {
    ErrorHook::setSink(nullptr);
    const std::scoped_lock lock(told().mutex);
    told().topics.clear();
});

ErrorHook::Sink& currentSink() {
    static ErrorHook::Sink sink;
    return sink;
}

thread_local std::vector<ErrorHook::Report>* collectedHere = nullptr;
}  // namespace

void ErrorHook::report(std::string_view message) { send({std::string(message), Kind::Detail}); }

void ErrorHook::notice(std::string_view message) { send({std::string(message), Kind::Notice}); }

bool ErrorHook::noticeOnce(std::string_view topic, std::string_view message) {
    {
        // The lock ends with this block, before notice() runs: a sink that itself calls
        // noticeOnce() would otherwise lock the same mutex twice.
        ToldTopics& state = told();
        const std::scoped_lock lock(state.mutex);
        // Only the topic counts: a second call with the same topic is dropped even if its message
        // differs.
        if (!state.topics.emplace(topic).second) return false;
    }
    notice(message);
    return true;
}

void ErrorHook::send(Report report) {
    if (collectedHere != nullptr) {
        collectedHere->push_back(std::move(report));
        return;
    }
    // Copied first: a sink may replace itself while it runs.
    const Sink sink = currentSink();
    // With no sink the report is dropped; calling an empty std::function would throw.
    if (sink) sink(report);
}

ErrorHook::Sink ErrorHook::setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

std::vector<ErrorHook::Report>* ErrorHook::collectOnThisThread(std::vector<Report>* list) {
    return std::exchange(collectedHere, list);
}

ErrorCapture::ErrorCapture() {
    // The sink holds this object's address, which is why captures cannot be copied.
    previous_ = ErrorHook::setSink([this](const ErrorHook::Report& report) {
        messages_.push_back(report.message);
        if (report.kind == ErrorHook::Kind::Notice) notices_.push_back(report.message);
    });
}

ErrorCapture::~ErrorCapture() { ErrorHook::setSink(std::move(previous_)); }

bool ErrorCapture::contains(std::string_view text) const {
    for (const auto& message : messages_) {
        if (message.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace platform::core
