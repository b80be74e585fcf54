#pragma once

#include <optional>
#include <set>

#include "app/shell/Screen.h"

namespace app::shell {

// Where the player goes from a screen whose library was lost: where the screen's own way
// out leads (its Play or its Back), unless that screen's library was lost too. The title
// and the menu lead to each other, so with both lost they would only hand the player back
// and forth: then no screen is left to show. A screen without a way out of its own has
// nowhere to lead either.
class LostLibraryRoutes {
public:
    // Notes that the library of `lost` was lost, and answers where the player goes from
    // it: none when no screen is left to show.
    std::optional<Screen> wayOut(Screen lost, bool firstPlay);

private:
    std::set<Screen> lost_;
};

}  // namespace app::shell
