#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/kovra/core/GameState.h"

namespace orvanta::levels::entities {
class EntitiesController;
}
namespace platform::display {
class DisplayObject;
}

namespace orvanta::levels::entities::persistent::hero {
class Hero;
}

namespace app::demo {

// A scene of the demo's places, played in the level's place until the level exists:
// the scene's files and libraries are loaded, its art rasterised, its ground read, its
// entities built and the hero placed on the quay. A "Level" event leads to another scene of the
// place (its entities stored) or, at "LevelCompleted", back to the title.
class HarbourDemoState : public com::kovra::core::GameState {
public:
    explicit HarbourDemoState(const std::string& name);
    ~HarbourDemoState() override;

    void init() override;
    void dispose() override;

    // Whether the scene's entities stand (the libraries are in).
    bool isPlaying() const { return controller_ != nullptr; }
    const std::shared_ptr<orvanta::levels::entities::EntitiesController>& controller() const { return controller_; }
    const std::shared_ptr<orvanta::levels::entities::persistent::hero::Hero>& hero() const { return hero_; }
    // How the scene ended: "" while it runs, then the "Level" event's text.
    const std::string& outcome() const { return outcome_; }

protected:
    void update() override;
    // Only the scene's own libraries and art go when play moves to another scene of the
    // place; everything of the place goes when play leaves it.
    void clearStateAssets() override;

private:
    void onCommonParts();
    void onAssetsLoaded();
    void rasteriseArt();
    void onCompleted(const std::string& event);
    void addView(const std::shared_ptr<platform::display::DisplayObject>& view, int layerId);

    std::shared_ptr<orvanta::levels::entities::EntitiesController> controller_;
    std::shared_ptr<orvanta::levels::entities::persistent::hero::Hero> hero_;
    std::vector<std::pair<std::shared_ptr<platform::display::DisplayObject>, int>> views_;
    std::vector<std::string> ownLibraries_;
    std::string outcome_;
    bool leavesPlace_ = true;
    int framesSinceCompletion_ = -1;
};

}  // namespace app::demo
