#include "app/shell/LostLibraryRoutes.h"

#include <algorithm>
#include <iterator>

namespace app::shell {
namespace {
struct Route {
    Screen lost;
    LostLibraryRoutes::WayOut wayOut;
};

// Each screen's own way out, as the player would take it with the library in.
constexpr Route ROUTES[] = {
    // Its Play: the menu, or into the introduction on a first play.
    {Screen::Title, {.asItsPlayLeads = true}},
    // Its header's Back.
    {Screen::Menu, {.back = Screen::Title}},
    // Its Back.
    {Screen::Extras, {.back = Screen::Menu}},
    // Its Play; the comic counts as read.
    {Screen::Comic, {.back = Screen::Menu}},
};
}  // namespace

std::optional<LostLibraryRoutes::WayOut> LostLibraryRoutes::wayOut(Screen lost) {
    lost_.insert(lost);
    runningLost_ = true;
    const auto* route =
        std::find_if(std::begin(ROUTES), std::end(ROUTES), [lost](const Route& each) { return each.lost == lost; });
    if (route == std::end(ROUTES)) return std::nullopt;
    return route->wayOut;
}

bool LostLibraryRoutes::leadsNowhere(Screen next) const { return runningLost_ && lost_.contains(next); }

}  // namespace app::shell
