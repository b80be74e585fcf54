#include "platform/io/ProgressNotice.h"

#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace platform::io {
namespace {

bool& told() {
    static bool value = false;
    return value;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] { told() = false; });

}  // namespace

void ProgressNotice::cannotBeKept(std::string_view why) {
    const std::string line = "progress cannot be kept: " + std::string(why);
    if (told()) {
        core::ErrorHook::report(line);
        return;
    }
    told() = true;
    core::ErrorHook::notice(line);
}

}  // namespace platform::io
