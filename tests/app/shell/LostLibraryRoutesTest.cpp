#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/LostLibraryRoutes.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::LostLibraryRoutes;
using app::shell::Screen;

// Each row loses the libraries of its screens in turn, in one run, each leading the player
// on as the shell does (the title's Play, which the title takes, leads where the row says),
// and reads where the player goes from the last: the title and the menu lead to each other,
// in whichever order they were lost, until both are lost; the title's Play on a first play
// leads into the introduction, a level, which no lost menu takes away.
TEST(LostLibraryRoutesTest, AScreenLeadsWhereItsOwnWayOutLeadsUnlessThatScreenWasLostToo) {
    const struct {
        std::vector<Screen> lost;
        Screen playLeadsTo;
        std::optional<Screen> wayOut;
    } cases[] = {
        {{Screen::Title}, Screen::Menu, Screen::Menu},
        {{Screen::Title}, Screen::Level, Screen::Level},
        {{Screen::Menu}, Screen::Menu, Screen::Title},
        {{Screen::Extras}, Screen::Menu, Screen::Menu},
        {{Screen::Comic}, Screen::Menu, Screen::Menu},
        {{Screen::Title, Screen::Menu}, Screen::Menu, std::nullopt},
        {{Screen::Menu, Screen::Title}, Screen::Menu, std::nullopt},
        {{Screen::Menu, Screen::Title}, Screen::Level, Screen::Level},
        {{Screen::Menu, Screen::Extras}, Screen::Menu, std::nullopt},
        {{Screen::Level}, Screen::Menu, std::nullopt},
    };
    for (const auto& [lost, playLeadsTo, wayOut] : cases) {
        LostLibraryRoutes routes;
        std::optional<Screen> last;
        for (const Screen screen : lost) {
            const auto way = routes.wayOut(screen);
            last = way ? std::optional(way->asItsPlayLeads ? playLeadsTo : way->back) : std::nullopt;
            if (last && routes.leadsNowhere(*last)) last = std::nullopt;
            if (last) routes.newScreen();
        }
        EXPECT_EQ(last, wayOut) << ::testing::PrintToString(lost) << " Play leads to " << static_cast<int>(playLeadsTo);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
