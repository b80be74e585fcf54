/*
 * Points TMPDIR at an emptied folder and restores the earlier setting on destruction. The variable
 * belongs to the whole process, so other threads see the change too.
 */
#include "support/TemporaryFolderAt.h"

#include <cstdlib>

namespace test_support {

namespace fs = std::filesystem;

constexpr const char* VARIABLE = "TMPDIR";

TemporaryFolderAt::TemporaryFolderAt(fs::path folder) : folder_(std::move(folder)) {
    // Copied before setenv, which may invalidate the pointer; an empty optional means the variable
    // was unset.
    if (const char* before = std::getenv(VARIABLE)) before_ = before;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ::setenv(VARIABLE, folder_.c_str(), 1);
}

TemporaryFolderAt::~TemporaryFolderAt() {
    if (before_) {
        ::setenv(VARIABLE, before_->c_str(), 1);
    } else {
        ::unsetenv(VARIABLE);
    }
}

std::string TemporaryFolderAt::held() const {
    std::string names;
    std::error_code failure;
    // If the folder cannot be opened, the iterator starts at its end and the result is empty.
    for (const auto& entry : fs::recursive_directory_iterator(folder_, failure)) {
        names += (names.empty() ? "" : " ") + fs::relative(entry.path(), folder_).string();
    }
    return names;
}

}  // namespace test_support
