#include "orvanta/menu/ProgressNotice.h"

#include <string>

#include "platform/core/ErrorHook.h"

namespace orvanta::menu {

void ProgressNotice::cannotBeKept(std::string_view why) {
    const std::string line = "progress cannot be kept: " + std::string(why);
    if (!platform::core::ErrorHook::noticeOnce("progress cannot be kept", line))
        platform::core::ErrorHook::report(line);
}

}  // namespace orvanta::menu
