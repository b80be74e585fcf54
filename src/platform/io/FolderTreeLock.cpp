#include "platform/io/FolderTreeLock.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform::io {

FolderTreeLock FolderTreeLock::take(const std::filesystem::path& folder) {
    FolderTreeLock lock;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    const std::filesystem::path& tree = error ? folder : resolved;
    // From the root down: a folder above held by someone stops the take before anything
    // is made. Those not made yet are shared once made.
    std::vector<std::filesystem::path> above;
    for (std::filesystem::path at = tree.parent_path(); !at.empty(); at = at.parent_path()) {
        above.insert(above.begin(), at);
        if (at == at.parent_path()) break;
    }
    std::vector<std::filesystem::path> missing;
    for (const std::filesystem::path& at : above) {
        if (!std::filesystem::exists(at, error)) {
            missing.push_back(at);
            continue;
        }
        FolderLock shared = FolderLock::share(at);
        if (shared.error() == EWOULDBLOCK) {
            lock.conflict_ = Conflict::Above;
            lock.above_ = at;
            lock.ancestors_.clear();
            return lock;
        }
        if (shared.held()) lock.ancestors_.push_back(std::move(shared));
    }
    if (!std::filesystem::exists(tree, error)) std::filesystem::create_directories(tree, error);
    for (const std::filesystem::path& at : missing) {
        FolderLock shared = FolderLock::share(at);
        if (shared.held()) lock.ancestors_.push_back(std::move(shared));
    }
    lock.folder_ = FolderLock::take(tree);
    if (lock.folder_.error() == EWOULDBLOCK) {
        // Shared still: only holders of folders inside it are there.
        lock.conflict_ = FolderLock::share(tree).held() ? Conflict::Inside : Conflict::Same;
        lock.ancestors_.clear();
    }
    return lock;
}

}  // namespace platform::io
