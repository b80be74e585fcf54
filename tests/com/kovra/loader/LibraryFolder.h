#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/UncaughtErrors.h"

namespace loader_test {

// A fresh application folder for one test, with library files written into it, and the
// uncaught errors that reach the funnel meanwhile. Everything is put back afterwards.
class LibraryFolder {
public:
    LibraryFolder();
    ~LibraryFolder();
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    // A library at the game path whose root exports one clip of the class "Part" under
    // each of `assets`, placed at (50, 60). "Part" has 3 frames and holds "inner", a
    // clip of the class "Inner" with 2 frames; the classes are "Inner" then "Part".
    void writeLibrary(const std::string& gamePath, const std::vector<std::string>& assets) const;
    void writeBytes(const std::string& gamePath, const std::string& bytes) const;

    // The application folder itself.
    const std::filesystem::path& path() const { return folder_; }

    // Delivers the platform's due results (loader completions among them).
    static void deliver();

    const std::vector<std::string>& uncaught() const { return uncaught_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    platform::core::UncaughtErrors::Handler previousHandler_;
    std::vector<std::string> uncaught_;
};

}  // namespace loader_test
