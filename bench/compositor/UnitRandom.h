#pragma once

#include <cstdint>
#include <random>

namespace compositor {

// Uniform on [0, 1) from a generator whose output is fixed by the standard, so that the
// scenes are the same with every standard library.
class UnitRandom {
public:
    explicit UnitRandom(std::uint32_t seed) : engine_(seed) {}
    double next() { return static_cast<double>(engine_()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    std::mt19937 engine_;
};

}  // namespace compositor
