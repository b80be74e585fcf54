#pragma once

#include <filesystem>

namespace platform::io {

// An advisory lock on a folder, held while the object lives, so that two programs that
// would both write there do not: a second take fails at once, whether it comes from
// another process or from another take in this one. The folder is opened for reading
// only, so a folder nobody may write in is locked all the same, and the descriptor is
// not handed to the programs this one starts (a browser outliving it would hold the lock
// on). The system lets go of it when the process ends however it ends: a killed program
// leaves nothing behind that stops the next one.
class FolderLock {
public:
    // Nothing held.
    FolderLock() = default;
    // Tries once, without waiting.
    static FolderLock take(const std::filesystem::path& folder);
    // A lock many may hold at once, refused only while someone has taken the folder.
    static FolderLock share(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool held() const { return descriptor_ >= 0; }
    // Why the take failed: EWOULDBLOCK when someone else holds the folder, else the error
    // of opening or locking it (the folder is missing, may not be read, ...); 0 when held.
    int error() const { return error_; }
    // Whether the lock is on the folder the path leads to as it stands now (not on one
    // removed since, or another of the same name).
    bool locks(const std::filesystem::path& folder) const;

private:
    static FolderLock lock(const std::filesystem::path& folder, int how);
    void release();

    int descriptor_ = -1;
    int error_ = 0;
};

}  // namespace platform::io
