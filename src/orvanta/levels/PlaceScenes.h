#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// The scenes of a place as their level files tell it, read when the place's inventory is,
// so that what its rules ask of an entity can be held against every scene that may hold
// it: the scene being loaded, and every scene its entities lead to through their "Level"
// events, and on from those, whose level file names the same inventory. The others are
// read with nothing said: what is wrong with a scene's file is told when it is played.
class PlaceScenes {
public:
    // `first` is the scene being loaded, read already; `inventory` the place's inventory
    // file, however a path spells it.
    PlaceScenes(std::shared_ptr<const data::LevelData> first, const std::string& inventory);

    // The scene being loaded first, then the others in the order they are reached.
    const std::vector<std::shared_ptr<const data::LevelData>>& scenes() const { return scenes_; }
    // Whether every scene led to could be read: one that could not may be of the place,
    // and hold an entity no scene here has.
    bool everySceneRead() const { return everySceneRead_; }

private:
    std::vector<std::shared_ptr<const data::LevelData>> scenes_;
    bool everySceneRead_ = true;
};

}  // namespace orvanta::levels
