#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/TouchScript.h"

// Any text as a touch script: it is refused with the line at fault, or read into touches
// in frame order within the script's limits that, written out again, read back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::host::TouchScript;
    std::string error;
    const auto script = TouchScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    static const char* const phases[] = {"begin", "move", "end"};
    std::string text;
    int frame = 1;
    for (const TouchScript::Touch& touch : script->touches()) {
        if (touch.frame < frame) std::abort();
        frame = touch.frame;
        if (!std::isfinite(touch.x) || !std::isfinite(touch.y) || std::fabs(touch.x) > TouchScript::MAX_COORDINATE ||
            std::fabs(touch.y) > TouchScript::MAX_COORDINATE) {
            std::abort();
        }
        char line[96];
        std::snprintf(line, sizeof line, "%d %.17g %.17g %s\n", touch.frame, touch.x, touch.y,
                      phases[static_cast<int>(touch.phase)]);
        text += line;
    }
    const auto again = TouchScript::parse(text, error);
    if (!again || again->touches().size() != script->touches().size()) std::abort();
    for (std::size_t n = 0; n < again->touches().size(); ++n) {
        const auto& a = again->touches()[n];
        const auto& b = script->touches()[n];
        if (a.frame != b.frame || a.x != b.x || a.y != b.y || a.phase != b.phase) std::abort();
    }
    return 0;
}
