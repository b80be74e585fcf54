#include "app/shell/LostLibraryRoutes.h"

#include <algorithm>
#include <iterator>

namespace app::shell {
namespace {
struct Route {
    Screen lost;
    Screen leadsTo;
    Screen onAFirstPlay;
};

// Each screen's own way out, as the player would take it with the library in.
constexpr Route ROUTES[] = {
    // Its Play: into the introduction on a first play, else the menu.
    {Screen::Title, Screen::Menu, Screen::Introduction},
    // Its header's Back.
    {Screen::Menu, Screen::Title, Screen::Title},
    // Its Back.
    {Screen::Extras, Screen::Menu, Screen::Menu},
    // Its Play; the comic counts as read.
    {Screen::Comic, Screen::Menu, Screen::Menu},
};
}  // namespace

std::optional<Screen> LostLibraryRoutes::wayOut(Screen lost, bool firstPlay) {
    lost_.insert(lost);
    const auto* route =
        std::find_if(std::begin(ROUTES), std::end(ROUTES), [lost](const Route& each) { return each.lost == lost; });
    if (route == std::end(ROUTES)) return std::nullopt;
    const Screen next = firstPlay ? route->onAFirstPlay : route->leadsTo;
    if (lost_.contains(next)) return std::nullopt;
    return next;
}

}  // namespace app::shell
