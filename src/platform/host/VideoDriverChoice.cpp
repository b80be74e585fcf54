#include "platform/host/VideoDriverChoice.h"

namespace platform::host {
namespace {

bool isSet(const VideoDriverChoice::Environment& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> VideoDriverChoice::drivers(const Environment& environment, std::string& why) {
    if (isSet(environment, "SDL_VIDEODRIVER")) return std::string(environment("SDL_VIDEODRIVER"));
    std::string chosen;
    // SDL tries X11 before Wayland; a Wayland session that runs X11 programs names both.
    if (isSet(environment, "DISPLAY")) chosen = "x11";
    if (isSet(environment, "WAYLAND_DISPLAY")) chosen += chosen.empty() ? "wayland" : ",wayland";
    if (chosen.empty()) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return std::nullopt;
    }
    return chosen;
}

}  // namespace platform::host
