#pragma once

namespace platform::core {

// The cores this process may run on (taskset, a container's limit), at least 1: work
// spread over threads, and goals and loads set for a number of cores, go by these rather
// than by every core of the machine.
int usableCores();

// A test's way to stand on a machine of `cores` usable cores without pinning the test
// process: usableCores answers `cores` from then on (0: the system's count again).
void overrideUsableCores(int cores);

}  // namespace platform::core
