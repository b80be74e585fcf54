#pragma once

#include <set>
#include <string>
#include <utility>

#include "app/shell/Screen.h"

namespace app::shell {

// The screens whose library was lost in this run. Such a screen leaves by its own way out,
// its Play or its Back, and the title and the menu lead to each other: with both lost they
// would only hand the player back and forth. So a lost screen leads nowhere to a screen
// lost too, wherever its way out came from; then no screen is left to show. A screen is
// known by its kind and its name, so that one level or comic lost is not every other.
class LostScreens {
public:
    // The running screen, `screen` under `name`, lost its library.
    void lose(Screen screen, const std::string& name);
    // Another screen runs: its library was not lost, so far.
    void newScreen() { runningLost_ = false; }
    // Whether the player, led from the running screen to `next` under `name`, would be led
    // nowhere: the running screen's library was lost, and so was that of `next`.
    bool leadsNowhere(Screen next, const std::string& name) const;

private:
    std::set<std::pair<Screen, std::string>> lost_;
    bool runningLost_ = false;
};

}  // namespace app::shell
