#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"
#include "platform/core/Connections.h"

namespace orvanta::levels::background {
class Background;
}
namespace orvanta::levels::entities {
class EntitiesController;
}
namespace orvanta::levels::entities::persistent::hero {
class Hero;
}
namespace orvanta::levels::specialFunctionalities {
class BasicLevel;
}

namespace orvanta::levels {

class ClockWait;
class CommonLevelAssetsLoading;
class CompleteLevelPanel;
class InventoryIcons;
class LevelLoading;
class PauseMenu;

// The game state that runs one scene of a place: it loads the scene behind the waiting
// clock (first scene of a place only), puts the camera at its start, brings up the
// ground, the hero, the entities, the level behaviour, the pause menu and the inventory
// bar, and ends by leading to another scene of the place, by completing the place, or
// by leaving it for the menu, the title or the extras.
//
// A level may be disposed at any moment (the player leaves while it loads, the shell
// ends the run): a load still under way is dropped and reaches nothing, and the shared
// hooks (the context's entity controller, the hero's listeners, the camera's reference)
// are cleared only while they are still this level's.
class Level : public com::kovra::core::GameState {
public:
    // The exits of levelExit.
    static constexpr int EXIT_MENU = 0;
    static constexpr int EXIT_ROBOT = 1;
    static constexpr int EXIT_ENTER = 99;
    static constexpr const char* LEVEL_COMPLETED = "LevelCompleted";

    explicit Level(const std::string& id);
    // On a loop of the caller's (tests).
    Level(const std::string& id, com::kovra::core::CoreLoop& loop);
    ~Level() override;

    void init() override;
    void dispose() override;
    void clearStateAssets() override;

    // Pauses (true) or resumes (false) the entities, the hero and the playing sounds;
    // the behaviour, the bar, the panels and the camera go on. Before play starts it
    // only remembers the choice for the start.
    void setPause(bool value);
    // Leaves the place: 0 for the menu, 99 for the title, anything else for the extras.
    // Once: a second exit (a second tap on the completion panel) does nothing.
    void levelExit(int exitType = EXIT_MENU);

    // What tests, the tour and the pause menu read.
    bool isLoading() const { return !started_; }
    bool isPlaying() const { return started_ && !finished_; }
    bool isCompleted() const { return completed_; }
    bool isPaused() const { return paused_; }
    bool isFirstTime() const { return firstTime_; }
    const std::shared_ptr<entities::EntitiesController>& entitiesController() const { return entitiesController_; }
    const std::shared_ptr<entities::persistent::hero::Hero>& hero() const { return hero_; }
    const std::shared_ptr<ClockWait>& clockWait() const { return clockWait_; }
    const std::shared_ptr<PauseMenu>& pauseMenu() const { return pauseMenu_; }
    const std::shared_ptr<CompleteLevelPanel>& completeLevelPanel() const { return completeLevelPanel_; }
    const std::shared_ptr<InventoryIcons>& inventoryIcons() const { return inventoryIcons_; }
    const std::shared_ptr<background::Background>& background() const { return background_; }
    bool hasExtraClass() const { return hasExtraClass_; }

protected:
    void update() override;

    virtual void onAssetsLoaded();
    virtual void onClockMoved();
    // Builds the pause menu and the bar and starts the entities.
    virtual void start();
    // Starts decoding the libraries of the screens this scene leads to.
    virtual void decodeNextScreensAhead();
    void clearExtraClass();
    void inLevelChangeState(const std::string& level);
    void anotherStateOfCurrentLevel(const std::string& level);
    virtual void levelCompleted();
    void clearLevel();
    void finishedState(const std::string& type, const std::string& newState);
    // The shared parts of start() and of the final level's.
    void startWith(std::shared_ptr<PauseMenu> pauseMenu);
    // The outcome is fixed: later "Level" events and completions do nothing.
    void markCompleted() { completed_ = true; }

    std::shared_ptr<background::Background> background_;
    std::shared_ptr<entities::EntitiesController> entitiesController_;
    std::shared_ptr<entities::persistent::hero::Hero> hero_;
    bool toAnotherStateSameLevel_ = false;
    std::shared_ptr<PauseMenu> pauseMenu_;
    std::shared_ptr<InventoryIcons> inventoryIcons_;
    std::shared_ptr<CompleteLevelPanel> completeLevelPanel_;
    bool hasExtraClass_ = false;
    std::unique_ptr<specialFunctionalities::BasicLevel> extraClass_;
    std::shared_ptr<ClockWait> clockWait_;
    bool firstTime_ = false;
    std::shared_ptr<LevelLoading> levelLoading_;

private:
    // A scene that cannot be played (reported) is marked as lost and leaves for the menu,
    // as the pause menu's exit would.
    void abandon(const std::string& why);
    void releaseSharedHooks();

    bool started_ = false;
    bool finished_ = false;
    bool completed_ = false;
    bool paused_ = false;
    bool disposed_ = false;
    com::kovra::core::CoreLoop* loop_;
    // The scene's files and libraries while they load.
    std::unique_ptr<CommonLevelAssetsLoading> assetsLoading_;
    // The hero's events reaching this scene's entities.
    platform::core::Connection heroEvents_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
