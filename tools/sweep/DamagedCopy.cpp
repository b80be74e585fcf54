/*
 * Walks the application folder and rebuilds its tree under the copy, writing edited bytes where a
 * file has an edit and linking or copying the rest. The walk reaches a folder before its contents,
 * so each target's parent is made first. One error code carries a failure from any step and ends
 * the walk.
 */
#include "DamagedCopy.h"

#include <fstream>
#include <map>
#include <system_error>

namespace tools::sweep {

namespace fs = std::filesystem;

namespace {
bool linkOrCopy(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::create_hard_link(from, to, error);
    if (!error) return true;
    error.clear();
    return fs::copy_file(from, to, error);
}
}  // namespace

bool DamagedCopy::make(const fs::path& application, const fs::path& copy,
                       const std::vector<NameTakeOut::EditedFile>& edits, std::string& error) {
    // Keys are normalized to match the walk's relative paths: "levels/./a" is found as "levels/a".
    // The values point into `edits`, so no bytes are copied.
    std::map<fs::path, const std::string*> edited;
    for (const auto& edit : edits) edited.emplace(fs::path(edit.file).lexically_normal(), &edit.bytes);
    std::error_code failure;
    fs::create_directories(copy, failure);
    for (fs::recursive_directory_iterator entry(application, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const fs::path relative = entry->path().lexically_relative(application);
        const fs::path target = copy / relative;
        if (entry->is_directory(failure)) {
            fs::create_directories(target, failure);
        } else if (const auto found = edited.find(relative); found != edited.end()) {
            // Written as a new file, never through a link, which would share its contents with the
            // original.
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out.write(found->second->data(), static_cast<std::streamsize>(found->second->size()));
            if (!out.flush()) failure = std::make_error_code(std::errc::io_error);
        } else if (!failure) {
            linkOrCopy(entry->path(), target, failure);
        }
        if (failure) {
            error = target.string() + ": " + failure.message();
            return false;
        }
    }
    if (failure) error = application.string() + ": " + failure.message();
    return !failure;
}

}  // namespace tools::sweep
