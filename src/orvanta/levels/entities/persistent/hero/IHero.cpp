#include "orvanta/levels/entities/persistent/hero/IHero.h"

#include <utility>

#include "platform/core/Singletons.h"

namespace orvanta::levels::entities::persistent::hero {

namespace {
std::shared_ptr<IHero>& current() {
    static std::shared_ptr<IHero> hero;
    return hero;
}

// A test starts from what a fresh process has: the slot empty.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { current() = nullptr; });
}  // namespace

std::shared_ptr<IHero> IHero::getInstance() { return current(); }

void IHero::setInstance(std::shared_ptr<IHero> hero) { current() = std::move(hero); }

}  // namespace orvanta::levels::entities::persistent::hero
