#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/LostLibraryRoutes.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::LostLibraryRoutes;
using app::shell::Screen;

// Each row loses the libraries of its screens in turn, in one run, and reads where the
// player goes from the last: the title and the menu lead to each other, in whichever order
// they were lost, until both are lost; the title's Play on a first play leads into the
// introduction, which no lost menu takes away.
TEST(LostLibraryRoutesTest, AScreenLeadsWhereItsOwnWayOutLeadsUnlessThatScreenWasLostToo) {
    const struct {
        std::vector<Screen> lost;
        bool firstPlay;
        std::optional<Screen> wayOut;
    } cases[] = {
        {{Screen::Title}, false, Screen::Menu},
        {{Screen::Title}, true, Screen::Introduction},
        {{Screen::Menu}, false, Screen::Title},
        {{Screen::Extras}, false, Screen::Menu},
        {{Screen::Comic}, false, Screen::Menu},
        {{Screen::Title, Screen::Menu}, false, std::nullopt},
        {{Screen::Menu, Screen::Title}, false, std::nullopt},
        {{Screen::Menu, Screen::Title}, true, Screen::Introduction},
        {{Screen::Menu, Screen::Extras}, false, std::nullopt},
        {{Screen::Level}, false, std::nullopt},
    };
    for (const auto& [lost, firstPlay, wayOut] : cases) {
        LostLibraryRoutes routes;
        std::optional<Screen> last;
        for (const Screen screen : lost) last = routes.wayOut(screen, firstPlay);
        EXPECT_EQ(last, wayOut) << ::testing::PrintToString(lost) << " first play " << firstPlay;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
