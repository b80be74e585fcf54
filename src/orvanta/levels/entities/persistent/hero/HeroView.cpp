#include "orvanta/levels/entities/persistent/hero/HeroView.h"

namespace orvanta::levels::entities::persistent::hero {

HeroView::HeroView() = default;

void HeroView::setHeroAnimation(const std::string& animationType, const std::string& /*dress*/, bool /*normalData*/) {
    dress_.clear();
    setAnimation(animationType);
}

std::shared_ptr<platform::display::Sprite> HeroView::createBmp(const CompostViewLayerData& data) {
    return CompostView::createBmp(data);
}

}  // namespace orvanta::levels::entities::persistent::hero
