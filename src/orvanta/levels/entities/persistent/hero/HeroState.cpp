/*
 * Keeps one state's animation view and puts it on the hero's sprite. setView has to build the view
 * before start can show it; update then passes frames on and exit stops it.
 */
#include "orvanta/levels/entities/persistent/hero/HeroState.h"

#include "orvanta/data/DressInfo.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

HeroState::HeroState(Hero& hero) : hero_(hero) {}

HeroState::~HeroState() = default;

void HeroState::start() {
    platform::display::Sprite& graphicalView = hero_.graphicalView();
    graphicalView.removeChildren();
    if (!view_) return;
    graphicalView.addChild(view_);
    // A view its state stopped on leaving starts again from its first frame; one still
    // playing (the scene before ended with its state running) goes on where it stands.
    view_->play();
}

void HeroState::exit() {
    if (hasView_) view_->stop();
}

IView* HeroState::view() const { return view_.get(); }

void HeroState::update() {
    if (hasView_) view_->update();
}

void HeroState::setView(const std::string& id) {
    // A status outside the dress table leaves the present view as it is.
    if (!hero_.heroDresses().hasDress(hero_.status())) return;
    const data::DressInfo& entry = *hero_.heroDresses().dresses()[static_cast<std::size_t>(hero_.status())];
    // Only the dress is compared, so a new id with the same dress is ignored: a state must keep to
    // one animation.
    if (dress_ == entry.dress) return;
    dress_ = entry.dress;
    if (view_) {
        // The same view object is refilled, so a sprite already holding it shows the new dress.
        view_->dispose();
    } else {
        view_ = std::make_shared<HeroView>();
    }
    view_->setHeroAnimation(id, entry.dress, entry.isNormal);
    hasView_ = true;
    view_->play();
}

void HeroState::updateReaction() {
    const HeroView* view = heroView();
    // On the last frame this fails and the hero goes idle.
    if (view != nullptr && view->currentFrame() < view->totalFrames()) {
        HeroState::update();
        return;
    }
    hero().changeState(hero().idleState());
    hero().forceRecheck();
}

}  // namespace orvanta::levels::entities::persistent::hero
