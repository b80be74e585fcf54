/*
 * Keeps one set of device facts for the whole process in a function-local static, which reading,
 * replacing and resetting all go through.
 */
#include "platform/core/DeviceInfo.h"

#include <utility>

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { DeviceInfo::reset(); });
}  // namespace

DeviceInfo::Facts& DeviceInfo::current() {
    static Facts facts;
    return facts;
}

// The reference is to the shared object itself, so a later set() or reset() shows through it.
const DeviceInfo::Facts& DeviceInfo::get() { return current(); }
void DeviceInfo::set(Facts facts) { current() = std::move(facts); }
void DeviceInfo::reset() { current() = Facts{}; }

std::string DeviceInfo::firstPreferredLanguage() {
    const auto& languages = current().preferredLanguages;
    return languages.empty() ? std::string() : languages.front();
}

}  // namespace platform::core
