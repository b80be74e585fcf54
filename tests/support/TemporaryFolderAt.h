#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

// The system's temporary folder (TMPDIR) at a folder of the test's own, made empty, while
// this object lives: what the code under test leaves there is seen, and none of it is
// left in the machine's.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(std::filesystem::path folder);
    ~TemporaryFolderAt();
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    // Every name in the folder, and in its folders, from the folder on.
    std::string held() const;

private:
    std::filesystem::path folder_;
    std::optional<std::string> before_;
};

}  // namespace test_support
