#include "soak/ErrorTally.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "platform/core/ErrorHook.h"

namespace soak {

namespace {
// Texts a report may contain and still be what the game rightly says to an untimely
// tap. None so far: every report long runs have shown was a fault to fix, not a
// message to let pass.
constexpr std::array<std::string_view, 0> EXPECTED{};
}  // namespace

void ErrorTally::listen() {
    platform::core::ErrorHook::setSink(
        [this](const platform::core::ErrorHook::Report& report) { take(report.message); });
}

bool ErrorTally::isExpected(const std::string& message) {
    return std::any_of(EXPECTED.begin(), EXPECTED.end(),
                       [&message](std::string_view text) { return message.find(text) != std::string::npos; });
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
