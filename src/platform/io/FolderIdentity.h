#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace platform::io {

// What the system knows a folder by, whichever name reaches it: its device and inode.
// Two names of one folder give one identity where their resolved names differ (a bind
// mount, the same file system mounted twice).
struct FolderIdentity {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;

    // Ordered, so that a walk's identities can be kept as a set.
    auto operator<=>(const FolderIdentity& other) const = default;

    // The identity of what a path leads to (links followed), as the lookup set by a test
    // gives it, else as the system does; none when it cannot be looked at.
    static std::optional<FolderIdentity> of(const std::filesystem::path& path);
    // The system's answer alone.
    static std::optional<FolderIdentity> onDisk(const std::filesystem::path& path);

    // A test's way to make two names one folder without mounting anything: every `of`
    // asks `lookup` (empty: the system). Set on the main thread, before the folders are
    // compared.
    using Lookup = std::function<std::optional<FolderIdentity>(const std::filesystem::path& path)>;
    static void setLookup(Lookup lookup);
};

}  // namespace platform::io
