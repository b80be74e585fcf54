/*
 * Answers with the device and inode a path leads to, from the system unless a lookup is set, which
 * then replaces it for `of` but not for `onDisk`. The lookup is one value shared by the whole
 * program, without a mutex.
 */
#include "platform/io/FolderIdentity.h"

#include <sys/stat.h>

#include <utility>

#include "platform/core/Singletons.h"

namespace platform::io {
namespace {

// A local static is built at first use, so static initializers in other files can call this too.
FolderIdentity::Lookup& lookupSet() {
    static FolderIdentity::Lookup lookup;
    return lookup;
}

// A test starts with the system's answers.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] { lookupSet() = nullptr; });

}  // namespace

std::optional<FolderIdentity> FolderIdentity::of(const std::filesystem::path& path) {
    if (const Lookup& lookup = lookupSet()) return lookup(path);
    return onDisk(path);
}

std::optional<FolderIdentity> FolderIdentity::onDisk(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FolderIdentity{static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino)};
}

void FolderIdentity::setLookup(Lookup lookup) { lookupSet() = std::move(lookup); }

}  // namespace platform::io
