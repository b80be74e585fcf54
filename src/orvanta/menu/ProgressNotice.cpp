/*
 * Turns save failures and damaged saves into lines for the player, using the error hook's
 * once-only notices and falling back to a plain report for repeats.
 */
#include "orvanta/menu/ProgressNotice.h"

#include <filesystem>
#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/io/FileStore.h"

namespace orvanta::menu {

void ProgressNotice::cannotBeKept(std::string_view why) {
    const std::string line = "progress cannot be kept: " + std::string(why);
    // The key is the same for every cause: if two files fail in turn, the first is a notice and
    // the second only a report.
    if (!platform::core::ErrorHook::noticeOnce("progress cannot be kept", line))
        platform::core::ErrorHook::report(line);
}

void ProgressNotice::saveFailed(const std::filesystem::path& file, std::string_view cause) {
    cannotBeKept(file.string() + " (" + std::string(cause) + ")");
}

void ProgressNotice::damaged(const std::filesystem::path& file, std::string_view howRead) {
    const std::string line = "saved progress is damaged: " + file.string() + " " + std::string(howRead);
    // Here the key holds the path, so each damaged file gets its own notice.
    if (!platform::core::ErrorHook::noticeOnce("damaged save " + file.string(), line))
        platform::core::ErrorHook::report(line);
}

void ProgressNotice::tellFailedSaves() {
    using platform::io::FileStore;
    FileStore::setStorageWriteFailed(
        [](const std::filesystem::path& path, const FileStore::FileError& cause) { saveFailed(path, cause.message); });
}

}  // namespace orvanta::menu
