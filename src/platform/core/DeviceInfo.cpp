#include "platform/core/DeviceInfo.h"

#include <utility>

namespace platform::core {

DeviceInfo::Facts& DeviceInfo::current() {
    static Facts facts;
    return facts;
}

const DeviceInfo::Facts& DeviceInfo::get() { return current(); }
void DeviceInfo::set(Facts facts) { current() = std::move(facts); }
void DeviceInfo::reset() { current() = Facts{}; }

std::string DeviceInfo::firstPreferredLanguage() {
    const auto& languages = current().preferredLanguages;
    return languages.empty() ? std::string() : languages.front();
}

}  // namespace platform::core
