/*
 * Offers the reason as a notice under one fixed key, and reports the same line as an error when
 * noticeOnce answers false.
 */
#include "platform/io/ProgressNotice.h"

#include <string>

#include "platform/core/ErrorHook.h"

namespace platform::io {

void ProgressNotice::cannotBeKept(std::string_view why) {
    const std::string line = "progress cannot be kept: " + std::string(why);
    if (!core::ErrorHook::noticeOnce("progress cannot be kept", line)) core::ErrorHook::report(line);
}

}  // namespace platform::io
