#include "platform/io/StorageLinks.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileAside.h"

namespace platform::io {

namespace fs = std::filesystem;

bool StorageLinks::setAside(const fs::path& path) {
    const std::optional<fs::path> below = AppFolders::belowStorageFolder(path);
    if (!below) return true;
    fs::path step = AppFolders::storageFolder();
    for (const fs::path& name : *below) {
        if (name.empty()) break;
        step /= name;
        struct stat info {};
        // Whatever cannot be looked at, or is not there, is for the read or write to meet.
        if (::lstat(step.c_str(), &info) != 0) return true;
        if (!S_ISLNK(info.st_mode)) continue;
        std::error_code failure;
        const std::optional<fs::path> aside = FileAside::move(step, failure);
        if (!aside) {
            core::ErrorHook::report(step.string() + " is a symbolic link, not followed; it could not be set aside (" +
                                    failure.message() + ")");
            return false;
        }
        core::ErrorHook::report(step.string() + " is a symbolic link, not followed: set aside as " +
                                aside->filename().string());
        // Nothing lies below a name that is no longer there.
        return true;
    }
    return true;
}

}  // namespace platform::io
