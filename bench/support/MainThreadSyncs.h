#pragma once

namespace bench_support {

// The fsync and fdatasync calls made on the process's main thread (the thread main() runs
// on) since it started. The kernel keeps no count of a thread's syncs, so a program that
// links this file has its own fsync and fdatasync in place of the C library's: each counts
// the call and passes it on. Every caller in the process reaches them, the database
// engine's shared library too (the executable exports them, as it does every definition
// a shared library it links asks for); only a sync made without the C library's
// functions (a raw system call) would pass uncounted.
int mainThreadSyncs();

}  // namespace bench_support
