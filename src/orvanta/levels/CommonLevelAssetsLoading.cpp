#include "orvanta/levels/CommonLevelAssetsLoading.h"

#include <vector>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/GroupLoaderItem.h"
#include "com/kovra/loader/GroupLoading.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/SceneFileRecords.h"
#include "orvanta/data/SceneReferences.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::levels {

using com::kovra::loader::GroupLoaderItem;
using data::MainData;

namespace {
// A scene plays on without its sounds; the player hears which list was lost, once.
std::shared_ptr<data::sound::SoundsData> soundsOf(const std::string& stateId, const std::string& path) {
    const std::string file = data::DamageNotice::fileName(path);
    std::string why;
    auto sounds = MainData::loadSoundsData(file, &why);
    if (!why.empty()) {
        data::DamageNotice::tell({.whole = "the scene " + stateId,
                                  .weight = data::DamageNotice::Weight::PlaysWithout,
                                  .part = "its sounds",
                                  .role = "the sound list"},
                                 file, why);
    }
    return sounds;
}
}  // namespace

CommonLevelAssetsLoading::CommonLevelAssetsLoading(std::function<void()> callBack, const std::string& stateId) {
    const auto& level = MainData::levelData;
    if (level == nullptr) {
        com::kovra::errors::throwError("no level to load for " + stateId);
        return;
    }
    const bool firstSceneOfPlace = MainData::inventoryData == nullptr;
    const std::string levelFile = level->path + "lev";
    // What the level file's readers drop, and the names it gives that lead nowhere (once
    // the place's inventory is in), may leave the scene impossible to finish.
    const data::SceneFileRecords levelRecords(stateId, "its level file", levelFile);
    std::string why;
    if (const auto document = MainData::loadXml(levelFile, &why)) {
        level->parseData(document->root());
    } else {
        // The scene is left at once: the player hears why, quiet run or not.
        levelRecords.tellUnreadable(why);
    }

    const auto& files = level->filesData();
    // A scene without its level file's lists is left at its start: nothing is loaded for it.
    if (files == nullptr) return;

    std::vector<GroupLoaderItem> items;
    const auto add = [&](const std::string& owner, const std::string& name) {
        items.push_back(
            {.id = data::FilesData::libraryId(owner, name), .path = level->path + name, .isForState = true});
    };
    for (const std::string& name : files->assetsFiles) add(stateId, name);
    if (!files->partsAssets.empty()) add(stateId, files->partsAssets);
    if (firstSceneOfPlace) {
        // A level file that names no inventory gives the place an empty one: read, the
        // scene's folder would be reported as a folder, hiding why.
        const std::string& inventory = files->inventoryData;
        if (inventory.empty()) {
            com::kovra::errors::RejectedRecords::report("level file without inventory: " + stateId);
            MainData::inventoryData = std::make_shared<data::inventory::InventoryData>(platform::io::XmlNode());
        } else {
            // Without its items the place cannot be completed.
            const std::string inventoryFile = data::DamageNotice::fileName(level->path + inventory);
            const data::SceneFileRecords inventoryRecords(stateId, "its inventory", inventoryFile);
            std::string unread;
            MainData::inventoryData = MainData::loadInventoryData(inventoryFile, &unread);
            if (!unread.empty()) inventoryRecords.tellUnreadable(unread);
            inventoryRecords.tell();
        }
        for (const std::string& name : files->commonAssetsFiles) add(data::FilesData::COMMONS, name);
        if (!files->partsCAssets.empty()) add(data::FilesData::COMMONS, files->partsCAssets);
        if (!files->soundCommons.empty()) {
            MainData::soundsLevelData = soundsOf(stateId, level->path + files->soundCommons);
            if (MainData::soundsLevelData)
                sound::SoundTypesManager::getInstance()->loadSounds(*MainData::soundsLevelData);
        }
    }
    // An inventory that could not be read is told as such, not as every name it lacks.
    if (MainData::inventoryData != nullptr && MainData::inventoryData->wasRead()) {
        const std::string& inventory = files->inventoryData;
        data::SceneReferences::report(
            *level, *MainData::inventoryData,
            inventory.empty() ? "of the place" : data::DamageNotice::fileName(level->path + inventory));
    }
    levelRecords.tell();
    level->soundsData = soundsOf(stateId, level->path + "soundData");
    if (level->soundsData) sound::SoundTypesManager::getInstance()->loadSounds(*level->soundsData);

    // A library lost leaves the scene black or without what the player must use. A scene
    // that needs none goes on at the next tick all the same.
    libraries_ = std::make_unique<com::kovra::loader::GroupLoading>(
        items, std::move(callBack), [stateId](const GroupLoaderItem& item) {
            data::NeededLibrary::tellLost(item.id, item.path, {.whole = "the scene " + stateId, .role = "its library"});
        });
}

CommonLevelAssetsLoading::~CommonLevelAssetsLoading() = default;

}  // namespace orvanta::levels
