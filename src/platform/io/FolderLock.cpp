/*
 * Opens a folder and places a flock on the descriptor, so holding the lock and keeping the
 * descriptor open are one thing. Exclusive and shared locks take the same path and differ only in
 * the mode passed; a failure gives an object without a descriptor that carries the errno. Moves
 * hand the descriptor over, leaving one owner to close it.
 */
#include "platform/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform::io {

namespace {

// LOCK_NB turns a conflict into EWOULDBLOCK instead of a wait; only a call interrupted by a signal
// is repeated.
int lockOnce(int descriptor, int how) {
    int locked = 0;
    do {
        locked = ::flock(descriptor, how | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked;
}

}  // namespace

FolderLock FolderLock::take(const std::filesystem::path& folder) { return lock(folder, LOCK_EX); }

FolderLock FolderLock::share(const std::filesystem::path& folder) { return lock(folder, LOCK_SH); }

FolderLock FolderLock::lock(const std::filesystem::path& folder, int how) {
    FolderLock lock;
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        lock.error_ = errno;
        return lock;
    }
    if (lockOnce(descriptor, how) != 0) {
        lock.error_ = errno;
        ::close(descriptor);
        return lock;
    }
    lock.descriptor_ = descriptor;
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = other.error_;
    }
    return *this;
}

FolderLock::~FolderLock() { release(); }

// A folder removed and made again under the same name fails here: the descriptor still refers to
// the old inode.
bool FolderLock::locks(const std::filesystem::path& folder) const {
    struct stat held {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 && ::stat(folder.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void FolderLock::release() {
    // Closing the only descriptor of the open file lets go of its lock.
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace platform::io
