#include "orvanta/levels/entities/persistent/hero/HeroState.h"

#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"

namespace orvanta::levels::entities::persistent::hero {

HeroState::HeroState(Hero& hero) : hero_(hero) {}

HeroState::~HeroState() = default;

void HeroState::start() {}

void HeroState::exit() {}

IView* HeroState::view() const { return view_.get(); }

void HeroState::update() {}

void HeroState::setView(const std::string& /*id*/) {}

}  // namespace orvanta::levels::entities::persistent::hero
