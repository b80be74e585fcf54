#include "platform/io/SqliteLongPath.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/Singletons.h"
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

struct Registration {
    std::mutex guard;
    // The system's layer in all but the naming; its calls find what they need in the
    // layer's data, copied along. Never freed: a connection closed at the very end still
    // calls it.
    sqlite3_vfs layer{};
    bool registered = false;
    // The engine's answer to the last registration that it refused.
    int refusedWith = SQLITE_OK;
    // A test's answer in place of the engine's.
    int fault = SQLITE_OK;
};

Registration& registration() {
    static auto* const made = new Registration();
    return *made;
}

// A test's refusal ends with it.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    const std::lock_guard lock(registration().guard);
    registration().fault = SQLITE_OK;
});

// The layer, registered the first time it is asked for and again after a refusal; null
// while the engine refuses it.
sqlite3_vfs* folderNameLayer() {
    Registration& state = registration();
    const std::lock_guard lock(state.guard);
    if (state.registered) return &state.layer;
    sqlite3_vfs* const system = systemLayer();
    if (system == nullptr) {
        state.refusedWith = SQLITE_NOTFOUND;
        return nullptr;
    }
    state.layer = *system;
    state.layer.pNext = nullptr;
    state.layer.zName = LAYER_NAME;
    state.layer.xFullPathname = nameAsItStands;
    const int code = state.fault != SQLITE_OK ? state.fault : sqlite3_vfs_register(&state.layer, 0);
    state.registered = code == SQLITE_OK;
    state.refusedWith = code;
    return state.registered ? &state.layer : nullptr;
}

}  // namespace

const char* SqliteLongPath::engineLayer() {
    sqlite3_vfs* const layer = folderNameLayer();
    return layer != nullptr ? layer->zName : nullptr;
}

std::string SqliteLongPath::registrationRefused() {
    Registration& state = registration();
    const std::lock_guard lock(state.guard);
    return state.refusedWith == SQLITE_NOTFOUND && systemLayer() == nullptr ? "the engine has no layer \"unix\""
                                                                            : sqlite3_errstr(state.refusedWith);
}

void SqliteLongPath::setRegistrationFault(int code) {
    Registration& state = registration();
    const std::lock_guard lock(state.guard);
    state.fault = code;
    if (code != SQLITE_OK && state.registered) {
        sqlite3_vfs_unregister(&state.layer);
        state.registered = false;
    }
}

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
