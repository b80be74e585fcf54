/*
 * Lost screens accumulate as pairs of kind and name, while the flag concerns only the running
 * screen.
 */
#include "app/shell/LostScreens.h"

namespace app::shell {

void LostScreens::lose(Screen screen, const std::string& name) {
    lost_.emplace(screen, name);
    runningLost_ = true;
}

bool LostScreens::leadsNowhere(Screen next, const std::string& name) const {
    return runningLost_ && lost_.contains({next, name});
}

}  // namespace app::shell
