#include "platform/core/Singletons.h"

#include <utility>
#include <vector>

namespace platform::core {
namespace {

struct Instance {
    void (*dispose)();
    void (*release)();
};

// Never destroyed: an instance may be made or let go of while statics are torn down.
std::vector<Instance>& instances() {
    static auto* const made = new std::vector<Instance>();
    return *made;
}

std::vector<std::function<void()>>& staticResets() {
    static auto* const resets = new std::vector<std::function<void()>>();
    return *resets;
}

}  // namespace

bool Singletons::atReset(std::function<void()> reset) {
    staticResets().push_back(std::move(reset));
    return true;
}

void Singletons::made(void (*dispose)(), void (*release)()) {
    for (const Instance& known : instances()) {
        if (known.release == release) return;
    }
    instances().push_back({dispose, release});
}

void Singletons::resetAll() {
    // A destructor may reach for an instance already let go of and so make a new one: a
    // few rounds take those too (a chain of them longer than that is not expected).
    for (int round = 0; round < 8 && !instances().empty(); ++round) {
        const std::vector<Instance> current = std::exchange(instances(), {});
        for (auto it = current.rbegin(); it != current.rend(); ++it) {
            it->dispose();
        }
        for (auto it = current.rbegin(); it != current.rend(); ++it) it->release();
    }
    const auto& resets = staticResets();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace platform::core
