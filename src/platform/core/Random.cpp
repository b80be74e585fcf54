#include "platform/core/Random.h"

namespace platform::core {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 engine(DEFAULT_SEED);
    return engine;
}

double Random::next() {
    // 53 random bits scaled into [0, 1): never 1, whatever the engine gives.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

void Random::seed(std::uint64_t seed) { engine().seed(seed); }

}  // namespace platform::core
