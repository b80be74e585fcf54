#include "orvanta/levels/entities/persistent/hero/IHero.h"

#include <utility>

namespace orvanta::levels::entities::persistent::hero {

namespace {
std::shared_ptr<IHero>& current() {
    static std::shared_ptr<IHero> hero;
    return hero;
}
}  // namespace

std::shared_ptr<IHero> IHero::getInstance() { return current(); }

void IHero::setInstance(std::shared_ptr<IHero> hero) { current() = std::move(hero); }

}  // namespace orvanta::levels::entities::persistent::hero
