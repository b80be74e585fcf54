#include "orvanta/levels/Level.h"

#include <cmath>
#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/BlankImages.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/CameraPositioner.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/CommonLevelAssetsLoading.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/EntityBehaviourNames.h"
#include "orvanta/levels/InventoryIcons.h"
#include "orvanta/levels/LevelLoading.h"
#include "orvanta/levels/PauseMenu.h"
#include "orvanta/levels/PreviousSceneNames.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/SceneLibrariesAhead.h"
#include "orvanta/levels/SceneSoundNames.h"
#include "orvanta/levels/TimelineNames.h"
#include "orvanta/levels/TopPanel.h"
#include "orvanta/levels/background/Background.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "orvanta/levels/specialFunctionalities/Imports.h"
#include "orvanta/levels/status/ISavedGame.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace orvanta::levels {

using com::kovra::errors::throwError;
using com::kovra::view::ViewController;
using data::MainData;
using entities::EntitiesController;
using entities::persistent::hero::Hero;
using status::LevelStatus;

namespace {
const std::shared_ptr<com::kovra::view::CameraController>& camera() {
    return ViewController::getInstance()->cameraController();
}
}  // namespace

Level::Level(const std::string& id) : Level(id, com::kovra::core::CoreLoop::getInstance()) {}

Level::Level(const std::string& id, com::kovra::core::CoreLoop& loop) : GameState(id, loop), loop_(&loop) {}

Level::~Level() = default;

void Level::init() {
    if (disposed_) return;
    if (const auto& cam = camera(); cam && std::isfinite(AppCommunicationHelper::zoom)) {
        cam->setZoom(AppCommunicationHelper::zoom);
    }
    MainData::levelData = std::make_shared<data::LevelData>(id_);
    if (!LevelStatus::getInstance().inventory->isInventoryInitialized()) {
        clockWait_ = std::make_shared<ClockWait>();
        clockWait_->show();
    }
    // The libraries answer on a later tick; a level left before then drops the load, and
    // the answer with it.
    assetsLoading_ = std::make_unique<CommonLevelAssetsLoading>([this] { onAssetsLoaded(); }, id_);
    if (MainData::levelData == nullptr || MainData::levelData->filesData() == nullptr) {
        abandon("scene " + id_ + " has no readable level file");
        return;
    }
    // A scene come back to draws its images again once its libraries are in: the blank
    // images it draws into are made meanwhile.
    com::kovra::bitmap::BitmapLibrary::getInstance().prepareImages(MainData::levelData->bitmapAnimations);
}

void Level::onAssetsLoaded() {
    if (disposed_ || finished_ || levelLoading_ != nullptr || started_) return;
    background_ = std::make_shared<background::Background>();
    auto& ground = background::TerrainData::getInstance();
    if (const auto unplayable = ground.readGround()) {
        // The scene is left at once: the player hears why, quiet run or not.
        data::DamageNotice::tell({.whole = "the scene " + id_, .role = "its ground file"}, unplayable->file,
                                 unplayable->why);
        abandon("scene " + id_ + " has no ground to play on");
        return;
    }
    hero_ = Hero::getInstance();
    auto& place = LevelStatus::getInstance();
    auto& inventory = *place.inventory;
    firstTime_ = false;
    if (!inventory.isInventoryInitialized()) {
        firstTime_ = true;
        hero_->newLevel();
        inventory.init();
        place.firstScene = id_;
        TopPanel::getInstance()->refreshView();
        RightPanel::getInstance()->refreshView();
    } else {
        inventory.newScene();
    }
    levelLoading_ = std::make_shared<LevelLoading>(id_, firstTime_, clockWait_, *loop_);
    connections_ += levelLoading_->hasCompleted->add(this, &Level::onClockMoved);
    // Held here: on a later scene the loader may complete, and be dropped, inside init().
    const auto loading = levelLoading_;
    loading->init();
}

void Level::onClockMoved() {
    if (levelLoading_ != nullptr) {
        levelLoading_->dispose();
        levelLoading_ = nullptr;
    }
    if (disposed_ || finished_) return;
    if (clockWait_ != nullptr) {
        clockWait_->hide();
        clockWait_ = nullptr;
    }
    if (const auto& cam = camera(); cam && AppCommunicationHelper::hasCamera) {
        cam->on();
        cam->changeCameraReference(nullptr);
    }
    SceneSoundNames::check(*MainData::levelData);
    PreviousSceneNames::check(*MainData::levelData);
    EntityBehaviourNames::check(*MainData::levelData);
    TimelineNames::check(*MainData::levelData);
    CameraPositioner::setPosition();
    hero_->init();
    // The entities reach the hero through this hook.
    entities::persistent::hero::IHero::setInstance(hero_);
    entitiesController_ = EntitiesController::create();
    connections_ += entitiesController_->hasCompleted->add(this, &Level::inLevelChangeState);
    addComponent(entitiesController_);
    addComponent(hero_);
    const std::string behaviour = MainData::levelData->extraClass.value_or("");
    if (!behaviour.empty()) {
        // Without the rule its level file names, the scene cannot be finished.
        extraClass_ = data::NameResolver::breaksScene(*MainData::levelData, "level behaviour")
                          .resolve(behaviour, [](const std::string& name) {
                              return specialFunctionalities::Imports::createLevelBehaviour(
                                  std::string(specialFunctionalities::Imports::PACKAGE) + name);
                          });
        if (extraClass_ == nullptr) {
            throwError("no level behaviour " + behaviour + " for scene " + id_);
        } else {
            hasExtraClass_ = true;
        }
    }
    heroEvents_ = hero_->hasEvent.add(entitiesController_.get(), &EntitiesController::onHeroEvent);
    start();
    decodeNextScreensAhead();
}

void Level::decodeNextScreensAhead() {
    // While this scene plays, the scenes it leads to are decoded for their loading.
    if (MainData::levelData != nullptr) SceneLibrariesAhead::decodeScenesAfter(*MainData::levelData);
    // Its pause menu and its completion lead back to the menu.
    if (AppCommunicationHelper::decodeMenuFilesAhead != nullptr) AppCommunicationHelper::decodeMenuFilesAhead();
}

void Level::start() { startWith(std::make_shared<PauseMenu>(std::static_pointer_cast<Level>(shared_from_this()))); }

void Level::startWith(std::shared_ptr<PauseMenu> pauseMenu) {
    pauseMenu_ = std::move(pauseMenu);
    inventoryIcons_ = std::make_shared<InventoryIcons>();
    addComponent(inventoryIcons_);
    entitiesController_->init();
    pauseMenu_->setVisible(true);
    started_ = true;
    if (paused_) setPause(true);
}

void Level::update() {
    if (hasExtraClass_ && extraClass_ != nullptr) extraClass_->update();
}

void Level::setPause(bool value) {
    paused_ = value;
    if (entitiesController_ == nullptr || !started_) return;
    entitiesController_->setPause(value);
    hero_->setPause(value);
    auto& sounds = com::kovra::sound::SoundManager::getInstance();
    if (value) {
        sounds.pauseAll();
    } else {
        sounds.resumeAll();
    }
}

void Level::inLevelChangeState(const std::string& level) {
    // Once the scene has an outcome, a later "Level" event changes nothing.
    if (completed_ || finished_) return;
    if (level == LEVEL_COMPLETED) {
        levelCompleted();
    } else {
        anotherStateOfCurrentLevel(level);
    }
}

void Level::levelCompleted() {
    if (completed_ || finished_) return;
    completed_ = true;
    // The saved game takes the place's extras and then its completion.
    const auto savedGame = status::ISavedGame::getInstance();
    const auto& place = LevelStatus::getInstance();
    if (savedGame != nullptr) place.inventory->saveExtras(*savedGame);
    if (entitiesController_ != nullptr) entitiesController_->setPause(true);
    if (savedGame != nullptr) savedGame->levelCompleted(place.firstScene);
    completeLevelPanel_ = std::make_shared<CompleteLevelPanel>();
    if (!completeLevelPanel_->leadsOn()) {
        // The place is won and kept: without a panel to tap, the player would be left on
        // the scene for good. It goes on as the panel's Play would.
        if (pauseMenu_ != nullptr) pauseMenu_->setVisible(false);
        levelExit(EXIT_MENU);
        return;
    }
    completeLevelPanel_->show();
    connections_ += completeLevelPanel_->onAction.add(this, &Level::levelExit);
    if (pauseMenu_ != nullptr) pauseMenu_->setVisible(false);
}

void Level::anotherStateOfCurrentLevel(const std::string& level) {
    toAnotherStateSameLevel_ = true;
    auto& status = LevelStatus::getInstance();
    status.previousLevel = MainData::levelData != nullptr ? MainData::levelData->level : id_;
    if (entitiesController_ != nullptr) status.storeLevel(entitiesController_->entities());
    finishedState(AppCommunicationHelper::LEVEL, level);
}

void Level::levelExit(int exitType) {
    // The first choice wins: a second tap, or a choice after the scene changed, is late.
    if (finished_) return;
    clearLevel();
    const char* target = exitType == EXIT_MENU    ? AppCommunicationHelper::MENU_STATE
                         : exitType == EXIT_ENTER ? AppCommunicationHelper::ENTER_STATE
                                                  : AppCommunicationHelper::PRIZE_STATE;
    finishedState(AppCommunicationHelper::SPECIAL, target);
}

void Level::clearLevel() {
    toAnotherStateSameLevel_ = false;
    clearExtraClass();
    if (entitiesController_ != nullptr) entitiesController_->setPause(true);
    // The panels were set up with the place's inventory; a place left before that has
    // nothing in them (and a panel not made yet would be made, for nothing).
    if (LevelStatus::getInstance().inventory->isInventoryInitialized()) {
        TopPanel::getInstance()->dispose();
        RightPanel::getInstance()->dispose();
    }
    if (hero_ != nullptr) hero_->stop();
    LevelStatus::getInstance().clear();
    MainData::inventoryData = nullptr;
}

void Level::finishedState(const std::string& type, const std::string& newState) {
    if (finished_) return;
    finished_ = true;
    if (const auto& cam = camera()) {
        // The place's next scene places the camera before its first frame; centred
        // meanwhile, this scene's last frame would jump.
        if (type == AppCommunicationHelper::LEVEL) {
            cam->hold();
        } else {
            cam->off();
        }
    }
    if (hasFinished) hasFinished->dispatch(type, newState);
}

void Level::abandon(const std::string& why) {
    throwError(why);
    if (clockWait_ != nullptr) {
        clockWait_->hide();
        clockWait_ = nullptr;
    }
    if (hasLostLibrary) hasLostLibrary->dispatch();
    levelExit(EXIT_MENU);
}

void Level::clearExtraClass() {
    if (!hasExtraClass_) return;
    hasExtraClass_ = false;
    if (extraClass_ != nullptr) extraClass_->dispose();
    extraClass_ = nullptr;
}

void Level::releaseSharedHooks() {
    heroEvents_.disconnect();
    if (const auto& cam = camera(); cam && hero_ != nullptr && cam->reference() == hero_) {
        cam->changeCameraReference(nullptr);
    }
}

void Level::dispose() {
    if (disposed_ || hasDisposedState == nullptr) return;
    disposed_ = true;
    connections_.clear();
    assetsLoading_ = nullptr;
    if (levelLoading_ != nullptr) {
        levelLoading_->dispose();
        levelLoading_ = nullptr;
    }
    if (clockWait_ != nullptr) {
        clockWait_->hide();
        clockWait_ = nullptr;
    }
    if (background_ != nullptr) background_->dispose();
    if (pauseMenu_ != nullptr) pauseMenu_->dispose();
    if (completeLevelPanel_ != nullptr) {
        completeLevelPanel_->dispose();
    }
    releaseSharedHooks();
    const auto controller = entitiesController_;
    GameState::dispose();
    // The next state has started by now; its controller, if any, stays.
    if (controller != nullptr &&
        AppCommunicationHelper::entitiesController.lock().get() == static_cast<IRunningEntities*>(controller.get())) {
        AppCommunicationHelper::entitiesController.reset();
    }
    if (hero_ != nullptr && entities::persistent::hero::IHero::getInstance() == hero_) {
        entities::persistent::hero::IHero::setInstance(nullptr);
    }
}

void Level::clearStateAssets() {
    // Left before its images were drawn.
    com::kovra::bitmap::BlankImages::clear();
    const auto sounds = sound::SoundTypesManager::getInstance();
    const auto& level = MainData::levelData;
    if (level != nullptr && level->soundsData != nullptr) {
        sounds->disposeSounds(*level->soundsData);
        level->soundsData = nullptr;
    }
    clearExtraClass();
    data::entity::compostView::CompostViewsData::getInstance().clearStateAnimations();
    if (toAnotherStateSameLevel_) {
        if (level != nullptr && level->filesData() != nullptr) {
            for (const std::string& file : level->filesData()->assetsFiles) {
                com::kovra::loader::AssetsLibrary::getInstance().disposeLibraryById(
                    data::FilesData::libraryId(id_, file));
            }
        }
        com::kovra::bitmap::BitmapLibrary::getInstance().clearAllStateAnimations();
        return;
    }
    GameState::clearStateAssets();
    if (MainData::soundsLevelData != nullptr) sounds->disposeSounds(*MainData::soundsLevelData);
    sounds->clearSounds();
    MainData::soundsLevelData = nullptr;
    LevelStatus::getInstance().clear();
    // Also when the place is left before its first scene came up: the next visit is a
    // first scene again.
    MainData::inventoryData = nullptr;
    com::kovra::bitmap::BitmapLibrary::getInstance().clearAllLevelAnimations();
    com::kovra::memory::AssetsCommon::getInstance().clearLevelAssets();
    data::entity::compostView::CompostViewsData::getInstance().clearLevelAnimations();
}

}  // namespace orvanta::levels
