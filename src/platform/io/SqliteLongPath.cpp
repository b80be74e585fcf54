#include "platform/io/SqliteLongPath.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io/SqliteCompanionFiles.h"

namespace platform::io {
namespace {

constexpr const char* LAYER_NAME = "pelagrin-folder-name";

sqlite3_vfs* systemLayer() { return sqlite3_vfs_find("unix"); }

// The engine's own layer would resolve the folder's /proc link back to the long path:
// the name is kept as it is, which the system resolves when the file is opened.
int nameAsItStands(sqlite3_vfs* /*layer*/, const char* name, int size, char* out) {
    const std::size_t length = std::strlen(name);
    if (size <= 0 || length >= static_cast<std::size_t>(size) || name[0] != '/') return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

sqlite3_vfs* folderNameLayer() {
    // The system's layer in all but the naming; its calls find what they need in the
    // layer's data, copied along.
    static sqlite3_vfs* const layer = [] {
        static sqlite3_vfs made = *systemLayer();
        made.pNext = nullptr;
        made.zName = LAYER_NAME;
        made.xFullPathname = nameAsItStands;
        sqlite3_vfs_register(&made, 0);
        return &made;
    }();
    return layer;
}

}  // namespace

const char* SqliteLongPath::engineLayer() { return folderNameLayer()->zName; }

std::size_t SqliteLongPath::engineLimit() {
    return static_cast<std::size_t>(systemLayer()->mxPathname) - SqliteCompanionFiles::LONGEST_SUFFIX;
}

bool SqliteLongPath::fitsEngine(const std::filesystem::path& file) { return file.native().size() <= engineLimit(); }

SqliteLongPath::SqliteLongPath(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        systemError_ = errno;
        return;
    }
    std::string name = "/proc/self/fd/" + std::to_string(folder_);
    // Without /proc the name leads nowhere.
    if (::access(name.c_str(), F_OK) != 0) {
        systemError_ = errno;
        return;
    }
    name_ = name + "/" + file.filename().string();
}

SqliteLongPath::~SqliteLongPath() {
    if (folder_ >= 0) ::close(folder_);
}

void SqliteLongPath::keepFolderOpen() { folder_ = -1; }

}  // namespace platform::io
