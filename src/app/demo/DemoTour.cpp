#include "app/demo/DemoTour.h"

#include "com/kovra/MainApp.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/comic/ComicState.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/InformationPanel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/menu/FirstLevelPanel.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuButton.h"
#include "orvanta/menu/MenuHeader.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/menu/Ship.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace app::demo {

using com::kovra::view::ViewController;
using orvanta::levels::Level;

namespace {
// Taps a little above the floor, near enough to an entity to choose its action.
constexpr double FLOOR_TAP = 560;
// Where the hero stands to take the introduction's compass, beside its barrel.
constexpr double INTRODUCTION_COMPASS_X = 700;
// The places of the harbour's kind: the hero stands this far right of the keeper to talk
// with him; the ladder, the height on it at which the lever on the wall is at hand, and
// its foot.
constexpr double KEEPER_SIDE = 80;
constexpr double LADDER_X = 1065;
constexpr double LEVER_AT_HAND = 400;
constexpr double LADDER_FOOT = 580;

bool isIntroduction(const Level* level) {
    return level != nullptr && level->id() == orvanta::enterState::EnterState::FIRST_LEVEL;
}

// The continue button of the completion panel, found by its name in the panel's art.
std::shared_ptr<platform::display::DisplayObject> continueButton(const orvanta::levels::CompleteLevelPanel& panel) {
    for (int i = 0; i < panel.numChildren(); ++i) {
        const auto child = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(panel.getChildAt(i));
        if (child == nullptr) continue;
        if (auto button = child->getChildByName("Btn_Play")) return button;
    }
    return nullptr;
}
}  // namespace

DemoTour DemoTour::harbour() {
    DemoTour tour;
    const auto walk = [&tour](double x, double y = FLOOR_TAP) { tour.steps_.push_back({Kind::POINT, x, y}); };
    // Each place of the harbour's kind has its entities where its own layout puts them; a
    // step may stop `beside` one, that far to its right.
    const auto walkTo = [&tour](const char* entity, double beside = 0) {
        tour.steps_.push_back({Kind::POINT, beside, FLOOR_TAP, false, entity});
    };
    const auto act = [&tour] { tour.steps_.push_back({Kind::BUBBLE, 0, 0}); };
    tour.steps_.push_back({Kind::PLAY, 0, 0});  // the title's Play
    // A first play: the introduction's compass, then its completion panel's continue.
    tour.steps_.push_back({Kind::POINT, INTRODUCTION_COMPASS_X, FLOOR_TAP, true});
    tour.steps_.push_back({Kind::BUBBLE, 0, 0, true});
    tour.steps_.push_back({Kind::CONTINUE, 0, 0, true});
    tour.steps_.push_back({Kind::MENU, 0, 0});  // a later play: the menu's next entries until a level runs
    walkTo("keeper", KEEPER_SIDE);
    act();  // he talks and gives the rope
    walkTo("crate");
    act();  // opened: the key
    walkTo("ladder");
    act();                          // onto it
    walk(LADDER_X, LEVER_AT_HAND);  // up it until the lever on the wall is at hand
    act();                          // pull it with the key: the gate opens, the lamp lights
    walk(LADDER_X, LADDER_FOOT);    // back down to the ladder's foot
    act();                          // off the ladder
    walkTo("boat");
    act();  // board it: off to the dock
    walkTo("chest");
    act();  // open it with the rope: the flag and the medal
    walkTo("dockBoat");
    act();  // back to the harbour
    walkTo("flagpole");
    act();                                              // raise the flag: the keeper cheers, the level is complete
    tour.steps_.push_back({Kind::CONTINUE, 0, 0});      // the completion panel's continue
    tour.steps_.push_back({Kind::BACK_IN_MENU, 0, 0});  // which leads back to the menu
    return tour;
}

std::shared_ptr<platform::display::DisplayObject> DemoTour::menuRouteTarget(com::kovra::MainApp& application) {
    const auto state = application.currentGameState();
    if (const auto comic = std::dynamic_pointer_cast<orvanta::comic::ComicState>(state)) {
        // The page is read once its Play is offered.
        const auto& play = comic->playButton();
        return play != nullptr && play->visible() ? play->view() : nullptr;
    }
    const auto menu = std::dynamic_pointer_cast<orvanta::menu::MenuState>(state);
    if (menu == nullptr || !menu->isBuilt() || menu->levelsSlide() == nullptr) return nullptr;
    const auto offered = [](const auto& panel,
                            const auto& button) -> std::shared_ptr<platform::display::DisplayObject> {
        return !panel.isSliding() && button != nullptr && button->visible() ? button->view() : nullptr;
    };
    if (const auto& popup = menu->informationPanel(); popup != nullptr && popup->visible()) {
        return offered(*popup, popup->playButton());
    }
    const auto& strip = *menu->levelsSlide();
    if (const auto& panel = strip.firstLevelPanel(); panel != nullptr && !panel->isClosed()) {
        return offered(*panel, panel->playButton());
    }
    // The entry under the ship, once the strip is at rest and nothing on it is still opening.
    const bool headerMoving = menu->header != nullptr && menu->header->isMoving();
    if (menu->menuButtonPressed || !strip.isActive() || strip.isDragging() || strip.isCoasting() ||
        strip.ship() == nullptr || strip.ship()->isMoving || headerMoving) {
        return nullptr;
    }
    for (const auto& button : strip.buttons()) {
        if (button->isOpeningNow()) return nullptr;
    }
    const int position = strip.ship()->position();
    if (position < 0 || static_cast<std::size_t>(position) >= strip.buttons().size()) return nullptr;
    const auto& entry = strip.buttons()[static_cast<std::size_t>(position)];
    return entry->isLocked() ? nullptr : entry->view();
}

void DemoTour::step(com::kovra::MainApp& application, platform::host::HeadlessHost& host) {
    if (finished()) return;
    const Step& next = steps_[next_];
    const auto state = application.currentGameState();
    const auto level = std::dynamic_pointer_cast<Level>(state);
    const bool inIntroduction = isIntroduction(level.get());
    const bool placeReached = level != nullptr && (next.kind == Kind::PLAY || !inIntroduction);
    const bool introductionPassed =
        next.introduction && (std::dynamic_pointer_cast<orvanta::menu::MenuState>(state) != nullptr ||
                              (level != nullptr && !inIntroduction));
    if (((next.kind == Kind::PLAY || next.kind == Kind::MENU) && placeReached) || introductionPassed) {
        // The level was reached (the introduction on a first play, or a place without the
        // title), or a later play left the introduction out.
        ++next_;
        readyFrames_ = 0;
        return;
    }
    if (next.kind == Kind::BACK_IN_MENU) {
        const auto menu = std::dynamic_pointer_cast<orvanta::menu::MenuState>(state);
        if (menu != nullptr && menu->isBuilt()) ++next_;
        return;
    }

    // What the tap is aimed at: a button, or else a point of the scene.
    std::shared_ptr<platform::display::DisplayObject> target;
    bool ready = false;
    if (next.kind == Kind::PLAY) {
        const auto title = std::dynamic_pointer_cast<orvanta::enterState::EnterState>(state);
        if (title != nullptr && title->isBuilt()) target = title->playButton()->view();
        ready = target != nullptr;
    } else if (next.kind == Kind::MENU) {
        target = menuRouteTarget(application);
        ready = target != nullptr;
    } else if (level != nullptr && next.kind == Kind::CONTINUE) {
        if (level->isCompleted() && level->completeLevelPanel() != nullptr) {
            target = continueButton(*level->completeLevelPanel());
        }
        ready = target != nullptr;
    } else if (level != nullptr) {
        const auto& hero = level->hero();
        // A hero still without ground is being brought in by the scene and takes no tap.
        ready = level->isPlaying() && !level->isCompleted() && hero->currentGround() >= 0 && hero->isHeroActive() &&
                !hero->isWalking() && (next.kind != Kind::BUBBLE || hero->getBubbleController().isShown());
    }
    readyFrames_ = ready ? readyFrames_ + 1 : 0;
    if (readyFrames_ < PAUSE_FRAMES) return;
    readyFrames_ = 0;
    // The menu's route is one step of several taps: it is over once a level runs.
    if (next.kind != Kind::MENU) ++next_;

    platform::display::Point point;
    if (target != nullptr) {
        const platform::display::Rectangle bounds = target->getBounds(&host.stage());
        point = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    } else if (next.kind == Kind::BUBBLE) {
        const platform::display::Sprite& bubble = level->hero()->getBubbleController().view();
        point = bubble.localToGlobal(platform::display::Point(0, 0));
    } else {
        platform::display::Point inScene(next.x, next.y);
        if (!next.entity.empty() && level->entitiesController() != nullptr) {
            for (const auto& entity : level->entitiesController()->entities()) {
                if (entity->name() == next.entity) inScene.x = entity->x() + next.x;
            }
        }
        const auto& background = ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER);
        point = background->localToGlobal(inScene);
    }
    host.tap(point.x, point.y);
}

}  // namespace app::demo
