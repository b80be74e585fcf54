#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DeviceInfo.h"

namespace app::shell {

// A device the desktop program can pretend to be: its full-screen size and the
// operating-system description that names its model (which the zoom table reads).
struct DeviceProfile {
    std::string name;
    int width;
    int height;
    std::string osDescription;

    static const std::vector<DeviceProfile>& all();
    // Null for a name that no profile has.
    static const DeviceProfile* find(std::string_view name);
    // The profile a run uses when none is asked for.
    static const DeviceProfile& defaultProfile();

    // What the game reads of this device: its screen and its description; languages,
    // locale and version are left for the caller.
    platform::core::DeviceInfo::Facts facts() const;
};

}  // namespace app::shell
