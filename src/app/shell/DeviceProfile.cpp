/*
 * Holds a fixed table of device profiles, looks them up by name and turns one into the facts the
 * platform's device information takes.
 */
#include "app/shell/DeviceProfile.h"

namespace app::shell {

// The table is built on the first call and lives until the program ends, so pointers and
// references into it stay valid. The first entry is the default profile, so order matters.
const std::vector<DeviceProfile>& DeviceProfile::all() {
    static const std::vector<DeviceProfile> profiles{
        {"phone", 1334, 750, "iPhone OS 14.4 iPhone9,3"},       {"phone-x", 2436, 1125, "iPhone OS 14.4 iPhone10,3"},
        {"phone-max", 2688, 1242, "iPhone OS 14.4 iPhone11,6"}, {"phone-wide", 2532, 1170, "iPhone OS 14.4 iPhone13,2"},
        {"tablet", 2048, 1536, "iPhone OS 14.4 iPad7,5"},
    };
    return profiles;
}

const DeviceProfile* DeviceProfile::find(std::string_view name) {
    for (const DeviceProfile& profile : all()) {
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

const DeviceProfile& DeviceProfile::defaultProfile() { return all().front(); }

platform::core::DeviceInfo::Facts DeviceProfile::facts() const {
    platform::core::DeviceInfo::Facts facts;
    facts.screenWidth = width;
    facts.screenHeight = height;
    facts.osDescription = osDescription;
    return facts;
}

}  // namespace app::shell
