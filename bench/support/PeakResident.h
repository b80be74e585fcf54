#pragma once

namespace bench_support {

// The process's peak resident size so far as the kernel counts it (VmHWM of
// /proc/self/status), in MB of 1024 KiB; -1 when the system does not say.
double peakResidentMegabytes();

}  // namespace bench_support
