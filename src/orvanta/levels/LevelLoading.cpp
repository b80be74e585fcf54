#include "orvanta/levels/LevelLoading.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/BlankImages.h"
#include "com/kovra/bitmap/RasterisingOverFrames.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/SceneAssetReferences.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/PartUtils.h"
#include "orvanta/levels/PartsListFault.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::levels {

using com::kovra::bitmap::BitmapLibrary;
using data::MainData;
using data::entity::compostView::CompostViewsData;

namespace {
// What a part a scene's list names costs when no library holds it: the scene, as the
// list's own fault says. `library` is the list's own library, when it has one.
com::kovra::loader::PieceNeed partNeed(const std::string& scene, const std::string& path, const std::string& library) {
    return {.whole = "the scene " + scene,
            .role = "its parts list",
            .file = data::DamageNotice::fileName(path),
            .libraries = {library}};
}

// The parts of a list whose library, when it has one of its own, is `libraryId`. A list
// that cannot be read leaves pieces of the scene undrawn: the player hears which, quiet
// run or not.
PartsList partsOf(const std::string& scene, const std::string& path, const std::string& libraryId) {
    const auto need = partNeed(scene, path, "");
    std::string why;
    PartsList list = PartUtils::getParts(need.file, &why);
    if (why.empty()) why = PartsListFault::of(list, libraryId);
    if (!why.empty()) data::DamageNotice::tell({.whole = need.whole, .role = need.role}, need.file, why);
    return list;
}

// Adds the composite animations of a list to the scene's or the place's. A list that
// cannot be read, or an animation its reader rejects, leaves a piece of the scene
// unplayable: the player hears which list, quiet run or not. False when it could not be
// read.
bool addAnimationsOf(const std::string& scene, const std::string& path,
                     void (CompostViewsData::*add)(const platform::io::XmlNode&, com::kovra::errors::RejectedRecords&,
                                                   const com::kovra::loader::PieceNeed&)) {
    data::FileRecords records({.whole = "the scene " + scene, .role = "its animation list"},
                              data::DamageNotice::fileName(path));
    // A clip a layer shows that no library holds costs a look.
    const auto pieces = data::PieceSource("the scene " + scene, "its animation list", records.file(),
                                          data::PieceSource::sceneLibraries())
                            .playsWithout("some of its pictures");
    std::string why;
    const auto document = MainData::loadXml(records.file(), &why);
    if (document == nullptr) {
        records.tellUnreadable(why);
        return false;
    }
    (CompostViewsData::getInstance().*add)(document->root(), records.rejected(), pieces);
    records.tell();
    return true;
}

// Whether every library the level file lists came in: a lost one is told, and the names
// it would have held lead nowhere because of it.
bool hasEveryLibrary(const data::LevelData& level, const std::string& stateId) {
    const data::FilesData& files = *level.filesData();
    const auto lost = [](std::string_view owner, const std::string& name) {
        return !com::kovra::loader::AssetsLibrary::getInstance()
                    .failureOf(data::FilesData::libraryId(owner, name))
                    .empty();
    };
    return std::none_of(files.assetsFiles.begin(), files.assetsFiles.end(),
                        [&](const std::string& name) { return lost(stateId, name); }) &&
           std::none_of(files.commonAssetsFiles.begin(), files.commonAssetsFiles.end(),
                        [&](const std::string& name) { return lost(data::FilesData::COMMONS, name); });
}

// The clock's pace: the more place-wide animation files, the smaller each step.
double advancePerStep(std::size_t files) {
    if (files >= 11) return 0.15;
    if (files >= 9) return 0.6;
    if (files >= 7) return 0.75;
    if (files >= 5) return 1.0;
    if (files >= 3) return 1.5;
    return 2.0;
}

const data::FilesData* filesOfLevel() {
    return MainData::levelData != nullptr ? MainData::levelData->filesData().get() : nullptr;
}
}  // namespace

LevelLoading::LevelLoading(std::string id, bool firstTime, std::shared_ptr<ClockWait> clock)
    : LevelLoading(std::move(id), firstTime, std::move(clock), com::kovra::core::CoreLoop::getInstance()) {}

LevelLoading::LevelLoading(std::string id, bool firstTime, std::shared_ptr<ClockWait> clock,
                           com::kovra::core::CoreLoop& loop)
    : hasCompleted(std::make_unique<platform::core::Signal<>>()),
      firstTime_(firstTime),
      clockWait_(std::move(clock)),
      id_(std::move(id)),
      loop_(&loop) {
    const auto* files = filesOfLevel();
    if (firstTime_ && files != nullptr && !files->animationsCommons.empty()) {
        frameUpdate_ = advancePerStep(files->animationsCommons.size());
    }
}

void LevelLoading::init() {
    if (hasCompleted == nullptr) return;
    if (firstTime_ && clockWait_ != nullptr && clockWait_->hasMoved) {
        connections_ += clockWait_->hasMoved->add(this, &LevelLoading::onChangeLoad);
    }
    // Where frames never wait, a later scene's images too are made over frames.
    overFrames_ = com::kovra::bitmap::RasterisingOverFrames::framesNeverWait();
    if (firstTime_ || overFrames_) {
        loop_->addObject(std::static_pointer_cast<LevelLoading>(shared_from_this()));
        registered_ = true;
    }
    onLoad1();
}

void LevelLoading::endStep(void (LevelLoading::*next)()) {
    if (hasCompleted == nullptr) return;
    if (!firstTime_) {
        (this->*next)();
        return;
    }
    // A clock that is gone still lets the loading go on: the move is counted here.
    if (clockWait_ != nullptr && clockWait_->hasMoved) {
        clockWait_->frameUpdate(frameUpdate_);
    } else {
        onChangeLoad();
    }
}

void LevelLoading::onLoad1() {
    const auto& level = MainData::levelData;
    if (level != nullptr) {
        for (const std::string& name : level->bitmapAnimations) {
            rasterising_.queueAnimations(BitmapLibrary::getInstance().addStateAnimationsInSteps(
                {name}, data::PieceSource::scene().playsWithout("some of its pictures")));
        }
        if (const auto* files = filesOfLevel(); files != nullptr && !files->parts.empty()) {
            const PartsList list =
                partsOf(id_, level->path + files->parts,
                        files->partsAssets.empty() ? "" : data::FilesData::libraryId(id_, files->partsAssets));
            const auto need = partNeed(id_, level->path + files->parts,
                                       files->partsAssets.empty() ? "" : level->path + files->partsAssets);
            for (const std::string& name : list.frame) {
                rasterising_.queue([name, need] { BitmapLibrary::getInstance().addStateParts({name}, need); });
            }
            for (const std::string& name : list.animated) {
                rasterising_.queueAnimations(BitmapLibrary::getInstance().addStateAnimationsInSteps({name}, need));
            }
            // Rasterised: the library is of no further use, and a return to the scene
            // loads it afresh.
            if (!files->partsAssets.empty()) {
                rasterising_.queue([library = data::FilesData::libraryId(id_, files->partsAssets)] {
                    com::kovra::loader::AssetsLibrary::getInstance().disposeLibraryById(library);
                });
            }
        }
    }
    rasteriseThen(&LevelLoading::onLoad2);
}

void LevelLoading::onLoad2() {
    const auto& level = MainData::levelData;
    const auto* files = filesOfLevel();
    if (firstTime_ && level != nullptr && files != nullptr && !files->partsCommons.empty()) {
        const PartsList list = partsOf(id_, level->path + files->partsCommons,
                                       files->partsCAssets.empty()
                                           ? ""
                                           : data::FilesData::libraryId(data::FilesData::COMMONS, files->partsCAssets));
        const auto need = partNeed(id_, level->path + files->partsCommons,
                                   files->partsCAssets.empty() ? "" : level->path + files->partsCAssets);
        for (const std::string& name : list.frame) {
            rasterising_.queue([name, need] { BitmapLibrary::getInstance().addLevelParts({name}, need); });
        }
        for (const std::string& name : list.animated) {
            rasterising_.queueAnimations(BitmapLibrary::getInstance().addLevelAnimationsInSteps({name}, need));
        }
        if (!files->partsCAssets.empty()) {
            rasterising_.queue([library = data::FilesData::libraryId(data::FilesData::COMMONS, files->partsCAssets)] {
                com::kovra::loader::AssetsLibrary::getInstance().disposeLibraryById(library);
            });
        }
    }
    rasteriseThen(&LevelLoading::onLoad3);
}

void LevelLoading::rasteriseThen(void (LevelLoading::*next)()) {
    if (hasCompleted == nullptr) return;
    // A later scene has no clock to keep moving: on a virtual clock it makes everything at
    // once. A first scene's steps keep their frames; the images are made in the frames
    // between.
    if (!firstTime_ && !overFrames_) rasteriseAll();
    endStep(next);
}

void LevelLoading::rasteriseAll() {
    // A job may dispose this loader (a report's listener leaving the level), which
    // empties the queue: the queue copes.
    rasterising_.runAll();
}

void LevelLoading::onLoad3() {
    const auto& level = MainData::levelData;
    const auto* files = filesOfLevel();
    if (level != nullptr && files != nullptr && !files->animations.empty() &&
        !addAnimationsOf(id_, level->path + files->animations, &CompostViewsData::addStateAnimations)) {
        everyListRead_ = false;
    }
    endStep(&LevelLoading::onLoad4);
}

void LevelLoading::onLoad4() {
    if (hasCompleted == nullptr) return;
    const auto& level = MainData::levelData;
    const auto* files = filesOfLevel();
    if (firstTime_ && level != nullptr && files != nullptr && j_ < static_cast<int>(files->animationsCommons.size())) {
        const std::string& file = files->animationsCommons[static_cast<std::size_t>(j_)];
        if (!addAnimationsOf(id_, level->path + file, &CompostViewsData::addLevelAnimations)) everyListRead_ = false;
        ++j_;
        endStep(&LevelLoading::onLoad4);
        return;
    }
    if (completed_) return;
    // Whatever the frames between the steps left is needed by the scene. Where frames
    // must never wait (real time) it is made in the frames that follow, within the same
    // budget; on a virtual clock it is made now, so that the scene starts on the same
    // frame on every run.
    if (overFrames_ && !rasterising_.empty()) {
        completesWhenRasterised_ = true;
        return;
    }
    rasteriseAll();
    complete();
}

void LevelLoading::checkNames() const {
    const auto& level = MainData::levelData;
    // A library or a list lost is told as such, not as every name it would have held.
    if (level == nullptr || level->filesData() == nullptr || !everyListRead_ || !hasEveryLibrary(*level, id_)) return;
    const data::SceneAssetReferences::Loaded loaded{
        .clip = [](const std::string& name) { return com::kovra::loader::AssetsLibrary::getInstance().hasAsset(name); },
        .animatedBitmap = [](const std::string& name) { return BitmapLibrary::getInstance().hasAnimatedBitmap(name); },
        .composite = [](const std::string& name) { return CompostViewsData::getInstance().hasAnimation(name); },
    };
    data::FileRecords levelRecords({.whole = "the scene " + id_, .role = "its level file"}, level->file());
    data::SceneAssetReferences::reportAnimations(*level, loaded, levelRecords.rejected());
    levelRecords.tell();
    const auto& inventory = MainData::inventoryData;
    const std::string& inventoryFile = level->filesData()->inventoryData;
    if (inventory != nullptr && inventory->wasRead() && !inventoryFile.empty()) {
        data::FileRecords inventoryRecords({.whole = "the scene " + id_, .role = "its inventory"},
                                           data::DamageNotice::fileName(level->path + inventoryFile));
        data::SceneAssetReferences::reportPictures(*level, *inventory, loaded, inventoryRecords.rejected());
        inventoryRecords.tell();
    }
}

void LevelLoading::complete() {
    if (hasCompleted == nullptr || completed_) return;
    completed_ = true;
    // Everything the scene's files name is in now: what is not leads nowhere.
    checkNames();
    // The scene's images are drawn: blank ones made ahead and not taken are of no use.
    com::kovra::bitmap::BlankImages::clear();
    // Its listener disposes this loader: the signal must outlive its own dispatch.
    const std::unique_ptr<platform::core::Signal<>> completed = std::move(hasCompleted);
    completed->dispatch();
}

void LevelLoading::onChangeLoad() {
    if (current_ == 2) {
        hasToLoad3_ = true;
    } else if (current_ == 1) {
        hasToLoad2_ = true;
    } else if (current_ >= 3) {
        hasToLoad4_ = true;
    }
    ++current_;
}

void LevelLoading::update() {
    if (hasCompleted == nullptr) return;
    // A share of the images each frame: a whole step's rasterising in one frame would
    // hold the clock still for many frames' time.
    rasterising_.runWithin(com::kovra::bitmap::RasterisingQueue::FRAME_SHARE);
    if (completesWhenRasterised_) {
        if (rasterising_.empty()) complete();
        return;
    }
    if (hasToLoad2_ || hasToLoad3_ || hasToLoad4_) ++delay_;
    if (delay_ <= 1) return;
    delay_ = 0;
    if (hasToLoad2_) {
        hasToLoad2_ = false;
        onLoad2();
    } else if (hasToLoad3_) {
        hasToLoad3_ = false;
        onLoad3();
    } else if (hasToLoad4_) {
        hasToLoad4_ = false;
        onLoad4();
    }
}

void LevelLoading::dispose() {
    if (registered_) {
        registered_ = false;
        loop_->removeObject(this);
    }
    connections_.clear();
    if (hasCompleted) hasCompleted->removeAll();
    hasCompleted.reset();
    rasterising_.clear();
    clockWait_ = nullptr;
    GameComponent::dispose();
}

}  // namespace orvanta::levels
