#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicLevel.h"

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
