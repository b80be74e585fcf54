#pragma once

#include <functional>
#include <memory>
#include <string>

namespace com::kovra::loader {
class GroupLoading;
}

namespace orvanta::levels {

// The first step of starting a scene: reads its level file (and, on the first scene of
// a place, the place's shared sound set and its inventory, whose names are held against
// every scene of the place: PlaceScenes), reads its sound set, and loads the libraries it
// needs as one group. The callback runs once the last library is in, always on a later
// tick than the one that made this, and only while this is held: the scene drops it to
// drop the answer. The scene's own libraries are registered as stateId + "_" + file name,
// the place's shared ones (first scene only) as "commons_" + file name.
class CommonLevelAssetsLoading {
public:
    // MainData::levelData must be set for the scene (its path is read). Without it, or
    // without the lists of its level file, nothing is loaded and the callback never runs.
    [[nodiscard]] CommonLevelAssetsLoading(std::function<void()> callBack, const std::string& stateId);
    ~CommonLevelAssetsLoading();
    CommonLevelAssetsLoading(const CommonLevelAssetsLoading&) = delete;
    CommonLevelAssetsLoading& operator=(const CommonLevelAssetsLoading&) = delete;

private:
    std::unique_ptr<com::kovra::loader::GroupLoading> libraries_;
};

}  // namespace orvanta::levels
