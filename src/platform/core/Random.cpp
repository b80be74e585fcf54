#include "platform/core/Random.h"

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { Random::seed(Random::DEFAULT_SEED); });
}  // namespace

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
