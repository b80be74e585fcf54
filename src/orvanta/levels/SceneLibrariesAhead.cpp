/*
 * Reads a scene's level file early and hands the library files it names to AssetsLibrary for
 * decoding. decodeScenesAfter repeats this for each scene that ScenesLedTo finds.
 */
#include "orvanta/levels/SceneLibrariesAhead.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/ScenesLedTo.h"
#include "platform/core/DeferredReports.h"

namespace orvanta::levels {

using com::kovra::loader::AssetsLibrary;
using data::MainData;

void SceneLibrariesAhead::decode(const std::string& sceneId, bool firstSceneOfPlace) {
    // Ahead of need: what is wrong with the scene's file is reported when it is played.
    const platform::core::DeferredReports dropped;
    com::kovra::errors::RejectedRecords rejected;
    const auto scene = MainData::loadLevelData(sceneId, rejected);
    // A level file that can't be read, or that names no files, ends the work quietly.
    if (scene == nullptr || scene->filesData() == nullptr) return;
    const data::FilesData& files = *scene->filesData();
    const std::string& folder = scene->path;
    const auto ahead = [&folder](const std::string& name) {
        // An empty name is skipped; joined to the folder it would ask for the folder itself.
        if (!name.empty()) AssetsLibrary::decodeAhead(folder + name);
    };
    for (const std::string& name : files.assetsFiles) ahead(name);
    ahead(files.partsAssets);
    if (!firstSceneOfPlace) return;
    for (const std::string& name : files.commonAssetsFiles) ahead(name);
    ahead(files.partsCAssets);
}

void SceneLibrariesAhead::decodeScenesAfter(const data::LevelData& scene) {
    // Passing false leaves out the common libraries, which are decoded ahead only for a place's
    // first scene.
    for (const std::string& id : ScenesLedTo::from(scene)) decode(id, false);
}

}  // namespace orvanta::levels
