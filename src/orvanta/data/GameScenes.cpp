/*
 * Tells whether a scene exists by looking for its level file; an empty name is refused before a
 * path is built.
 */
#include "orvanta/data/GameScenes.h"

#include "com/kovra/utils/FileUtils.h"
#include "orvanta/data/LevelData.h"

namespace orvanta::data {

bool GameScenes::has(const std::string& name) {
    return !name.empty() && com::kovra::utils::FileUtils::isFile(LevelData::fileOf(name));
}

}  // namespace orvanta::data
