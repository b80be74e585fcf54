#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "orvanta/levels/specialFunctionalities/NeededStates.h"

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

// A snake hides in a lava floor of six tiles, three on each side. Once the hero first
// reaches tile 1, every hidden phase of the snake that lasts longer than FRAMES_OUT makes
// it rise on the tile opposite the hero, bringing both bombs along. Picking "SnakeWon"
// ends it all.
class LavaRoom : public BasicLevel {
public:
    static constexpr const char* NAME = "LavaRoom";
    static constexpr int FRAMES_OUT = 40;
    static constexpr int TILES = 6;
    // The snake hides as "Empty<n>" and rises as "Appear<n>", n from 1 to this.
    static constexpr int SNAKE_PHASES = 3;
    // Strictly closer than this to tile 1 starts the cycle.
    static constexpr double START_DISTANCE = 30;

    LavaRoom();

    // The entities the room acts on: the snake, both bombs and the six tiles.
    static std::vector<std::string> entityNames();
    // The states it puts them in: the snake's rise from each hidden phase it has, without
    // which the room cannot be won, and the hero bomb back where it lies, which it can.
    static std::vector<NeededStates::State> stateNames();

    void update() override;
    void dispose() override;

    int timelapse() const { return timelapse_; }
    bool isWaitingForStart() const { return checkStart_; }
    bool isCycling() const { return checkOut_; }

private:
    using Entity = std::weak_ptr<entities::components::EntityComposer>;

    void checkOut();
    void checkStart();
    void showSnake();
    // Moves the hero bomb's record to x, so that its next states stand there.
    void rewriteHeroBombRecord(int id, int x) const;

    int timelapse_ = 0;
    Entity snake_;
    Entity bomb_;
    Entity heroBomb_;
    // Tile number (1 to 6) to the x of that tile's ground; a tile the scene lacks has no
    // entry and is never the hero's nor the snake's.
    std::map<int, double> positions_;
    bool checkStart_ = false;
    bool checkOut_ = false;
};

}  // namespace orvanta::levels::specialFunctionalities
