/*
 * Shifts the eye's view from its home x, computed anew from that home each time so that shifts
 * never add up. The first update places the eye whatever the hero is doing; later ones act only
 * while the hero walks.
 */
#include "orvanta/levels/specialFunctionalities/EyeFollow.h"

#include <cmath>

#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "platform/core/Convert.h"

namespace orvanta::levels::specialFunctionalities {

using entities::persistent::hero::IHero;

EyeFollow::EyeFollow(entities::components::EntityComposer* entityComposer) : BasicFunctionality(entityComposer) {
    if (entityComposer_ != nullptr) x_ = platform::core::Convert::toInt32(entityComposer_->x());
}

void EyeFollow::update() {
    if (!init_) {
        calculateMovement();
        init_ = true;
        return;
    }
    const auto hero = IHero::getInstance();
    if (hero != nullptr && hero->isWalking()) calculateMovement();
}

void EyeFollow::calculateMovement() {
    const auto hero = IHero::getInstance();
    if (entityComposer_ == nullptr || hero == nullptr) return;
    entities::IView* view = entityComposer_->viewEntity().view();
    if (view == nullptr) return;
    const int distance = x_ - hero->x();
    // DIVISOR is a double, so the fraction is kept. Home 100 and hero 450 give distance -350,
    // offset 5 and a view at 105; a hero at -250 gives 95.
    const double offset = std::abs(distance) / DIVISOR;
    view->setX(distance < 1 ? x_ + offset : x_ - offset);
}

}  // namespace orvanta::levels::specialFunctionalities
