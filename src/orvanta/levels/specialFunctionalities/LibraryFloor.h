#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "orvanta/levels/specialFunctionalities/NeededStates.h"

namespace orvanta::levels::specialFunctionalities {

// A floor of tiles on four ground lines of which only the tiles around the walking hero
// show: tiles appear ahead of the hero and vanish behind it. Once "FloorRight" is picked
// the whole floor is revealed, one random tile a frame, and the floor stops following
// the hero.
class LibraryFloor : public BasicLevel {
public:
    static constexpr const char* NAME = "LibraryFloor";
    static constexpr int TILE_WIDTH = 106;
    static constexpr int FIRST_TILE = 1;
    static constexpr int LAST_TILE = 13;
    static constexpr int GROUNDS = 4;
    // The appear and disappear animations are this long: a turn half-way plays the
    // other one from the mirrored frame.
    static constexpr int TURN_FRAMES = 20;

    // `draw` answers uniform numbers in [0, 1); the game's random source by default.
    explicit LibraryFloor(std::function<double()> draw = {});

    void update() override;
    void dispose() override;

    // The entities the floor acts on: the floor piece of every tile but the hole, "Ground"
    // and the tile's key.
    static std::vector<std::string> entityNames();
    // The states it turns an entity with these states through as its tile shows and hides:
    // the floor can be set right without any of them.
    static std::vector<NeededStates::State> stateNames(const std::string& entity,
                                                       const std::vector<std::string>& states);
    // The state an entity in `state` shows its tile in ("Empty2": "Appear2"), or hides it
    // in ("Idle2": "Disappear2"); empty when it stays.
    static std::string appearing(const std::string& state);
    static std::string disappearing(const std::string& state);
    // "0x01" for ground 0, tile 1.
    static std::string tileKey(int ground, int tile);
    // The frame an animation turned around at `frame` plays on from; never below 1.
    static int turnFrame(int frame);

    bool isCompleted() const { return levelCompleted_; }
    bool isAppearingAll() const { return isAppearingAll_; }
    std::size_t tilesLeftToAppear() const { return tilesToAppearAll_.size(); }

private:
    void appearAll();
    void nextToAppear();
    void checkTileToDisappear(int tileGround, int id);
    void checkTileToAppear(int tileGround, int id);
    void forEachOfTile(int tileGround, int id, void (LibraryFloor::*action)(int));
    void standardDisappearAction(int entityId);
    void standardAppearAction(int entityId);
    // Puts the entity in the state `rule` gives for its own; an animation of the other way
    // under way (its state starts with `turning`) is turned around.
    static void changeTile(int entityId, std::string (*rule)(const std::string&), std::string_view turning);
    // Requests `newState`, then plays the entity's animation from the mirror of `frame`.
    static void turnAround(int entityId, const std::string& newState, int frame);

    std::function<double()> draw_;
    int currentTile_ = 0;
    int currentGround_ = 0;
    std::map<std::string, std::vector<int>> entitiesRelatedToTile_;
    // The floor piece of each tile key the scene has.
    std::map<std::string, int> floorPieces_;
    bool levelCompleted_ = false;
    bool isAppearingAll_ = false;
    bool levelStarted_ = false;
    std::vector<std::string> tilesToAppearAll_;
};

}  // namespace orvanta::levels::specialFunctionalities
