/*
 * Each check first looks at what the path leads to, then answers with a reason in words, or with
 * nothing when the folder will serve. A folder that exists is tried by the real operation: it is
 * opened for listing, or a one-byte file is made in it and removed. The checks part ways over a
 * missing folder: one reports it, one creates it, and one only climbs to the nearest existing
 * ancestor and asks about access there.
 */
#include "platform/io/FolderCheck.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform::io {
namespace {

std::string because(const char* what, int number) { return std::string(what) + " (" + std::strerror(number) + ")"; }

// The reason a path is no folder, when it is not one; a path that does not exist is
// left to the caller.
std::optional<std::string> whyNoFolder(const std::filesystem::path& folder, bool& missing) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    missing = status.type() == std::filesystem::file_type::not_found;
    // Tested before the error, since looking up a missing path can set the error code too. A path
    // that runs through a plain file also counts as not found.
    if (missing) return std::nullopt;
    if (error) return because("cannot be looked at", error.value());
    if (!std::filesystem::is_directory(status)) return "is not a folder";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FolderCheck::whyNotReadable(const std::filesystem::path& folder) {
    bool missing = false;
    if (auto why = whyNoFolder(folder, missing)) return why;
    if (missing) return "does not exist";
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return because("cannot be read", errno);
    ::closedir(entries);
    return std::nullopt;
}

std::optional<std::string> FolderCheck::whyNotWritable(const std::filesystem::path& folder) {
    bool missing = false;
    if (auto why = whyNoFolder(folder, missing)) return why;
    if (missing) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return because("cannot be made", error.value());
    }
    const std::string name = (folder / ".write-check-XXXXXX").string();
    // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated copy;
    // the unlink below relies on that changed name.
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return because("cannot be written", errno);
    const char byte = 0;
    const ssize_t written = ::write(fd, &byte, 1);
    // Kept now because close and unlink may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    ::unlink(pattern.data());
    // A write of 0 bytes sets no errno, so a full disk is reported for it.
    if (written != 1) return because("cannot be written", written < 0 ? writeError : ENOSPC);
    return std::nullopt;
}

std::optional<std::string> FolderCheck::whyNotMakeable(const std::filesystem::path& folder) {
    bool missing = false;
    if (auto why = whyNoFolder(folder, missing)) return why;
    if (!missing) return whyNotWritable(folder);
    std::filesystem::path ancestor = folder;
    // Climbs until something exists: for "saves/new" with neither made, it tries "saves", whose
    // parent is empty, so "." is tried next.
    while (missing && ancestor.has_relative_path() && ancestor != ancestor.parent_path()) {
        ancestor = ancestor.parent_path();
        if (ancestor.empty()) ancestor = ".";
        if (whyNoFolder(ancestor, missing)) return because("cannot be made", ENOTDIR);
    }
    // The system answers for a read-only mount too; a privileged user passes the bits.
    if (missing || ::access(ancestor.c_str(), W_OK | X_OK) != 0)
        return because("cannot be made", missing ? ENOENT : errno);
    return std::nullopt;
}

}  // namespace platform::io
