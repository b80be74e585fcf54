#include "platform/io/SqliteNoWaitLayer.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::io {
namespace {

constexpr const char* NAME_PREFIX = "pelagrin-no-wait-";

// The layer the engine calls, and the one under it that does the work: each call but the
// open is passed down as it is, so files opened here are the layer under's own.
struct Layer {
    sqlite3_vfs vfs{};
    std::string name;
};

sqlite3_vfs* under(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

// What an open of `name` may wait on, looked at without opening it and through a link as
// the open goes. The layer under opens by name, after the look: a pipe put in the
// file's place between the two is not seen.
bool mayWait(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

int openWithoutWaiting(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // A file without a name is a temporary one the layer under makes itself.
    if (name != nullptr && mayWait(name)) {
        file->pMethods = nullptr;
        errno = ENXIO;
        return SQLITE_CANTOPEN;
    }
    return under(layer)->xOpen(under(layer), name, file, flags, outFlags);
}

int removeFile(sqlite3_vfs* layer, const char* name, int syncFolder) {
    return under(layer)->xDelete(under(layer), name, syncFolder);
}
int accessFile(sqlite3_vfs* layer, const char* name, int flags, int* out) {
    return under(layer)->xAccess(under(layer), name, flags, out);
}
int fullPathname(sqlite3_vfs* layer, const char* name, int size, char* out) {
    return under(layer)->xFullPathname(under(layer), name, size, out);
}
void* dlOpen(sqlite3_vfs* layer, const char* name) { return under(layer)->xDlOpen(under(layer), name); }
void dlError(sqlite3_vfs* layer, int size, char* out) { under(layer)->xDlError(under(layer), size, out); }
void (*dlSym(sqlite3_vfs* layer, void* library, const char* symbol))() {
    return under(layer)->xDlSym(under(layer), library, symbol);
}
void dlClose(sqlite3_vfs* layer, void* library) { under(layer)->xDlClose(under(layer), library); }
int randomness(sqlite3_vfs* layer, int size, char* out) { return under(layer)->xRandomness(under(layer), size, out); }
int sleepFor(sqlite3_vfs* layer, int microseconds) { return under(layer)->xSleep(under(layer), microseconds); }
int currentTime(sqlite3_vfs* layer, double* out) { return under(layer)->xCurrentTime(under(layer), out); }
int lastError(sqlite3_vfs* layer, int size, char* out) { return under(layer)->xGetLastError(under(layer), size, out); }
int currentTimeInt64(sqlite3_vfs* layer, sqlite3_int64* out) {
    return under(layer)->xCurrentTimeInt64(under(layer), out);
}
int setSystemCall(sqlite3_vfs* layer, const char* name, sqlite3_syscall_ptr call) {
    return under(layer)->xSetSystemCall(under(layer), name, call);
}
sqlite3_syscall_ptr getSystemCall(sqlite3_vfs* layer, const char* name) {
    return under(layer)->xGetSystemCall(under(layer), name);
}
const char* nextSystemCall(sqlite3_vfs* layer, const char* name) {
    return under(layer)->xNextSystemCall(under(layer), name);
}

// A call the layer under lacks stays missing here, so the engine sees what it would.
template <class Call>
Call passedDown(Call below, Call here) {
    return below != nullptr ? here : nullptr;
}

std::unique_ptr<Layer> layerOver(sqlite3_vfs* base) {
    auto layer = std::make_unique<Layer>();
    layer->name = NAME_PREFIX + std::string(base->zName);
    sqlite3_vfs& vfs = layer->vfs;
    vfs.iVersion = base->iVersion < 3 ? base->iVersion : 3;
    vfs.szOsFile = base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = layer->name.c_str();
    vfs.pAppData = base;
    vfs.xOpen = openWithoutWaiting;
    vfs.xDelete = removeFile;
    vfs.xAccess = accessFile;
    vfs.xFullPathname = fullPathname;
    vfs.xDlOpen = passedDown(base->xDlOpen, &dlOpen);
    vfs.xDlError = passedDown(base->xDlError, &dlError);
    vfs.xDlSym = passedDown(base->xDlSym, &dlSym);
    vfs.xDlClose = passedDown(base->xDlClose, &dlClose);
    vfs.xRandomness = randomness;
    vfs.xSleep = sleepFor;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = passedDown(base->xGetLastError, &lastError);
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = passedDown(base->xCurrentTimeInt64, &currentTimeInt64);
    if (vfs.iVersion >= 3) {
        vfs.xSetSystemCall = passedDown(base->xSetSystemCall, &setSystemCall);
        vfs.xGetSystemCall = passedDown(base->xGetSystemCall, &getSystemCall);
        vfs.xNextSystemCall = passedDown(base->xNextSystemCall, &nextSystemCall);
    }
    return layer;
}

}  // namespace

const char* SqliteNoWaitLayer::over(const char* base) {
    sqlite3_vfs* const below = sqlite3_vfs_find(base);
    if (below == nullptr) return nullptr;
    // One layer over each layer under, for the life of the process (never freed: a
    // connection closed at the very end still calls it). The program has one, over the
    // engine's default; a layer made the default later gets one of its own.
    static std::mutex guard;
    static std::vector<Layer*>& layers = *new std::vector<Layer*>;
    const std::scoped_lock lock(guard);
    for (const Layer* layer : layers) {
        if (layer->vfs.pAppData == below) return layer->vfs.zName;
    }
    std::unique_ptr<Layer> made = layerOver(below);
    if (sqlite3_vfs_register(&made->vfs, 0) != SQLITE_OK) return nullptr;
    layers.push_back(made.release());
    return layers.back()->vfs.zName;
}

}  // namespace platform::io
