/*
 * Puts a layer in front of SQLite's "unix" file system so that a test can make the engine's
 * writes, syncs or index growth fail on request. The engine opens a file through layerOpen, which
 * keeps the real file behind the layer's own; later calls come through LAYER_METHODS and are
 * passed on, unless failsNow says the call must fail. What fail() asks for and the counts live in
 * function-local statics shared by every connection, so only one FailingSqliteDisk can be in use
 * at a time.
 */
#include "support/FailingSqliteDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace test_support {
namespace {

struct Failing {
    bool active = false;
    FailingSqliteDisk::Call call = FailingSqliteDisk::Call::Write;
    int number = 0;
    // Calls of that kind still to go through before the first that fails.
    int passing = 0;
    // The number the engine asks for after a failed call.
    int lastNumber = 0;
    int writes = 0;
};

Failing& failing() {
    static Failing state;
    return state;
}

// The syncs asked so far, and the lock a reader on another thread takes.
std::mutex& syncsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<FailingSqliteDisk::Sync>& askedSyncs() {
    static std::vector<FailingSqliteDisk::Sync> asked;
    return asked;
}

std::atomic<int>& refused() {
    static std::atomic<int> count{0};
    return count;
}

int countRefusal(int code) {
    if (code == SQLITE_BUSY) ++refused();
    return code;
}

// Found by name, not as the default, so it is still the real layer once ours has become the
// default.
sqlite3_vfs* realVfs() {
    static sqlite3_vfs* const real = sqlite3_vfs_find("unix");
    return real;
}

// The layer's file: its own methods and name, the real file right after it.
struct LayerFile {
    // Must stay the first member: the engine holds the file as a sqlite3_file pointer, which is
    // cast back to LayerFile.
    sqlite3_file base;
    // Not a copy: SQLite keeps the name valid until the file is closed, and passes null for a
    // temporary file.
    const char* name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<LayerFile*>(file)->real(); }

// Calls of another kind neither fail nor use up the count. With passing at 2, two calls go through
// and bring it to 0, the third fails, and so does each one after it until heal() or a new fail().
bool failsNow(FailingSqliteDisk::Call call) {
    Failing& state = failing();
    if (!state.active || state.call != call) return false;
    if (state.passing > 0) {
        --state.passing;
        return false;
    }
    state.lastNumber = state.number;
    return true;
}

int layerClose(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }
int layerRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
int layerWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    ++failing().writes;
    // As the engine's own layer answers the system's failures.
    if (failsNow(FailingSqliteDisk::Call::Write)) return failing().number == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}
int layerTruncate(sqlite3_file* file, sqlite3_int64 size) { return real(file)->pMethods->xTruncate(real(file), size); }
int layerSync(sqlite3_file* file, int flags) {
    {
        const char* name = reinterpret_cast<LayerFile*>(file)->name;
        // Noted before the failure is decided, so a sync that fails is listed too; the lock is let
        // go before the real sync, which may be slow.
        const std::lock_guard lock(syncsLock());
        askedSyncs().push_back({name != nullptr ? name : "", std::this_thread::get_id()});
    }
    if (failsNow(FailingSqliteDisk::Call::Sync)) return SQLITE_IOERR_FSYNC;
    return real(file)->pMethods->xSync(real(file), flags);
}
int layerFileSize(sqlite3_file* file, sqlite3_int64* size) { return real(file)->pMethods->xFileSize(real(file), size); }
int layerLock(sqlite3_file* file, int level) { return countRefusal(real(file)->pMethods->xLock(real(file), level)); }
int layerUnlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
int layerCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int layerFileControl(sqlite3_file* file, int op, void* argument) {
    return real(file)->pMethods->xFileControl(real(file), op, argument);
}
int layerSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
int layerDeviceCharacteristics(sqlite3_file* file) { return real(file)->pMethods->xDeviceCharacteristics(real(file)); }
int layerShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    // The test of extend comes first, so a map that asks for no growth neither fails nor uses up
    // the count.
    if (extend != 0 && failsNow(FailingSqliteDisk::Call::IndexGrowth)) return SQLITE_IOERR_SHMSIZE;
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, out);
}
int layerShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return countRefusal(real(file)->pMethods->xShmLock(real(file), offset, n, flags));
}
void layerShmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
int layerShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int layerFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int layerUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return real(file)->pMethods->xUnfetch(real(file), offset, pointer);
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells the engine that
// the shared memory and fetch methods are there.
const sqlite3_io_methods LAYER_METHODS = {
    3,
    layerClose,
    layerRead,
    layerWrite,
    layerTruncate,
    layerSync,
    layerFileSize,
    layerLock,
    layerUnlock,
    layerCheckReservedLock,
    layerFileControl,
    layerSectorSize,
    layerDeviceCharacteristics,
    layerShmMap,
    layerShmLock,
    layerShmBarrier,
    layerShmUnmap,
    layerFetch,
    layerUnfetch,
};

int layerOpen(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* layer = reinterpret_cast<LayerFile*>(file);
    layer->base.pMethods = nullptr;
    layer->name = name;
    const int code = realVfs()->xOpen(realVfs(), name, layer->real(), flags, outFlags);
    // The engine closes a file whose methods are set even when its open failed.
    if (layer->real()->pMethods != nullptr) layer->base.pMethods = &LAYER_METHODS;
    return code;
}
// After a failure made here, gives the number passed to fail() until heal() clears it, even if
// other calls have succeeded since.
int layerGetLastError(sqlite3_vfs* /*vfs*/, int size, char* out) {
    if (failing().lastNumber != 0) return failing().lastNumber;
    return realVfs()->xGetLastError(realVfs(), size, out);
}

sqlite3_vfs& layerVfs() {
    // The real layer in all but the opening of files and the number of the last failure;
    // its other calls find what they need in the layer's data, copied along.
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs made = *realVfs();
        made.pNext = nullptr;
        // The engine sets aside this many bytes per file: LayerFile first, then the real file that
        // real() finds behind it.
        made.szOsFile = static_cast<int>(sizeof(LayerFile)) + realVfs()->szOsFile;
        made.zName = "failing-disk";
        made.xOpen = layerOpen;
        made.xGetLastError = layerGetLastError;
        return made;
    }();
    return vfs;
}

}  // namespace

// Resets the shared statics, which outlive the object, then registers the layer as the default, so
// connections that name no other file system open through it.
FailingSqliteDisk::FailingSqliteDisk() {
    failing() = {};
    refused() = 0;
    {
        const std::lock_guard lock(syncsLock());
        askedSyncs().clear();
    }
    sqlite3_vfs_register(&layerVfs(), 1);
}

FailingSqliteDisk::~FailingSqliteDisk() {
    failing() = {};
    // Once the default is unregistered SQLite may pick any other in its place; registering the
    // real one again makes it the default.
    sqlite3_vfs_unregister(&layerVfs());
    sqlite3_vfs_register(realVfs(), 1);
}

void FailingSqliteDisk::fail(Call call, int number, int after) {
    Failing& state = failing();
    state.active = true;
    state.call = call;
    state.number = number;
    state.passing = after;
}

int FailingSqliteDisk::writes() const { return failing().writes; }

int FailingSqliteDisk::refusedLocks() const { return refused(); }

std::vector<FailingSqliteDisk::Sync> FailingSqliteDisk::syncs() const {
    const std::lock_guard lock(syncsLock());
    return askedSyncs();
}

// Leaves the counts of writes and refused locks and the list of syncs as they are.
void FailingSqliteDisk::heal() {
    failing().active = false;
    failing().lastNumber = 0;
}

}  // namespace test_support
