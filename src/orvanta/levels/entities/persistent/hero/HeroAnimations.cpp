/*
 * Builds the resolvers through which the hero's animation and piece names are looked up, and runs
 * the state animation names through one of them. Both come from one helper, so they share the same
 * notice settings and list name and differ only in the kind of name.
 */
#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"

#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"

namespace orvanta::levels::entities::persistent::hero {

namespace {
data::NameResolver resolverFor(const char* kind) {
    return data::NameResolver(
        {.whole = "the hero", .weight = data::DamageNotice::Weight::PlaysWithout, .role = "the animation list"},
        HeroAnimations::listFile(), kind);
}
}  // namespace

std::string HeroAnimations::listFile() {
    return data::DamageNotice::fileName(data::MainData::assetsPath() + "/commons/animations");
}

data::NameResolver HeroAnimations::animations() { return resolverFor("animation"); }

data::NameResolver HeroAnimations::pieces() { return resolverFor("piece"); }

void HeroAnimations::check() {
    const auto& registry = data::entity::compostView::CompostViewsData::getInstance();
    const auto resolver = animations();
    // The animations found are dropped here, so the registry has to be loaded before this call.
    for (const char* name : ALL) {
        resolver.resolve(name, [&registry](const std::string& id) { return registry.getAnimation(id); });
    }
}

}  // namespace orvanta::levels::entities::persistent::hero
