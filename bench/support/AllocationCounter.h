#pragma once

#include <cstdint>

// A benchmark that links this counts every operator new of its program, so that a
// stretch of code can be checked for heap traffic by the difference of two readings.
namespace bench_support {

std::uint64_t allocationsSoFar();

}  // namespace bench_support
