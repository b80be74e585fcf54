#pragma once

#include <functional>
#include <string>

namespace orvanta::levels {

// The first step of starting a scene: reads its level file (and, on the first scene of
// a place, the place's inventory and shared sound set), reads its sound set, and loads
// the libraries it needs as one group. The callback runs once the last library is in.
// The scene's own libraries are registered as stateId + "_" + file name, the place's
// shared ones (first scene only) as "commons_" + file name.
class CommonLevelAssetsLoading {
public:
    // MainData::levelData must be set for the scene (its path is read).
    CommonLevelAssetsLoading(std::function<void()> callBack, const std::string& stateId);
};

}  // namespace orvanta::levels
