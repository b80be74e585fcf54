/*
 * Runs the extras screen: it loads the screen's library, lays out the robot and its surroundings,
 * and joins the grid of extras to the clip player. A selection travels from the slider to the
 * video; the video reports a found extra as viewed, and that clears the badge and marks the
 * progress for saving on disposal. Layout happens once, after loading, and its order matters
 * because positions and the slider use the robot's final scale. Both the Back button and a failed
 * load end in leave(), which announces the exit once.
 */
#include "orvanta/prizes/RobotState.h"

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/utils/MCUtils.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/ExtraReferences.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/prizes/ExtraVideo.h"
#include "orvanta/prizes/ExtrasSlider.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/StandInButton.h"
#include "platform/display/MovieClip.h"

namespace orvanta::prizes {

using com::kovra::loader::AssetsLibrary;
using com::kovra::utils::MCUtils;
using com::kovra::view::ViewController;
using data::MainData;
using levels::AppCommunicationHelper;

namespace {
constexpr const char* TURTLEON = "Turtleon";
// The "new" badge, kept rasterised for the rest of the run.
constexpr const char* BADGE = "Extra_ViewAlert";

// Lets a lacking holder or a lacking clip pass, so the screen opens without that detail.
void addTo(const std::shared_ptr<platform::display::MovieClip>& holder,
           const std::shared_ptr<platform::display::MovieClip>& content) {
    if (holder != nullptr && content != nullptr) holder->addChild(content);
}
}  // namespace

RobotState::RobotState(const std::string& property) : GameState(property) {}

RobotState::RobotState(const std::string& property, com::kovra::core::CoreLoop& loop) : GameState(property, loop) {}

RobotState::~RobotState() = default;

double RobotState::robotX(int deviceWidth, int unit, double backWidth, double robotWidth, double robotScale) {
    // Picks the robot's x by whether Back, its margin and the robot fit side by side. On a width
    // of 1000 with unit 60 and Back 84, a robot of 700 needs 814 and gets 875. One of 900 needs
    // 1014, so at scale 0.8 it gets 1000 - 50 + 16 = 966.
    if (unit * 0.5 + backWidth + robotWidth > deviceWidth) {
        return deviceWidth - (deviceWidth - robotWidth) * 0.5 + robotScale * 20;
    }
    return deviceWidth * 0.875;
}

// Names the library in one place for notices about lost pieces; the video and the slider use it as
// well.
data::PieceSource RobotState::pieces() {
    return data::PieceSource("the game", "the extras screen's library", MainData::assetsPath() + LIBRARY_FILE);
}

void RobotState::init() {
    hasToSaveExtras_ = false;
    if (const auto& camera = ViewController::getInstance()->cameraController()) camera->setZoom(1);
    // Without its library the screen has nothing to show and no Back button: it leaves as
    // its Back would.
    data::NeededLibrary::load(LIBRARY_ID, MainData::assetsPath() + LIBRARY_FILE,
                              {.whole = "the game", .part = "its extras screen", .role = "its library"},
                              connections_.guard([this] { onAssetsLoaded(); }), connections_.guard([this] {
                                  if (hasLostLibrary) hasLostLibrary->dispatch();
                                  leave();
                              }));
    // Back leads to the menu.
    menu::MenuState::decodeFilesAhead();
}

// Gives null when there is no robot, no such child, or a child that is not a MovieClip, so callers
// must accept null.
std::shared_ptr<platform::display::MovieClip> RobotState::robotChild(const std::string& name) const {
    if (robot_ == nullptr) return nullptr;
    return std::dynamic_pointer_cast<platform::display::MovieClip>(robot_->getChildByName(name));
}

// Checks the pictures named by the extras data against the library and tells the misses together.
// It needs the library loaded, since hasAsset is asked for each name.
void RobotState::checkExtraPictures() {
    if (MainData::extraData == nullptr) return;
    data::FileRecords records({.whole = "the game", .role = "the extras data"},
                              MainData::assetsPath() + MainData::EXTRA_DATA_FILE);
    data::ExtraReferences::report(
        *MainData::extraData, [](const std::string& name) { return AssetsLibrary::getInstance().hasAsset(name); },
        records.rejected());
    records.tell();
}

void RobotState::onAssetsLoaded() {
    // robot_ is set below even when the library lacks it, so it also marks the layout as done and
    // a second call does nothing.
    if (disposed_ || robot_ != nullptr) return;
    checkExtraPictures();
    auto& assets = AssetsLibrary::getInstance();
    const auto library = pieces();
    // Comes before the slider is made, because the slider asks for this same badge while building
    // its cells.
    com::kovra::bitmap::BitmapLibrary::getInstance().addCommonAnimations(
        {BADGE}, library.playsWithout("the new extras badge of its extras screen"));
    const auto sounds = sound::SoundTypesManager::getInstance();
    // If the music is already known it is neither loaded nor started again.
    if (sounds->getSoundById("music") == nullptr && MainData::soundsMenu != nullptr) {
        sounds->loadSounds(*MainData::soundsMenu);
        sounds->playSound("music");
    }
    const auto& root = ViewController::getInstance();
    const int width = root->deviceWidth();
    const int height = root->deviceHeight();
    // The layout's unit is a tenth of the height in whole numbers: 768 gives 76.
    const int u = height / 10;

    background_ = assets.getAsset("Background", library.playsWithout("its extras screen's background"));
    floor_ = assets.getAsset("Floor", library.playsWithout("its extras screen's floor"));
    robot_ = assets.getAsset("Robot", library.playsWithout("its extras screen's robot"));
    // Back is the screen's only way out: without its picture, a plain one takes its place.
    back_ = assets.getAsset("Back_Btn", library.playsWithout("the picture of its extras screen's Back button"));
    if (back_ == nullptr) back_ = ui::StandInButton::make("Back_Btn", 110, 110, ui::StandInButton::Origin::Centre);
    // A robot the library lacks has no pieces to ask for.
    const bool hasRobot = robot_ != nullptr;
    // An empty clip spares the layout below its null checks. hasRobot must be read before this, or
    // the loss could no longer be told.
    if (!hasRobot) robot_ = std::make_shared<platform::display::MovieClip>();
    if (background_ != nullptr) {
        background_->setHeight(height);
        // Copying one scale to the other after setting a single dimension keeps the proportions;
        // the same is done for the floor, robot and Back.
        background_->setScaleX(background_->scaleY());
        background_->setX((width - background_->width()) * 0.5);
        root->addView(background_, ViewController::BACK_MENU_LAYER, false);
    }
    if (floor_ != nullptr) {
        floor_->setWidth(width);
        floor_->setScaleY(floor_->scaleX());
    }
    robot_->setHeight(u * 9.5);
    robot_->setScaleX(robot_->scaleY());
    MCUtils::recursivePlay(robotChild(TURTLEON));
    // Height decides the robot's size first; on a screen too narrow for that, the width takes
    // over.
    if (robot_->width() > width) {
        robot_->setWidth(width);
        robot_->setScaleY(robot_->scaleX());
    }
    double backWidth = 0;
    if (back_ != nullptr) {
        back_->setHeight(u * 1.4);
        back_->setScaleX(back_->scaleY());
        backWidth = back_->width();
        // Back is placed by its centre, hence the half sizes. With a unit of 76 it is 106.4 high
        // and its centre lies at y 72.2, which leaves a margin of 19 above it.
        back_->setX(u * 0.25 + back_->width() * 0.5);
        back_->setY(u * 0.25 + back_->height() * 0.5);
    }
    // Must follow all the scaling above, as it uses the final widths and the robot's final scale.
    robot_->setX(robotX(width, u, backWidth, robot_->width(), robot_->scaleX()));
    robot_->setY((height - u) - robot_->height());
    if (floor_ != nullptr) {
        floor_->setY(height - u - 1);
        floor_->setX((width - floor_->width()) * 0.5);
    }
    root->addView(robot_, ViewController::MENU_LAYER, false);
    if (floor_ != nullptr) root->addViewAt(floor_, ViewController::UI_LAYER, 0, false);

    // All pieces are hidden first because showPieces only turns pieces on.
    hideAllPieces();
    if (hasRobot) showPieces();

    video_ = std::make_shared<ExtraVideo>(robotChild("screen"),
                                          [this](const std::string& id) { onExtraChangeToViewed(id); });
    addComponent(video_);
    const auto grid = robotChild("container");
    // The grid is seen through its window only.
    if (const auto window = robot_->getChildByName("containerMask"); window != nullptr && grid != nullptr) {
        grid->setMask(window);
    }
    // The slider keeps this scale as a number, draws its cells for it and divides finger movement
    // by it, so the robot must not be resized afterwards.
    extrasSlider_ = std::make_shared<ExtrasSlider>(grid, robot_->getChildByName("slideHandle"), robot_->scaleX());
    connections_ += extrasSlider_->hasSelected->add(this, &RobotState::onExtraSelected);
    addComponent(extrasSlider_);

    const auto& status = menu::GameStatus::getInstance();
    // The count is a ready-made clip chosen by name: 12 found extras ask for "numberItem12".
    counter_ = assets.getAsset("numberItem" + std::to_string(status->extrasFound),
                               library.playsWithout("the count of its extras screen"));
    addTo(robotChild("numberItem"), counter_);
    // selectFirst does not signal its choice, so the id is handed to the video here. With no
    // extras it is empty and the video shows nothing.
    video_->setFirstVideo(extrasSlider_->selectFirst());

    if (back_ != nullptr) {
        backButton_ = com::kovra::ui::Button::create<com::kovra::ui::ScaleButton>(back_, false, true, 0.2, true);
        addComponent(backButton_);
        connections_ += backButton_->hasMouseUp->add(this, &RobotState::onBack);
        root->addView(back_, ViewController::MENU_LAYER, false);
    }
    title_ = assets.getAsset("MemoriesTxt_" + AppCommunicationHelper::language,
                             library.playsWithout("the title of its extras screen"));
    addTo(robotChild("containerTitle"), title_);
}

// Pieces are numbered from 1 without gaps; the loop ends at the first number the robot lacks.
void RobotState::hideAllPieces() {
    for (int n = 1;; ++n) {
        const auto piece = robot_ != nullptr ? robot_->getChildByName("piece" + std::to_string(n)) : nullptr;
        if (piece == nullptr) return;
        piece->setVisible(false);
    }
}

void RobotState::showPieces() {
    const auto& menuData = MainData::menuData;
    if (menuData == nullptr || robot_ == nullptr) return;
    const auto& status = menu::GameStatus::getInstance();
    for (const auto& entry : menuData->buttons) {
        // An entry without a piece names 0.
        if (entry == nullptr || entry->piece == 0) continue;
        const auto piece = pieceOf(*entry);
        // One completed entry is enough to show a piece, even if other entries naming it are not
        // completed.
        if (piece != nullptr && status->getLevelStatus(entry->name).status == menu::GameStatus::COMPLETED) {
            piece->setVisible(true);
        }
    }
}

// Finds the child called "piece" plus the entry's number, so 3 means "piece3". robot_ must not be
// null here; showPieces checks it first.
std::shared_ptr<platform::display::DisplayObject> RobotState::pieceOf(const data::menu::MenuButtonData& entry) const {
    const data::NameResolver resolver(
        {.whole = "the game", .weight = data::DamageNotice::Weight::PlaysWithout, .role = "the menu's data"},
        MainData::assetsPath() + MainData::MENU_DATA_FILE, "robot piece");
    return resolver.resolve(
        std::to_string(entry.piece),
        [this](const std::string& number) { return robot_->getChildByName("piece" + number); },
        "the entry " + entry.name);
}

void RobotState::onExtraSelected(const std::string& id) {
    // For a found extra this calls back into onExtraChangeToViewed before it returns.
    if (video_ != nullptr) video_->showVideo(id);
}

// Acts on the first viewing only, so replays neither touch the badge nor cause a save.
void RobotState::onExtraChangeToViewed(const std::string& id) {
    const auto& status = menu::GameStatus::getInstance();
    if (status->isExtraViewed(id)) return;
    status->setExtraViewed(id);
    if (extrasSlider_ != nullptr) extrasSlider_->clearIcon(id);
    // Only noted here; dispose writes all the viewings of this visit in one save.
    hasToSaveExtras_ = true;
}

void RobotState::onBack(com::kovra::ui::Button& /*button*/) {
    // Checked before the sound, which a repeated tap would otherwise play again; leave() has its
    // own check for the failed load.
    if (hasLeft_) return;
    sound::SoundTypesManager::getInstance()->playSound("btnBack");
    leave();
}

// The shell hears hasFinished once per state; further taps before the disposal ask nothing.
void RobotState::leave() {
    if (hasLeft_ || disposed_) return;
    // Set before the dispatch, so a listener that leads back here finds the exit already
    // announced.
    hasLeft_ = true;
    if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::MENU_STATE);
}

// Works at any stage, even before the library has arrived: the views are then still null and are
// skipped.
void RobotState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    connections_.clear();
    if (hasToSaveExtras_) menu::GameStatus::getInstance()->saveExtras();
    const auto& root = ViewController::getInstance();
    if (back_ != nullptr) root->removeView(back_.get(), ViewController::MENU_LAYER);
    if (background_ != nullptr) root->removeView(background_.get(), ViewController::BACK_MENU_LAYER);
    if (robot_ != nullptr) root->removeView(robot_.get(), ViewController::MENU_LAYER);
    if (floor_ != nullptr) root->removeView(floor_.get(), ViewController::UI_LAYER);
    // Looks the child up through robot_, so it has to run before the pointers are cleared below.
    MCUtils::recursiveStop(robotChild(TURTLEON));
    // The library hands the same clips to the next visit: they leave their holders.
    if (counter_ != nullptr && counter_->parent() != nullptr) counter_->parent()->removeChild(counter_.get());
    if (title_ != nullptr && title_->parent() != nullptr) title_->parent()->removeChild(title_.get());
    // The components are still held by the members at this point; those references are released
    // only afterwards.
    GameState::dispose();
    background_ = nullptr;
    robot_ = nullptr;
    back_ = nullptr;
    video_ = nullptr;
    floor_ = nullptr;
    extrasSlider_ = nullptr;
    backButton_ = nullptr;
    counter_ = nullptr;
    title_ = nullptr;
}

}  // namespace orvanta::prizes
