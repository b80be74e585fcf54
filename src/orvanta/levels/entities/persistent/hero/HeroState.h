#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/kovra/input/Touch.h"
#include "orvanta/levels/entities/IView.h"

namespace orvanta::levels::entities::persistent::hero {

class Hero;
class HeroView;

// One behaviour of the hero. A state that shows the hero owns one animation view, built
// for the state's animation in the hero's current dress and rebuilt only when the dress
// name changes.
class HeroState {
public:
    explicit HeroState(Hero& hero);
    virtual ~HeroState();
    HeroState(const HeroState&) = delete;
    HeroState& operator=(const HeroState&) = delete;

    // Builds or rebuilds the view for the current dress.
    virtual void refreshView() {}
    // Shows this state's view as the hero's only picture and plays it from the start.
    virtual void start();
    virtual void exit();
    // Null before the first refreshView.
    IView* view() const;
    HeroView* heroView() const { return view_.get(); }
    // Whether the hero is seen in this state.
    virtual bool visible() const { return false; }
    // One frame.
    virtual void update();
    // A touch began on the play area.
    virtual void onMouseDown(const com::kovra::input::Touch& /*touch*/) {}

protected:
    void setView(const std::string& id);
    // The update of a reaction: plays the view once, then the hero idles and looks at
    // the collider under it again. A view without frames ends at once.
    void updateReaction();
    Hero& hero() const { return hero_; }

private:
    bool hasView_ = false;
    std::shared_ptr<HeroView> view_;
    Hero& hero_;
    std::optional<std::string> dress_;
};

}  // namespace orvanta::levels::entities::persistent::hero
