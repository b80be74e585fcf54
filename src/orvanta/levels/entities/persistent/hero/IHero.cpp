/*
 * Passes the current hero in and out of the Singleton slot for IHero, so callers depend on the
 * interface alone.
 */
#include "orvanta/levels/entities/persistent/hero/IHero.h"

#include <utility>

#include "platform/core/Singleton.h"

namespace orvanta::levels::entities::persistent::hero {

std::shared_ptr<IHero> IHero::getInstance() { return platform::core::Singleton<IHero>::current(); }

void IHero::setInstance(std::shared_ptr<IHero> hero) { platform::core::Singleton<IHero>::set(std::move(hero)); }

}  // namespace orvanta::levels::entities::persistent::hero
