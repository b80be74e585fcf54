#include "platform/host/VideoDriverChoice.h"

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::host::VideoDriverChoice;

// A window is tried on a display the environment names, or with the drivers the user
// names; never on SDL's own choice, which ends on a window nobody sees.
TEST(VideoDriverChoiceTest, AWindowIsTriedOnlyOnANamedDisplayOrANamedDriver) {
    const struct {
        std::map<std::string, std::string> environment;
        std::optional<std::string> drivers;
    } cases[] = {
        {{}, std::nullopt},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, std::nullopt},
        {{{"XDG_RUNTIME_DIR", "/run/user/1000"}}, std::nullopt},
        {{{"DISPLAY", ":0"}}, "x11"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "x11,wayland"},
        {{{"SDL_VIDEODRIVER", "offscreen"}}, "offscreen"},
        {{{"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", ":0"}}, "dummy"},
        {{{"SDL_VIDEODRIVER", "wayland,x11"}}, "wayland,x11"},
    };
    for (const auto& testCase : cases) {
        // Named references rather than a structured binding: the lambda below captures one,
        // which clang before 16 refuses.
        const auto& environment = testCase.environment;
        const auto& drivers = testCase.drivers;
        std::string label;
        for (const auto& [name, value] : environment) label += name + "=" + value + " ";
        SCOPED_TRACE(label);
        std::string why;
        const auto chosen = VideoDriverChoice::drivers(
            [&environment](const char* name) -> const char* {
                const auto found = environment.find(name);
                return found == environment.end() ? nullptr : found->second.c_str();
            },
            why);
        EXPECT_EQ(chosen, drivers);
        EXPECT_EQ(why, drivers ? "" : "neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
