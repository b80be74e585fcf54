#pragma once

#include <optional>
#include <set>

#include "app/shell/Screen.h"

namespace app::shell {

// Where the player goes from a screen whose library was lost: where the screen's own way
// out leads, its Play or its Back. The title's Play is the title's to take (a first play
// opens the introduction), so the title is asked to lead on as its Play would; every other
// way out names the screen it leads back to. A screen without a way out of its own leads
// nowhere.
//
// The title and the menu lead to each other, so with both lost they would only hand the
// player back and forth: a screen whose library was lost leads nowhere to a screen whose
// library was lost too, wherever its way out came from. Then no screen is left to show.
class LostLibraryRoutes {
public:
    struct WayOut {
        // Ask the screen to lead on as its Play would; `back` means nothing then.
        bool asItsPlayLeads = false;
        Screen back = Screen::Title;
        bool operator==(const WayOut&) const = default;
    };

    // Notes that the library of the running screen `lost` was lost, and answers its way
    // out: none when it has none of its own.
    std::optional<WayOut> wayOut(Screen lost);
    // Another screen runs: its library was not lost, so far.
    void newScreen() { runningLost_ = false; }
    // Whether the player, led from the running screen to `next`, would be led nowhere: the
    // running screen's library was lost, and so was that of `next`.
    bool leadsNowhere(Screen next) const;

private:
    std::set<Screen> lost_;
    bool runningLost_ = false;
};

}  // namespace app::shell
