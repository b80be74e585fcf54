// A program started with this library preloaded (LD_PRELOAD) meets a disk that never
// finishes the syncs its other threads make of the folder PELAGRIN_HOLD_SYNCS_UNDER names
// or of anything in it: each such fsync or fdatasync waits for the rest of the run (at
// most HELD_SECONDS) before it is passed on to the C library's. The main thread's are
// passed on at once, as are all of them while the variable is unset or empty. Every caller
// in the process reaches these two, the database engine's shared library too: they stand
// before the C library's in the search order.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned HELD_SECONDS = 120;

using Sync = int (*)(int);

Sync next(const char* name) { return reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name)); }

const std::string& heldFolder() {
    static const std::string folder = [] {
        const char* named = std::getenv("PELAGRIN_HOLD_SYNCS_UNDER");
        return std::string(named != nullptr ? named : "");
    }();
    return folder;
}

// The path `descriptor` was opened by, as the system names it now.
std::string pathOf(int descriptor) {
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

void holdIfAsked(int descriptor) {
    const std::string& folder = heldFolder();
    if (folder.empty() || ::gettid() == ::getpid()) return;
    const std::string path = pathOf(descriptor);
    const bool inside = path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                                           path[folder.size()] == '/');
    if (!inside) return;
    // Slept in pieces: a signal the program catches cuts one short, not the hold.
    for (unsigned left = HELD_SECONDS; left > 0;) left = ::sleep(left);
}

}  // namespace

extern "C" int fsync(int fd) {
    static const Sync real = next("fsync");
    holdIfAsked(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const Sync real = next("fdatasync");
    holdIfAsked(fd);
    return real(fd);
}
