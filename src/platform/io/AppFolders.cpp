/*
 * Keeps the application folder and the storage folder of the process and decides whether a path
 * lies within one of them. The public methods fetch a copy of the folder under a mutex and pass it
 * to one of three checks. inside() builds a path from a relative name, below() compares by text
 * alone and answers the relative part, and alreadyInside() resolves links on disk first. While a
 * folder is not set, each check answers nothing.
 */
#include "platform/io/AppFolders.h"

#include <mutex>
#include <string>
#include <utility>

#include "platform/core/Singletons.h"

namespace platform::io {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    AppFolders::setApplicationFolder({});
    AppFolders::setStorageFolder({});
});

// Set at the start, read from workers too (a file's read checks where it lies); a test's
// reset sets them again while a worker of the test before may still be reading.
std::mutex& foldersMutex() {
    static std::mutex mutex;
    return mutex;
}
// The reference is to shared state, so hold foldersMutex() while using it; the same goes for
// storageFolderSet().
std::filesystem::path& applicationFolderSet() {
    static std::filesystem::path folder;
    return folder;
}
std::filesystem::path& storageFolderSet() {
    static std::filesystem::path folder;
    return folder;
}
// Returns a copy made under the lock, so the checks work on it, and touch the disk, without
// holding the mutex.
std::filesystem::path applicationPath() {
    const std::lock_guard lock(foldersMutex());
    return applicationFolderSet();
}
std::filesystem::path storagePath() {
    const std::lock_guard lock(foldersMutex());
    return storageFolderSet();
}
}  // namespace

void AppFolders::setApplicationFolder(std::filesystem::path folder) {
    const std::lock_guard lock(foldersMutex());
    applicationFolderSet() = std::move(folder);
}
std::filesystem::path AppFolders::applicationFolder() { return applicationPath(); }
void AppFolders::setStorageFolder(std::filesystem::path folder) {
    const std::lock_guard lock(foldersMutex());
    storageFolderSet() = std::move(folder);
}
std::filesystem::path AppFolders::storageFolder() { return storagePath(); }

std::optional<std::filesystem::path> AppFolders::inApplicationFolder(std::string_view gamePath) {
    // Takes the folder once, so a change made meanwhile by another thread does not affect this
    // call.
    return inside(applicationPath(), gamePath);
}

std::optional<std::filesystem::path> AppFolders::inStorageFolder(std::string_view gamePath) {
    return inside(storagePath(), gamePath);
}

std::optional<std::filesystem::path> AppFolders::alreadyInApplicationFolder(std::string_view path,
                                                                            std::error_code* failure) {
    return alreadyInside(applicationPath(), path, failure);
}

std::optional<std::filesystem::path> AppFolders::alreadyInStorageFolder(std::string_view path,
                                                                        std::error_code* failure) {
    return alreadyInside(storagePath(), path, failure);
}

std::optional<std::filesystem::path> AppFolders::belowStorageFolder(const std::filesystem::path& path) {
    return below(storagePath(), path);
}

std::optional<std::filesystem::path> AppFolders::belowApplicationFolder(const std::filesystem::path& path) {
    return below(applicationPath(), path);
}

std::optional<std::filesystem::path> AppFolders::below(const std::filesystem::path& given,
                                                       const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    if (given.empty() || path.empty()) return std::nullopt;
    std::error_code error;
    fs::path folder = fs::absolute(given, error).lexically_normal();
    // "a/b/" would count as a folder with an empty last name that no file below it has.
    if (!folder.has_filename()) folder = folder.parent_path();
    // Works on the text of the paths, so links are not followed. With the folder "/data/app/", the
    // path "/data/app/img/../a.txt" gives "a.txt".
    fs::path relative = fs::absolute(path, error).lexically_normal().lexically_relative(folder);
    // "." is the folder itself and a leading ".." lies outside it. Whole names are compared, so
    // "/data/app2" is not below "/data/app", while a name such as "..cache" is accepted.
    if (error || relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return relative;
}

std::optional<std::filesystem::path> AppFolders::inside(const std::filesystem::path& folder,
                                                        std::string_view gamePath) {
    if (folder.empty()) return std::nullopt;
    // Joined as text and made a path once: each path joined to another is parsed anew.
    std::string result = folder.native();
    bool any = false;
    std::size_t start = 0;
    // Runs once more when start equals the size, for an empty last segment. Both slashes separate;
    // empty and "." segments are dropped, so a leading slash does not make the path absolute.
    // "/img//./a.png" in "/data" gives "/data/img/a.png".
    while (start <= gamePath.size()) {
        std::size_t end = gamePath.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = gamePath.size();
        const std::string_view segment = gamePath.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        // A segment that climbs out, or that the system could read as a root, never
        // reaches a file: the game's paths do not need them.
        if (segment == ".." || segment.find(':') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        // back() needs a non-empty text, which the check of the folder at the top ensures.
        if (result.back() != '/') result += '/';
        result += segment;
        any = true;
    }
    // A path without a real segment, such as "" or "/.", would name the folder itself and is
    // refused.
    if (!any) return std::nullopt;
    return std::filesystem::path(std::move(result));
}

std::optional<std::filesystem::path> AppFolders::alreadyInside(const std::filesystem::path& folder,
                                                               std::string_view path, std::error_code* failure) {
    namespace fs = std::filesystem;
    if (folder.empty() || path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    // Follows links in the part of the path that exists and tidies the rest by text, so the file
    // need not exist yet. A relative path is taken from the current directory, not from the
    // folder.
    const auto resolved = [failure](const fs::path& given) -> std::optional<fs::path> {
        std::error_code error;
        const fs::path absolute = fs::absolute(given, error);
        if (!error) {
            fs::path result = fs::weakly_canonical(absolute, error);
            if (!error) return result;
        }
        // Set only when the file system reports an error. A path that merely lies outside leaves
        // it untouched, so the caller should clear it beforehand to tell the two apart.
        if (failure != nullptr) *failure = error;
        return std::nullopt;
    };
    // The folder is resolved too: if it is reached through a link, its plain text would not match
    // the resolved candidate.
    const std::optional<fs::path> base = resolved(folder);
    const std::optional<fs::path> candidate = resolved(fs::path(std::string(path)));
    if (!base || !candidate) return std::nullopt;
    const fs::path relative = candidate->lexically_relative(*base);
    if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    // Answers the resolved path, the one that was checked, and not the text that was given.
    return candidate;
}

}  // namespace platform::io
