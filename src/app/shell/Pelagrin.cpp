#include "app/shell/Pelagrin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <utility>

#include "app/shell/CommonsCreator.h"
#include "app/shell/IntroVideo.h"
#include "app/shell/iOSZoomSelection.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/RasterisingOverFrames.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/comic/ComicState.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/PieceNotice.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/enterState/GameCenterPopup.h"
#include "orvanta/enterState/HeadPhones.h"
#include "orvanta/enterState/RestartPopup.h"
#include "orvanta/enterState/TitleNCredits.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/FinalLevel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/PartUtils.h"
#include "orvanta/levels/PartsListFault.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/prizes/RobotState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/DeferredReports.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/host/MessageBox.h"
#include "platform/io/AppFolders.h"
#include "platform/library/Loader.h"
#include "platform/media/BrightnessTween.h"

namespace app::shell {

using orvanta::levels::AppCommunicationHelper;

using com::kovra::loader::AssetsLibrary;
using platform::media::BrightnessTween;

namespace {
// A level request under this name builds the final level.
constexpr const char* FINAL_LEVEL_NAME = "ending";
constexpr const char* SPLASH_VIDEO = "/enterState/splash.mp4";
constexpr const char* SPLASH_MOVIE = "/enterState/splash.swf";
constexpr const char* RESOURCES_ID = "commons_resources.swf";
constexpr const char* RESOURCES_FILE = orvanta::data::MainData::COMMON_LIBRARY_FILE;
constexpr const char* COMMON_PARTS_ID = "commonParts";
constexpr const char* COMMON_PARTS_FILE = orvanta::data::MainData::COMMON_PARTS_FILE;
constexpr const char* COMMON_PARTS_LIST = orvanta::data::MainData::COMMON_PARTS_LIST;
// The message box that says why the run is over, as the window is titled.
constexpr const char* NO_SCREEN_LEFT_TITLE = "pelagrin";
// A few frames: the video's opening and its first pictures.
constexpr std::int64_t DECODE_AHEAD_AFTER_MILLISECONDS = 200;

// Halves upwards, also below zero.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

using orvanta::data::DamageNotice;

// Without a common library the hero, the bubbles or the panels are missing.
const DamageNotice::Loss COMMON_LIBRARY_LOSS{.whole = "the game", .role = "the common library"};

// So is a data list the start reads: the line names the list, what the game is without
// it and why.
DamageNotice::Loss listLoss(DamageNotice::Weight weight, const char* part, const char* role) {
    return {.whole = "the game", .weight = weight, .part = part, .role = role};
}

// A data list the start reads: `load` reads `file`, reporting each record it rejects to
// the gathering it is handed. A list that cannot be read is told as `loss` says, one read
// with records rejected as `records` says.
template <typename Load>
auto readList(Load load, const std::string& file, const DamageNotice::Loss& loss, const DamageNotice::Loss& records) {
    orvanta::data::FileRecords gathered(records, file);
    std::string why;
    auto data = load(file, gathered.rejected(), &why);
    if (why.empty()) {
        gathered.tell();
    } else {
        DamageNotice::tell(loss, file, why);
    }
    return data;
}

int fullScreenWidth() { return platform::core::DeviceInfo::get().screenWidth; }
int fullScreenHeight() { return platform::core::DeviceInfo::get().screenHeight; }
}  // namespace

GameStateTypes Pelagrin::gameStateTypes() {
    GameStateTypes types;
    types.enterState = orvanta::enterState::EnterState::factory(titleParts());
    types.menuState = com::kovra::core::stateFactory<orvanta::menu::MenuState>();
    types.robotState = com::kovra::core::stateFactory<orvanta::prizes::RobotState>();
    types.comicState = com::kovra::core::stateFactory<orvanta::comic::ComicState>();
    types.level = com::kovra::core::stateFactory<orvanta::levels::Level>();
    types.finalLevel = com::kovra::core::stateFactory<orvanta::levels::FinalLevel>();
    return types;
}

orvanta::enterState::TitleParts Pelagrin::titleParts() {
    using namespace orvanta::enterState;
    TitleParts parts;
    parts.credits = [](double scale) { return std::make_shared<TitleNCredits>(scale); };
    parts.restartPopup = [] { return std::make_shared<RestartPopup>(); };
    parts.cloudPopup = [] { return std::make_shared<GameCenterPopup>(); };
    return parts;
}

// Key input is never attached in this game.
Pelagrin::Pelagrin(GameStateTypes states, orvanta::menu::SaveFiles::SetAside setAsideAtStart,
                   com::kovra::core::CoreLoop& loop)
    : MainApp(false, loop), states_(std::move(states)), setAsideAtStart_(std::move(setAsideAtStart)) {
    orvanta::menu::GameStatus::install();
    orvanta::data::PieceNotice::install();
}

Pelagrin::~Pelagrin() {
    if (commonsRasterising_ != nullptr) commonsRasterising_->cancel();
}

double Pelagrin::splashScale(int fullHeight) { return fullHeight / static_cast<double>(SPLASH_BRELLING_HEIGHT); }

double Pelagrin::splashX(int fullWidth, int fullHeight) {
    return roundHalfUp(fullWidth - SPLASH_BRELLING_WIDTH * splashScale(fullHeight)) * 0.5;
}

void Pelagrin::initZell() {
    startStep_ = StartStep::Video;
    platform::display::Stage* const theStage = stage();
    const std::string video = orvanta::data::MainData::assetsPath() + SPLASH_VIDEO;
    // The start goes on to the title without it: the player only misses the video.
    splashVideo_ = std::make_unique<IntroVideo>(
        connections_.guard([this] { splashVideoEnded(); }), [video](const std::string& why) {
            orvanta::data::DamageNotice::tell({.whole = "the game",
                                               .weight = orvanta::data::DamageNotice::Weight::PlaysWithout,
                                               .part = "its intro video",
                                               .role = "the intro video"},
                                              video, why);
        });
    if (theStage != nullptr) {
        splashVideo_->play(*theStage, "file://" + video, IntroVideo::viewport(fullScreenWidth(), fullScreenHeight()));
    }
    // The saved progress is read once the data is in; its mark says now how it will take
    // the player.
    returningPlayer_ = orvanta::menu::GameStatus::isFirstTimeMarked();
    // What the splash and the title show is decoded while the video plays, once its
    // first pictures are up: started beside its opening, the decodings slowed the
    // video's first picture, which the first frame shows.
    platform::core::EventQueue::main().post(connections_.guard([this] { decodeFirstScreensAhead(); }),
                                            DECODE_AHEAD_AFTER_MILLISECONDS);
    if (returningPlayer_) listenForTaps(true);
    if (theStage == nullptr) splashVideoEnded();
}

void Pelagrin::decodeFirstScreensAhead() {
    // On a first run the headphones splash comes first, and the title's library (the
    // largest) is loaded the moment it is shown, too soon for a decoding of its own.
    const std::string root = orvanta::data::MainData::assetsPath();
    for (const char* file : {SPLASH_MOVIE, RESOURCES_FILE, COMMON_PARTS_FILE}) AssetsLibrary::decodeAhead(root + file);
    if (!returningPlayer_) AssetsLibrary::decodeAhead(root + orvanta::enterState::HeadPhones::LIBRARY_FILE);
    AssetsLibrary::decodeAhead(root + orvanta::enterState::EnterState::LIBRARY_FILE);
    // So are the sounds: they load with the commons, a frame before the title asks for its
    // music, which is then still being decoded.
    {
        // Read again, and reported, when the commons load.
        const platform::core::DeferredReports dropped;
        for (const char* file :
             {orvanta::data::MainData::SOUNDS_PERMANENT_FILE, orvanta::data::MainData::SOUNDS_MENU_FILE}) {
            com::kovra::errors::RejectedRecords rejected;
            if (const auto sounds = orvanta::data::MainData::loadSoundsData(root + file, rejected)) {
                orvanta::sound::SoundTypesManager::decodeAhead(*sounds);
            }
        }
    }
}

void Pelagrin::listenForTaps(bool value) {
    platform::display::Stage* const theStage = stage();
    if (theStage == nullptr || value == listensForTaps_) return;
    listensForTaps_ = value;
    if (value) {
        theStage->addEventListener(platform::display::TouchEvent::TOUCH_TAP, this, &Pelagrin::splashesTapHandler);
    } else {
        theStage->removeEventListener(platform::display::TouchEvent::TOUCH_TAP, this, &Pelagrin::splashesTapHandler);
    }
}

void Pelagrin::splashVideoEnded() {
    if (startStep_ == StartStep::Video) loadSplashMovie();
}

void Pelagrin::splashesTapHandler(platform::core::Event& /*evt*/) {
    if (startStep_ == StartStep::SplashShown) {
        splashOut();
    } else if (startStep_ == StartStep::Video) {
        loadSplashMovie();
    }
}

void Pelagrin::loadSplashMovie() {
    listenForTaps(false);
    if (splashVideo_ != nullptr) splashVideo_->close();
    startStep_ = StartStep::SplashLoading;
    splashLoader_ = std::make_shared<platform::library::Loader>();
    splashLoader_->addEventListener(platform::core::Event::COMPLETE,
                                    connections_.guard([this](platform::core::Event&) { splashLoadedHandler(); }));
    // A splash that cannot be loaded (reported by the loader) is passed over.
    splashLoader_->addEventListener(platform::library::Loader::IO_ERROR,
                                    connections_.guard([this](platform::core::Event&) { splashOutComplete(); }));
    const auto path = platform::io::AppFolders::inApplicationFolder(SPLASH_MOVIE);
    splashLoader_->load(path ? *path : std::filesystem::path(SPLASH_MOVIE));
}

void Pelagrin::splashLoadedHandler() {
    splashMovie_ = splashLoader_ != nullptr ? splashLoader_->content() : nullptr;
    if (splashMovie_ == nullptr) {
        splashOutComplete();
        return;
    }
    startStep_ = StartStep::SplashShown;
    splashMovie_->setCacheAsBitmap(true);
    splashTween_ = BrightnessTween::start(splashMovie_, SPLASH_FADE_IN_SECONDS, 0, 1);
    const double scale = splashScale(fullScreenHeight());
    splashMovie_->setScaleX(scale);
    splashMovie_->setScaleY(scale);
    splashMovie_->setX(splashX(fullScreenWidth(), fullScreenHeight()));
    addChild(splashMovie_);
    splashOutTimer_ = platform::core::EventQueue::main().post(connections_.guard([this] {
        splashOutTimer_ = 0;
        splashOut();
    }),
                                                              static_cast<std::int64_t>(SPLASH_HOLD_SECONDS * 1000));
    if (returningPlayer_) listenForTaps(true);
}

void Pelagrin::splashOut() {
    if (startStep_ != StartStep::SplashShown) return;
    startStep_ = StartStep::SplashOut;
    listenForTaps(false);
    if (splashTween_ != nullptr) splashTween_->stop();
    if (splashOutTimer_ != 0) platform::core::EventQueue::main().cancel(splashOutTimer_);
    splashOutTimer_ = 0;
    const double from = splashMovie_ != nullptr ? BrightnessTween::brightness(*splashMovie_) : 0;
    splashTween_ = BrightnessTween::start(splashMovie_, SPLASH_FADE_OUT_SECONDS, from, 0,
                                          connections_.guard([this] { splashOutComplete(); }));
}

void Pelagrin::splashOutComplete() {
    if (startStep_ >= StartStep::Framework) return;
    startStep_ = StartStep::Framework;
    listenForTaps(false);
    if (splashMovie_ != nullptr) removeChild(splashMovie_);
    splashMovie_.reset();
    splashTween_.reset();
    if (splashLoader_ != nullptr) {
        splashLoader_->removeAllEventListeners();
        splashLoader_->unload();
    }
    // The loader may be the one dispatching this very call: let it go on a later tick.
    if (splashLoader_ != nullptr) {
        platform::core::EventQueue::main().post([loader = std::move(splashLoader_)] {});
    }
    splashVideo_.reset();
    initMain();
}

void Pelagrin::init() {
    std::string language = platform::core::DeviceInfo::firstPreferredLanguage();
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    AppCommunicationHelper::localization(language);
    iOSZoomSelection::selectZoom();
    loadCommons();
    if (const auto& camera = com::kovra::view::ViewController::getInstance()->cameraController()) {
        camera->activateCamera();
    }
    AppCommunicationHelper::version = platform::core::DeviceInfo::get().versionNumber;
}

void Pelagrin::loadCommons() {
    using orvanta::data::MainData;
    startStep_ = StartStep::Commons;
    const std::string root = MainData::assetsPath();
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    using Weight = DamageNotice::Weight;
    const auto permanentLoss = listLoss(Weight::PlaysWithout, "its common sounds", "the sound list");
    MainData::soundsPermanent =
        readList(&MainData::loadSoundsData, root + MainData::SOUNDS_PERMANENT_FILE, permanentLoss, permanentLoss);
    if (MainData::soundsPermanent) sounds->loadSounds(*MainData::soundsPermanent);
    const auto menuSoundsLoss = listLoss(Weight::PlaysWithout, "the music and sounds of its menus", "the sound list");
    MainData::soundsMenu =
        readList(&MainData::loadSoundsData, root + MainData::SOUNDS_MENU_FILE, menuSoundsLoss, menuSoundsLoss);
    if (MainData::soundsMenu) sounds->loadSounds(*MainData::soundsMenu);
    // A damaged entry leaves the menu, without what the entry was to do.
    MainData::menuData = readList(&MainData::loadMenuData, root + MainData::MENU_DATA_FILE,
                                  listLoss(Weight::CannotBePlayed, "its menu", "the menu's data"),
                                  {.whole = "the game", .role = "the menu's data"});
    // The extras data rejects nothing: of its records the game uses the names alone.
    const auto extrasLoss = listLoss(Weight::PlaysWithout, "its extras", "the extras data");
    MainData::extraData = readList([](const std::string& file, com::kovra::errors::RejectedRecords&,
                                      std::string* why) { return MainData::loadExtraData(file, why); },
                                   root + MainData::EXTRA_DATA_FILE, extrasLoss, extrasLoss);
    // The saved progress, once the menu and the extras it counts are known: every screen
    // after the start finds it read, whichever of them the player reaches first.
    orvanta::menu::GameStatus::startRun(setAsideAtStart_);
    // A common library that cannot be loaded is reported by the registry and told; the
    // start goes on without it rather than stopping short of the title.
    orvanta::data::NeededLibrary::loadOrGoOnWithout(RESOURCES_ID, root + RESOURCES_FILE, COMMON_LIBRARY_LOSS,
                                                    connections_.guard([this] { loadParts(); }),
                                                    orvanta::data::NeededLibrary::Keep::ForTheRun);
}

void Pelagrin::loadParts() {
    orvanta::data::NeededLibrary::loadOrGoOnWithout(
        COMMON_PARTS_ID, orvanta::data::MainData::assetsPath() + COMMON_PARTS_FILE, COMMON_LIBRARY_LOSS,
        connections_.guard([this] { onCommonsLoaded(); }));
}

void Pelagrin::onCommonsLoaded() {
    if (startStep_ != StartStep::Commons) return;
    startStep_ = StartStep::Running;
    com::kovra::memory::ObjectPools::init();
    const std::string list = orvanta::data::MainData::assetsPath() + COMMON_PARTS_LIST;
    std::string why;
    const orvanta::levels::PartsList parts = orvanta::levels::PartUtils::getParts(list, &why);
    if (why.empty()) why = orvanta::levels::PartsListFault::of(parts, COMMON_PARTS_ID);
    const auto listLost = listLoss(DamageNotice::Weight::CannotBePlayed, "its hero", "the list of common parts");
    if (!why.empty()) DamageNotice::tell(listLost, list, why);
    const com::kovra::loader::PieceNeed need{.whole = listLost.whole,
                                             .part = listLost.part,
                                             .role = listLost.role,
                                             .file = list,
                                             .libraries = {orvanta::data::MainData::assetsPath() + COMMON_PARTS_FILE}};
    commonsRasterising_ = std::make_shared<com::kovra::bitmap::RasterisingOverFrames>(
        loop(), connections_.guard([this] { onCommonsRasterised(); }));
    auto& queue = commonsRasterising_->queue();
    auto& bitmaps = com::kovra::bitmap::BitmapLibrary::getInstance();
    for (const std::string& name : parts.frame) {
        queue.queue([name, need] { com::kovra::bitmap::BitmapLibrary::getInstance().addCommonParts({name}, need); });
    }
    for (const std::string& name : parts.animated) {
        queue.queueAnimations(bitmaps.addCommonAnimationsInSteps({name}, need));
    }
    commonsRasterising_->start();
}

void Pelagrin::onCommonsRasterised() {
    if (com::kovra::memory::ObjectPools::EntityPool.size() == 0) {
        orvanta::levels::entities::components::EntityComposer::initPool();
    }
    CommonsCreator::createModalBackground();
    orvanta::levels::entities::persistent::hero::Hero::getInstance();
    AssetsLibrary::getInstance().disposeLibraryById(COMMON_PARTS_ID);
    orvanta::sound::SoundTypesManager::getInstance()->playSound("music");
    startState(Screen::Title, states_.enterState, AppCommunicationHelper::ENTER_STATE);
    com::kovra::gameCenter::GameCenterController::getInstance();
    CommonsCreator::createPauseButton();
}

namespace {
// Where each outcome leads: a finished screen's (kind, target), where no target stands for
// any (a level or a comic, started under its name).
struct Route {
    const char* kind;
    const char* target;
    Screen screen;
    com::kovra::core::GameStateFactory GameStateTypes::*type;
};

constexpr Route ROUTES[] = {
    {AppCommunicationHelper::SPECIAL, AppCommunicationHelper::MENU_STATE, Screen::Menu, &GameStateTypes::menuState},
    {AppCommunicationHelper::SPECIAL, AppCommunicationHelper::ENTER_STATE, Screen::Title, &GameStateTypes::enterState},
    {AppCommunicationHelper::SPECIAL, AppCommunicationHelper::PRIZE_STATE, Screen::Extras, &GameStateTypes::robotState},
    {AppCommunicationHelper::LEVEL, FINAL_LEVEL_NAME, Screen::FinalLevel, &GameStateTypes::finalLevel},
    {AppCommunicationHelper::LEVEL, nullptr, Screen::Level, &GameStateTypes::level},
    {AppCommunicationHelper::COMIC, nullptr, Screen::Comic, &GameStateTypes::comicState},
};
}  // namespace

void Pelagrin::onFinished(const std::string& type, const std::string& newState) {
    const auto* route = std::find_if(std::begin(ROUTES), std::end(ROUTES), [&](const Route& each) {
        return type == each.kind && (each.target == nullptr || newState == each.target);
    });
    if (route == std::end(ROUTES)) return;
    startState(route->screen, states_.*route->type, newState);
    // The final level leads back to the title, whose library went long ago.
    if (route->screen == Screen::FinalLevel) {
        AssetsLibrary::decodeAhead(orvanta::data::MainData::assetsPath() +
                                   orvanta::enterState::EnterState::LIBRARY_FILE);
    }
}

void Pelagrin::onLibraryLost() {
    if (const auto& running = currentGameState()) lostScreens_.lose(runningScreen_, running->id());
}

void Pelagrin::endWithNoScreenLeft() {
    if (noScreenLeft_) return;
    noScreenLeft_ = true;
    // The run is over. Started from a desktop, the player has no terminal to read why.
    std::string lines;
    for (const std::string& line : DamageNotice::toldLines()) lines += (lines.empty() ? "" : "\n") + line;
    platform::host::MessageBox::show(NO_SCREEN_LEFT_TITLE, lines);
}

void Pelagrin::newState() {
    runningScreen_ = requestedScreen_;
    lostScreens_.newScreen();
    MainApp::newState();
}

void Pelagrin::startState(Screen screen, const com::kovra::core::GameStateFactory& type, const std::string& name) {
    if (lostScreens_.leadsNowhere(screen, name)) {
        endWithNoScreenLeft();
        return;
    }
    if (!type) {
        com::kovra::errors::throwError("no game state for " + name + " in this build");
        return;
    }
    requestedScreen_ = screen;
    addState(type, name);
}

}  // namespace app::shell
