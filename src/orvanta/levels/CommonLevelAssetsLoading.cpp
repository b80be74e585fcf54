#include "orvanta/levels/CommonLevelAssetsLoading.h"

#include <vector>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/GroupLoaderItem.h"
#include "com/kovra/loader/GroupLoading.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/SceneReferences.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/inventory/InventoryReferences.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/PlaceScenes.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::levels {

using com::kovra::loader::GroupLoaderItem;
using data::MainData;

namespace {
// A scene plays on without its sounds; the player hears which list was lost, or had a
// record rejected, once. The list is gathered by itself: what it loses is sounds.
std::shared_ptr<data::sound::SoundsData> soundsOf(const std::string& stateId, const std::string& path) {
    data::FileRecords records({.whole = "the scene " + stateId,
                               .weight = data::DamageNotice::Weight::PlaysWithout,
                               .part = "its sounds",
                               .role = "the sound list"},
                              data::DamageNotice::fileName(path));
    std::string why;
    auto sounds = MainData::loadSoundsData(records.file(), records.rejected(), &why);
    if (why.empty()) {
        records.tell();
    } else {
        records.tellUnreadable(why);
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
    // What the level file's readers drop, and the names it gives that lead nowhere (once
    // the place's inventory is in), may leave the scene impossible to finish.
    data::FileRecords levelRecords({.whole = "the scene " + stateId, .role = "its level file"}, level->file());
    // The scene is left at once when its file cannot be read: the player hears why, quiet
    // run or not.
    if (std::string why; !MainData::readLevelFile(*level, levelRecords.rejected(), &why)) {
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
    // What the place's inventory drops, and the names it gives that lead nowhere in the
    // place, may leave the place impossible to complete.
    const std::string& inventory = files->inventoryData;
    data::FileRecords inventoryRecords({.whole = "the scene " + stateId, .role = "its inventory"},
                                       data::DamageNotice::fileName(level->path + inventory));
    if (firstSceneOfPlace) {
        // A level file that names no inventory gives the place an empty one: read, the
        // scene's folder would be reported as a folder, hiding why.
        if (inventory.empty()) {
            levelRecords.rejected().report("level file without inventory: " + stateId);
            MainData::inventoryData =
                std::make_shared<data::inventory::InventoryData>(platform::io::XmlNode(), inventoryRecords.rejected());
        } else {
            // Without its items the place cannot be completed.
            std::string unread;
            MainData::inventoryData =
                MainData::loadInventoryData(inventoryRecords.file(), inventoryRecords.rejected(), &unread);
            if (!unread.empty()) inventoryRecords.tellUnreadable(unread);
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
    const bool inventoryRead = MainData::inventoryData != nullptr && MainData::inventoryData->wasRead();
    if (inventoryRead) {
        data::SceneReferences::report(*level, *MainData::inventoryData,
                                      inventory.empty() ? "of the place" : inventoryRecords.file(),
                                      levelRecords.rejected());
    }
    // The inventory's own names are checked once a place, against every scene of it. A
    // scene that does not name the place's inventory cannot have its names charged to it.
    const bool checksInventory = firstSceneOfPlace && inventoryRead && !inventory.empty();
    if (checksInventory) {
        const PlaceScenes place(level, inventoryRecords.file());
        data::inventory::InventoryReferences::reportRules(*MainData::inventoryData, place.scenes(),
                                                          place.everySceneRead(), inventoryRecords.rejected());
    }
    levelRecords.tell();
    inventoryRecords.tell();
    if (checksInventory) {
        data::inventory::InventoryReferences::tellExtras(*MainData::inventoryData, MainData::extraData.get(),
                                                         inventoryRecords.file());
    }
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
