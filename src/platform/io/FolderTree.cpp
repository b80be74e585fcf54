#include "platform/io/FolderTree.h"

#include <deque>
#include <system_error>
#include <utility>

namespace platform::io {
namespace {

namespace fs = std::filesystem;

struct Waiting {
    fs::path folder;
    std::size_t depth;
};

}  // namespace

std::set<FolderIdentity> FolderTree::identities(const fs::path& root, Bound bound) {
    std::deque<Waiting> waiting{{root, 0}};
    // Folders taken into the walk: the bound counts them as they are found, so a folder
    // with a great many others in it is not read to its end.
    std::size_t taken = 1;
    std::set<FolderIdentity> seen;
    while (!waiting.empty()) {
        const Waiting next = std::move(waiting.front());
        waiting.pop_front();
        const auto identity = FolderIdentity::of(next.folder);
        if (!identity || !seen.insert(*identity).second) continue;
        if (next.depth >= bound.depth) continue;
        std::error_code error;
        for (fs::directory_iterator entry(next.folder, fs::directory_options::skip_permission_denied, error), end;
             !error && entry != end && taken < bound.folders; entry.increment(error)) {
            std::error_code typeError;
            if (entry->symlink_status(typeError).type() != fs::file_type::directory) continue;
            waiting.push_back({entry->path(), next.depth + 1});
            ++taken;
        }
    }
    return seen;
}

}  // namespace platform::io
