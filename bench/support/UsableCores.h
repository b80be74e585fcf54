#pragma once

// The cores this process may run on (taskset, a container's limit), at least 1: goals
// set for a number of cores, and loads that fill them, go by these rather than by every
// core of the machine.
namespace bench_support {

int usableCores();

}  // namespace bench_support
