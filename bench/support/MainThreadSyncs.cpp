/*
 * Counts syncs by standing in front of the C library: fsync and fdatasync here count the call,
 * then forward to the real function.
 */
#include "support/MainThreadSyncs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace bench_support {
namespace {

std::atomic<int>& counted() {
    static std::atomic<int> syncs{0};
    return syncs;
}

void count() {
    // On Linux the main thread's id equals the process id; other threads' calls are forwarded
    // uncounted.
    if (::gettid() == ::getpid()) ++counted();
}

using Sync = int (*)(int);

// The C library's own, found past this program's.
Sync next(const char* name) { return reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name)); }

}  // namespace

int mainThreadSyncs() { return counted(); }

}  // namespace bench_support

extern "C" int fsync(int fd) {
    static const bench_support::Sync real = bench_support::next("fsync");
    bench_support::count();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const bench_support::Sync real = bench_support::next("fdatasync");
    bench_support::count();
    return real(fd);
}
