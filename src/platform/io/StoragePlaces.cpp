/*
 * Finds what stands in the way of a storage file or folder and moves it aside. The search walks
 * with lstat from below the storage folder down to the path and stops at the first name that
 * cannot serve; clearing runs that search, moves the one obstacle through FileAside and reports
 * the outcome. A path outside the storage folder or inside the application folder counts as
 * unobstructed.
 */
#include "platform/io/StoragePlaces.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileAside.h"

namespace platform::io {

namespace fs = std::filesystem;

namespace {

std::optional<StoragePlaces::Obstacle> obstacle(const fs::path& place, int number, const char* what) {
    return StoragePlaces::Obstacle{place, number, what};
}

// What stands at `place` when it cannot be used as `kind` (or, on the way, as a folder).
std::optional<StoragePlaces::Obstacle> unusable(const fs::path& place, const struct stat& info,
                                                StoragePlaces::Kind kind) {
    if (S_ISLNK(info.st_mode)) return obstacle(place, ELOOP, "a symbolic link, not followed");
    if (kind == StoragePlaces::Kind::Folder) {
        if (!S_ISDIR(info.st_mode)) return obstacle(place, ENOTDIR, "not a folder");
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) return obstacle(place, EISDIR, "a folder, not a file");
    if (!S_ISREG(info.st_mode)) return obstacle(place, EINVAL, "not a regular file");
    // Writing in place would change the bytes under every other name of the file, so a link count
    // of 2 is refused for this kind alone.
    if (kind == StoragePlaces::Kind::FileWrittenInPlace && info.st_nlink > 1) {
        return obstacle(place, EMLINK, "a file with other names (hard links), not written through");
    }
    return std::nullopt;
}

}  // namespace

bool StoragePlaces::holdsSave(const fs::path& path) {
    return AppFolders::belowStorageFolder(path).has_value() && !AppFolders::belowApplicationFolder(path).has_value();
}

std::optional<StoragePlaces::Obstacle> StoragePlaces::find(const fs::path& path, Kind kind) {
    const std::optional<fs::path> below = AppFolders::belowStorageFolder(path);
    if (!below || AppFolders::belowApplicationFolder(path)) return std::nullopt;
    std::vector<fs::path> names;
    for (const fs::path& name : *below) {
        // A trailing slash ends the path with an empty name: "a/b/" gives "a", "b" and "".
        // Dropping it keeps "b" last, so that "b" is checked against the asked kind.
        if (!name.empty()) names.push_back(name);
    }
    fs::path step = AppFolders::storageFolder();
    for (std::size_t i = 0; i < names.size(); ++i) {
        step /= names[i];
        struct stat info {};
        // Whatever cannot be looked at, or is not there, is for the read or write to meet.
        if (::lstat(step.c_str(), &info) != 0) return std::nullopt;
        const bool last = i + 1 == names.size();
        // For "a/b" asked as a file, "a" must be a folder and only "b" is held to the file rules.
        if (std::optional<Obstacle> found = unusable(step, info, last ? kind : Kind::Folder)) return found;
    }
    return std::nullopt;
}

std::optional<StoragePlaces::Obstacle> StoragePlaces::clear(const fs::path& path, Kind kind,
                                                            std::optional<fs::path>* aside) {
    const std::optional<Obstacle> found = find(path, kind);
    // Nothing lies below a name that is no longer there: one move clears the way.
    if (!found) return std::nullopt;
    const std::string said = found->place.string() + " is " + found->what;
    std::error_code failure;
    const std::optional<fs::path> moved = FileAside::move(found->place, failure);
    if (!moved) {
        core::ErrorHook::report(said + "; it could not be set aside (" + failure.message() + ")");
        return found;
    }
    core::ErrorHook::report(said + ": set aside as " + moved->filename().string());
    // Written only after a move, so the caller can tell a cleared way from one that was already
    // free.
    if (aside != nullptr) *aside = moved;
    return std::nullopt;
}

std::vector<std::pair<fs::path, fs::path>> StoragePlaces::clearAll(const std::vector<Place>& places) {
    std::vector<std::pair<fs::path, fs::path>> setAside;
    for (const Place& place : places) {
        const std::optional<fs::path> path = AppFolders::inStorageFolder(place.name);
        std::optional<fs::path> aside;
        // The result can be dropped: a failed move is already reported and leaves the local path
        // empty. Two places below the same obstacle give one pair, for the first, since its move
        // clears both. The obstacle may have been a parent of the pair's first path.
        if (path) clear(*path, place.kind, &aside);
        if (aside) setAside.emplace_back(*path, *aside);
    }
    return setAside;
}

}  // namespace platform::io
