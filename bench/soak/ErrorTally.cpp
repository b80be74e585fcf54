#include "soak/ErrorTally.h"

#include <cstdio>

#include "platform/core/ErrorHook.h"

namespace soak {

namespace {
// Texts a report may contain and still be what the game says to an untimely tap.
constexpr const char* EXPECTED[] = {
    "",  // filled in as the soak shows them
};
}  // namespace

void ErrorTally::listen() {
    platform::core::ErrorHook::setSink([this](const std::string& message) { take(message); });
}

bool ErrorTally::isExpected(const std::string& message) {
    for (const char* text : EXPECTED) {
        if (*text != '\0' && message.find(text) != std::string::npos) return true;
    }
    return false;
}

void ErrorTally::take(const std::string& message) {
    if (isExpected(message)) {
        ++expected_;
        return;
    }
    ++unexpected_;
    std::fprintf(stderr, "frame %lld: %s\n", static_cast<long long>(frame_), message.c_str());
}

}  // namespace soak
