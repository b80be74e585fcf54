#pragma once

#include <filesystem>

namespace test_support {

// A folder that the calling thread cannot write into while this object lives: its mode
// loses the write bits and, in a run as root, the thread sets aside the capability that
// writes past them (only this thread's, and only while the object lives). Both come back
// at the end, so the folder can be cleaned up.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::perms mode_;
    bool overrideSetAside_ = false;
};

}  // namespace test_support
