/*
 * Runs one scene from loading to hand-over. init() leads through onCommonParts() to
 * onAssetsLoaded(), each reached once the loading before it is done, and only the last creates
 * controller_, whose presence tells update() and dispose() that the scene stands. From then on the
 * controller's hasCompleted event ends the scene through onCompleted(), which either starts a
 * count that update() finishes or asks at once for another scene. leavesPlace_, settled there,
 * tells dispose() and clearStateAssets() whether the place's shared status, art and sounds go too
 * or stay for its next scene.
 */
#include "app/demo/HarbourDemoState.h"

#include <cmath>
#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/utils/FileUtils.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/CommonLevelAssetsLoading.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Point.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"

namespace app::demo {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using orvanta::data::MainData;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::entities::EntitiesController;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::entities::persistent::hero::IHero;
using orvanta::levels::status::LevelStatus;

namespace {
// The common hero parts, which the composite characters of the scenes are drawn from.
// The start-up of the game will keep them for the whole run; the demo loads them once.
constexpr const char* COMMON_PARTS_ID = "commonParts";
constexpr const char* COMMON_PARTS_FILE = "/commons/parts.swf";
constexpr const char* COMMON_PARTS_LIST = "/commons/parts";
constexpr int HERO_START = 683;
// Shared by every instance, so a later scene skips loading the parts library and goes straight on
// from init().
bool commonPartsRasterised = false;
// How long "LevelCompleted" stays on screen before the title comes back.
constexpr int COMPLETION_FRAMES = 90;

// The names of a comma-separated list file of the application folder.
std::vector<std::string> readList(const std::string& path) {
    const auto text = com::kovra::utils::FileUtils::loadData(path);
    if (!text) return {};
    std::vector<std::string> names;
    for (auto& name : platform::core::Convert::split(*text, ",")) {
        // Empty entries are dropped, so "a,,b" gives a and b; names are not trimmed.
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// A parts list names still parts and, ending in "_bmp", animations.
struct PartsList {
    std::vector<std::string> parts;
    std::vector<std::string> animations;
};
// Takes the names by value so that they can be moved out. "_bmp" counts anywhere in a name:
// "waitClock_bmp" goes to the animations, "hero_leg" to the parts.
PartsList splitParts(std::vector<std::string> names) {
    PartsList list;
    for (auto& name : names) {
        (name.find("_bmp") != std::string::npos ? list.animations : list.parts).push_back(std::move(name));
    }
    return list;
}

// "/commons/parts.swf" gives "parts.swf"; a path without a slash comes back whole.
std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

HarbourDemoState::HarbourDemoState(const std::string& name) : GameState(name) {}

HarbourDemoState::~HarbourDemoState() = default;

void HarbourDemoState::init() {
    com::kovra::memory::ObjectPools::init();
    // The pool outlives a scene, so it is filled only when it is empty.
    if (com::kovra::memory::ObjectPools::EntityPool.size() == 0) EntityComposer::initPool();
    if (commonPartsRasterised) {
        onCommonParts();
        return;
    }
    AssetsLibrary::getInstance().loadAsset(COMMON_PARTS_ID, COMMON_PARTS_FILE, [this] { onCommonParts(); });
}

void HarbourDemoState::onCommonParts() {
    // The load may end after the state was disposed; nothing must be built then.
    if (hasDisposedState == nullptr) return;
    if (!commonPartsRasterised) {
        commonPartsRasterised = true;
        const auto list = platform::io::AppFolders::inApplicationFolder(COMMON_PARTS_LIST);
        // Only the still parts are added here; animation names in the list are passed over. A
        // missing list adds nothing and is not tried again, as the flag is already set.
        BitmapLibrary::getInstance().addCommonParts(
            splitParts(list ? readList(list->string()) : std::vector<std::string>{}).parts);
        // Rasterised for the rest of the run: the library is not needed any more.
        AssetsLibrary::getInstance().disposeLibraryById(COMMON_PARTS_ID);
    }
    // Built once the common parts are in: its bubble takes its pictures from them.
    hero_ = Hero::getInstance();
    // Set before the loading starts, because rasteriseArt() and the rest of the set-up read the
    // level through MainData.
    MainData::levelData = std::make_shared<orvanta::data::LevelData>(id_);
    AppCommunicationHelper::currentState = id_;
    orvanta::levels::CommonLevelAssetsLoading([this] { onAssetsLoaded(); }, id_);
}

void HarbourDemoState::rasteriseArt() {
    const auto& level = MainData::levelData;
    const auto& files = level->filesData();
    auto& bitmaps = BitmapLibrary::getInstance();
    if (files != nullptr) {
        if (!files->parts.empty()) {
            const PartsList list = splitParts(readList(level->path + files->parts));
            // Added as state art, which goes with this scene, unlike the level art below.
            bitmaps.addStateParts(list.parts);
            bitmaps.addStateAnimations(list.animations);
        }
        // The place's parts stay for its other scenes.
        if (!files->partsCommons.empty()) {
            const PartsList list = splitParts(readList(level->path + files->partsCommons));
            bitmaps.addLevelParts(list.parts);
            bitmaps.addLevelAnimations(list.animations);
        }
        if (!files->animations.empty()) {
            if (const auto document = MainData::loadXml(level->path + files->animations)) {
                orvanta::data::entity::compostView::CompostViewsData::getInstance().addStateAnimations(
                    document->root());
            }
        }
        // Library ids are the scene's id, an underscore and the bare file name: for scene "quay",
        // "art/boat.swf" is noted as "quay_boat.swf". clearStateAssets() disposes just these when
        // play stays in the place.
        for (const std::string& name : files->assetsFiles) ownLibraries_.push_back(id_ + "_" + fileName(name));
    }
    bitmaps.addStateAnimations(level->bitmapAnimations);
}

void HarbourDemoState::onAssetsLoaded() {
    if (hasDisposedState == nullptr) return;
    rasteriseArt();
    if (const auto background = AssetsLibrary::getInstance().getAsset("Background")) {
        addView(background, ViewController::BACKGROUND_LAYER);
    }
    orvanta::levels::background::TerrainData::getInstance().readGround();
    auto& inventory = *LevelStatus::getInstance().inventory;
    // An inventory not yet initialised marks the first scene of a place; later scenes must keep
    // what the hero has gathered.
    const bool firstScene = !inventory.isInventoryInitialized();
    if (firstScene) {
        inventory.init();
        // Stays the id of the scene the place was entered by, so a completion in another scene is
        // still booked under it.
        AppCommunicationHelper::enterLevel = id_;
        orvanta::menu::GameStatus::getInstance()->restartTimeCompleteLevel();
    }

    hero_->init();
    if (firstScene) hero_->newLevel();
    IHero::setInstance(hero_);
    controller_ = EntitiesController::create();
    addComponent(controller_);
    // After the entities: the hero is stepped once they have moved.
    addComponent(hero_);
    // Connected before the controller's init(), so that an event raised during it is heard.
    controller_->hasCompleted->add([this](const std::string& event) { onCompleted(event); });
    hero_->hasEvent.add(controller_.get(), &EntitiesController::onHeroEvent);
    controller_->init();
    // The level's camera start will place the hero; until it exists the demo does.
    hero_->teleport(0, HERO_START, 1);

    if (const auto& camera = ViewController::getInstance()->cameraController()) {
        // A zoom that is not a finite number counts as unset and becomes 1.
        camera->setZoom(std::isfinite(AppCommunicationHelper::zoom) ? AppCommunicationHelper::zoom : 1);
        camera->cameraVariation = 0;
        hero_->setAsCameraReference();
        camera->on();
    }
}

void HarbourDemoState::onCompleted(const std::string& event) {
    // The first event decides the outcome; later ones must not store the scene or leave it a
    // second time.
    if (!outcome_.empty()) return;
    outcome_ = event;
    if (event == EntityComposer::LEVEL_COMPLETED_EVENT) {
        LevelStatus::getInstance().inventory->saveExtras();
        if (controller_ != nullptr) controller_->setPause(true);
        hero_->stop();
        orvanta::menu::GameStatus::getInstance()->levelCompleted(AppCommunicationHelper::enterLevel, 0);
        // No completion panel yet: the scene holds for a moment, then the title returns.
        framesSinceCompletion_ = 0;
        return;
    }
    // Another scene of the place: this one is remembered as it stands.
    leavesPlace_ = false;
    // Status and entities are stored before the dispatch, since its listener may already move on
    // to the next scene.
    LevelStatus::getInstance().previousLevel = id_;
    if (controller_ != nullptr) LevelStatus::getInstance().storeLevel(controller_->entities());
    if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::LEVEL, event);
}

void HarbourDemoState::update() {
    if (controller_ == nullptr) return;
    // The count is -1 while the scene runs and 0 at completion. The 90th update after that brings
    // it to 90 and dispatches; it then counts past 90, so the request goes out once.
    if (framesSinceCompletion_ >= 0 && ++framesSinceCompletion_ == COMPLETION_FRAMES && hasFinished) {
        hasFinished->dispatch(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::ENTER_STATE);
    }
}

void HarbourDemoState::addView(const std::shared_ptr<platform::display::DisplayObject>& view, int layerId) {
    ViewController::getInstance()->addView(view, layerId);
    // Remembered with its layer so that dispose() can take it off again.
    views_.emplace_back(view, layerId);
}

void HarbourDemoState::clearStateAssets() {
    auto& assets = AssetsLibrary::getInstance();
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    if (const auto& level = MainData::levelData; level != nullptr && level->soundsData != nullptr) {
        sounds->disposeSounds(*level->soundsData);
        // Cleared so that a second call does not dispose the same sounds again.
        level->soundsData = nullptr;
    }
    if (leavesPlace_) {
        GameState::clearStateAssets();
        BitmapLibrary::getInstance().clearAllLevelAnimations();
        if (MainData::soundsLevelData != nullptr) sounds->disposeSounds(*MainData::soundsLevelData);
        sounds->clearSounds();
        MainData::soundsLevelData = nullptr;
    } else {
        // The place's shared libraries and level art stay loaded for the next scene.
        for (const std::string& id : ownLibraries_) assets.disposeLibraryById(id);
        BitmapLibrary::getInstance().clearAllStateAnimations();
    }
    orvanta::data::entity::compostView::CompostViewsData::getInstance().clearStateAnimations();
}

void HarbourDemoState::dispose() {
    if (hasDisposedState == nullptr) return;
    if (controller_ != nullptr) {
        controller_->setPause(true);
        // The hero stays for the next scene; the tree's disposal takes it off this one.
        hero_->stop();
        if (const auto& camera = ViewController::getInstance()->cameraController()) {
            // The camera lets go only if it still follows this hero; another reference is left as
            // it is.
            if (camera->reference() == hero_) camera->changeCameraReference(nullptr);
        }
    }
    for (const auto& [view, layer] : views_) ViewController::getInstance()->removeView(view.get(), layer);
    views_.clear();
    // True unless onCompleted() chose another scene, so a state disposed in mid-play also clears
    // the place's status, and the next entry starts as a first scene.
    if (leavesPlace_) {
        LevelStatus::getInstance().clear();
        MainData::inventoryData = nullptr;
        AppCommunicationHelper::enterLevel.clear();
    }
    // The entities go back to the pool with the component tree.
    GameState::dispose();
    // Dropped last; from here isPlaying() is false and update() does nothing.
    controller_ = nullptr;
}

}  // namespace app::demo
