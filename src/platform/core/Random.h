#pragma once

#include <cstdint>
#include <random>

namespace platform::core {

// The program's one uniform random source on [0, 1), seeded so that a run can be
// repeated exactly.
class Random {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 20261214;

    static double next();
    static void seed(std::uint64_t seed);

private:
    static std::mt19937_64& engine();
};

}  // namespace platform::core
