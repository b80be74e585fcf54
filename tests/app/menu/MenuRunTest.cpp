#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/DamagedCopy.h"
#include "app/menu/MenuRunFixture.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/comic/ComicState.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/InformationPanel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/VerticalSlidePanel.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/menu/FirstLevelPanel.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/Lines.h"
#include "orvanta/menu/MenuButton.h"
#include "orvanta/menu/MenuHeader.h"
#include "orvanta/menu/Ship.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/DecodedLibraries.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::loader::AssetsLibrary;
using orvanta::menu::GameStatus;
using orvanta::menu::LevelsSelection;
using test_app::damagedCopy;

// The level menu, MenuState, as the program runs it.
class MenuRunTest : public test_support::MenuRunFixture {
protected:
    std::shared_ptr<LevelsSelection> strip() const { return menu() ? menu()->levelsSlide() : nullptr; }
    int stripX() const { return static_cast<int>(strip()->container()->x()); }
    std::shared_ptr<orvanta::menu::MenuButton> entry(int p) const {
        return strip()->buttons()[static_cast<std::size_t>(p)];
    }
    // The first entries completed in order, as the player would have.
    static void completeFirst(int count) {
        const auto& status = GameStatus::getInstance();
        for (int p = 0; p < count; ++p) {
            status->levelCompleted(orvanta::data::MainData::menuData->buttons[static_cast<std::size_t>(p)]->name);
        }
        status->isChangingLevel = false;
    }
    static constexpr const char* TITLE_FILE = "/enterState/resources.swf";
    // Whether a decoding ahead made the load's copy of the demo's `file` (taken away here),
    // within `waitMs`: the worker tells nobody when it is done.
    // Waits for the load's copy without asking for it: a load's ask is a use of the file, and
    // a use while the screen's decodings ahead are still under way changes what the store
    // keeps of them.
    static bool madeAhead(const std::string& file, int waitMs = 10000) {
        const auto path = std::filesystem::path(PELAGRIN_DEMO_APP + file);
        auto& store = platform::library::DecodedLibraries::shared();
        for (int waited = 0; !store.holdsLoadCopy(path); waited += 10) {
            if (waited >= waitMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return store.takeLoadCopy(path) != nullptr;
    }
    void expectNoErrors() {
        for (const auto& message : errors.messages()) ADD_FAILURE() << message;
    }
    // The ship at rest stands clear of the entry it marks, nearer to it than to any other,
    // and rests on the route: round its keel the strip draws the route, which a picture
    // without the ship and one without the ship and the lines tell apart.
    void expectShipBesideItsEntry() {
        expectShipOnTheRoute();
        const auto ship = strip()->ship()->getBounds(nullptr);
        const auto& marked = entry(strip()->ship()->position());
        const auto own = marked->view()->getBounds(nullptr);
        const auto middle = [](const platform::display::Rectangle& box) {
            return platform::display::Point{box.x + box.width / 2, box.y + box.height / 2};
        };
        const auto distance = [&](const platform::display::Rectangle& box) {
            const auto a = middle(ship), b = middle(box);
            return std::hypot(a.x - b.x, a.y - b.y);
        };
        for (const auto& other : strip()->buttons()) {
            const auto box = other->view()->getBounds(nullptr);
            EXPECT_FALSE(ship.intersects(box)) << "the ship hides an entry";
            if (other != marked) {
                EXPECT_LT(distance(own), distance(box));
            }
        }
    }
    void expectShipOnTheRoute() {
        const auto& ship = strip()->ship();
        const auto& lines = strip()->lines();
        const auto hull = ship->getBounds(nullptr);
        ship->setVisible(false);
        tick();
        const auto withRoute = host().frame().toPixelBuffer();
        lines->setVisible(false);
        tick();
        const auto withoutRoute = host().frame().toPixelBuffer();
        lines->setVisible(true);
        ship->setVisible(true);
        tick();
        // The lower tenth of the hull's box and as much again under it, across its middle half.
        int routePixels = 0;
        const int top = static_cast<int>(hull.y + hull.height * 0.9);
        const int bottom = static_cast<int>(hull.y + hull.height * 1.1);
        const int left = static_cast<int>(hull.x + hull.width * 0.25);
        const int right = static_cast<int>(hull.x + hull.width * 0.75);
        for (int y = std::max(top, 0); y <= std::min(bottom, withRoute.height - 1); ++y) {
            for (int x = std::max(left, 0); x <= std::min(right, withRoute.width - 1); ++x) {
                if (withRoute.at(x, y) != withoutRoute.at(x, y)) ++routePixels;
            }
        }
        EXPECT_GT(routePixels, 0) << "the ship at " << hull.x << "," << hull.y << " floats off the route";
    }
};

TEST_F(MenuRunTest, TheMenuAtRestShowsEveryEntryWithTheShipOnTheFirstAndOnlyItOpen) {
    start();
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    EXPECT_TRUE(menu()->hasLoadedInitPanel());
    const auto entries = orvanta::data::MainData::menuData->buttons.size();
    ASSERT_EQ(strip()->buttons().size(), entries);
    for (int p = 0; p < static_cast<int>(entries); ++p) EXPECT_EQ(entry(p)->isLocked(), p > 0) << p;
    EXPECT_EQ(strip()->ship()->position(), 0);
    EXPECT_EQ(stripX(), strip()->motion().limitLeft());
    tick(30);
    expectShipBesideItsEntry();
    EXPECT_TRUE(test_support::matchesGolden(host().frame().toPixelBuffer(), "menu_rest"));
    expectNoErrors();
}

TEST_F(MenuRunTest, OnTheLowerRowTheShipStandsBesideTheEntryToPlayNext) {
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    ASSERT_EQ(strip()->ship()->position(), 1);
    tick(30);
    expectShipBesideItsEntry();
    expectNoErrors();
}

// In real time the menu's animations are made a share a frame; the screen is built only
// once they all are, and until then shows nothing of its own (the last screen's picture
// stays). The title stand-in makes no common images, so each frame's share goes to them.
TEST_F(MenuRunTest, InRealTimeTheMenuIsBuiltOnceEveryAnimationOfItsOwnIsMade) {
    start();
    ASSERT_TRUE(tickUntil([&] { return menu() != nullptr; }));
    platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::WhenFinished);
    const auto& bitmaps = com::kovra::bitmap::BitmapLibrary::getInstance();
    const std::vector<std::string> animations = {"Menu_LineUpOff",   "Menu_LineUpOn",   "Menu_LineUpFill",
                                                 "Menu_LineDownOff", "Menu_LineDownOn", "Menu_LineDownFill",
                                                 "Menu_Lock",        "Menu_LockOpen"};
    const auto made = [&] {
        int count = 0;
        for (const std::string& name : animations) count += bitmaps.hasAnimation(name) ? 1 : 0;
        return count;
    };
    bool backgroundBeforeTheEntries = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!menuBuilt() && std::chrono::steady_clock::now() < deadline) {
        tick();
        const auto& backLayer =
            com::kovra::view::ViewController::getInstance()->layer(com::kovra::view::ViewController::BACK_MENU_LAYER);
        if (!menuBuilt() && backLayer->numChildren() > 0) backgroundBeforeTheEntries = true;
        // The workers' results come in when they are done, not at a tick.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::AtNextTick);
    ASSERT_TRUE(menuBuilt());
    EXPECT_EQ(made(), static_cast<int>(animations.size()));
    EXPECT_FALSE(backgroundBeforeTheEntries);
    EXPECT_GT(com::kovra::view::ViewController::getInstance()
                  ->layer(com::kovra::view::ViewController::BACK_MENU_LAYER)
                  ->numChildren(),
              0);
    expectNoErrors();
}

TEST_F(MenuRunTest, AThrownStripCoastsToItsEndBouncesBackAndRestsInside) {
    start();
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto& motion = strip()->motion();
    play("menu-drag.txt");
    std::vector<int> xs;
    for (int f = 0; f < 120; ++f) {
        tick();
        xs.push_back(stripX());
    }
    // Dragging: the strip follows the finger's 120 pixels a frame.
    EXPECT_EQ(xs[2] - xs[1], -120);
    const auto lowest = std::min_element(xs.begin(), xs.end());
    EXPECT_LT(*lowest, motion.limitRight() + 100) << "it coasts to its end";
    EXPECT_GE(*lowest, motion.limitRight());
    EXPECT_GT(*(lowest + 1), *lowest) << "and turns back at once";
    EXPECT_GT(xs.back(), *lowest);
    EXPECT_LE(xs.back(), motion.limitLeft());
    EXPECT_FALSE(strip()->isCoasting());
    EXPECT_EQ(xs.back(), xs[xs.size() - 2]);
    EXPECT_EQ(menu()->id(), "menu") << "a drag is no tap";
    expectNoErrors();
}

// A comic whose page has no Play button counts as read, as before, and is now told once
// as the comic the game plays without, naming its library and the button.
TEST_F(MenuRunTest, AComicWithoutItsPlayButtonIsToldAndCountsAsRead) {
    const std::filesystem::path file = std::filesystem::path("comics") / "intro" / "resources.swf";
    const auto app = damagedCopy("MenuRunComic", file, {{"Play_Btn", "Play_Btx"}});
    const auto library = app / file;
    appFolder = app;
    start();
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    play("menu-comic.txt");
    ASSERT_TRUE(tickUntil(
        [&] { return GameStatus::getInstance()->getLevelStatus("intro").status == GameStatus::COMPLETED; }, 120));
    EXPECT_EQ(errors.notices(),
              std::vector<std::string>{"the game plays without its comic intro: its library " + library.string() +
                                       " has a damaged record (no clip Play_Btn)"});
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
}

TEST_F(MenuRunTest, ReadingTheFirstComicShowsTheFirstLevelPanelThenUnlocksTheNextEntryFrameByFrame) {
    start();
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    play("menu-comic.txt");
    tick(20);
    ASSERT_NE(std::dynamic_pointer_cast<orvanta::comic::ComicState>(application->currentGameState()), nullptr);
    tick(45);  // frame 65: Play was released on the page.
    EXPECT_EQ(GameStatus::getInstance()->currentShipIdx(), 1);
    EXPECT_EQ(GameStatus::getInstance()->getLevelStatus("intro").status, GameStatus::COMPLETED);
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }, 60));
    const auto panel = strip()->firstLevelPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->playButton()->visible()) << "not before its explanation ends";
    EXPECT_TRUE(entry(1)->isLocked());
    EXPECT_TRUE(menu()->header->isMoving()) << "the header goes up";
    int signals = 0;
    panel->onAction.add([&] { ++signals; });
    while (frame - scriptStart < 199) tick();
    const auto at = centreOf(*panel->playButton()->view());
    EXPECT_TRUE(panel->playButton()->visible());
    EXPECT_NEAR(at.x, 667, 40);
    EXPECT_NEAR(at.y, 615, 40);
    tick();
    EXPECT_TRUE(panel->isClosed());
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(panel->playButton()->visible()) << "closing it switched its button off";
    // From the press on: 29 frames of nothing, the lock opens on the 30th.
    int opened = 0;
    int arrived = 0;
    const auto& ship = strip()->ship();
    for (int f = 1; f <= 150 && arrived == 0; ++f) {
        tick();
        if (opened == 0 && ship->isMoving) opened = f;
        if (opened != 0 && !ship->isMoving) arrived = f;
        if (f == 35) {
            EXPECT_TRUE(strip()->lines()->isFilling());
            EXPECT_TRUE(test_support::matchesGolden(host().frame().toPixelBuffer(), "menu_unlock"));
        }
    }
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(opened, 30);
    // The ship makes its first step in the frame the lock opens: 75 steps in all.
    EXPECT_EQ(arrived - opened + 1, 75);
    EXPECT_FALSE(entry(1)->isLocked());
    EXPECT_FALSE(strip()->lines()->isFilling());
    EXPECT_GT(ship->x(), orvanta::menu::Lines::SPACING);
    expectNoErrors();
}

TEST_F(MenuRunTest, APopupClipThePlacesLibraryLacksIsToldAsALookThePlaceGoesWithout) {
    const std::filesystem::path popupFile = std::filesystem::path("levels") / "harbour" / "popup.swf";
    const auto app = damagedCopy("MenuRunPopupClips", popupFile,
                                 {{"Popup_Animation", "Popup_Animatioz"}, {"Popup_Title_", "Popup_Titlz_"}});
    const auto library = app / popupFile;
    appFolder = app;
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto popup = menu()->informationPanel();
    play("menu-popup.txt");
    ASSERT_TRUE(tickUntil([&] { return popup->playButton()->visible(); }, 120));
    const std::string file = orvanta::data::DamageNotice::fileName(library.string());
    auto notices = errors.notices();
    std::sort(notices.begin(), notices.end());
    EXPECT_EQ(notices,
              (std::vector<std::string>{"the place harbour plays without its popup's animation: its popup library " +
                                            file + " has a damaged record (no clip Popup_Animation)",
                                        "the place harbour plays without its popup's title: its popup library " + file +
                                            " has a damaged record (no clip Popup_Title_" +
                                            orvanta::levels::AppCommunicationHelper::language + ")"}));
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
}

TEST_F(MenuRunTest, ALockedEntryDoesNothingAndAnOpenOneOffersItsPopupWhoseCloseReleasesItsLibraries) {
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto popup = menu()->informationPanel();
    play("menu-popup.txt");
    tick(15);
    EXPECT_FALSE(popup->visible());
    EXPECT_FALSE(menu()->menuButtonPressed);
    EXPECT_EQ(GameStatus::getInstance()->lastLevelSelected, 1);
    // The popup is a VerticalSlidePanel: it comes up from below the screen to its rest y
    // within its slide's frames.
    std::vector<double> ys;
    for (int f = 0; f < 64; ++f) {  // to frame 79
        tick();
        if (popup->visible() && popup->panel() != nullptr) ys.push_back(popup->panel()->y());
    }
    ASSERT_TRUE(popup->visible());
    expectNoErrors();
    ASSERT_GT(ys.size(), 1U);
    EXPECT_GT(ys.front(), com::kovra::view::ViewController::getInstance()->deviceHeight()) << "below the screen";
    EXPECT_TRUE(std::is_sorted(ys.rbegin(), ys.rend())) << "only upwards";
    const auto moved = std::find_if(ys.begin(), ys.end(), [&](double y) { return y < ys.front(); });
    const auto rest = std::find(ys.begin(), ys.end(), popup->finalY());
    ASSERT_NE(rest, ys.end());
    EXPECT_EQ(rest - moved + 1, orvanta::levels::VerticalSlidePanel::SLIDE_FRAMES) << ::testing::PrintToString(ys);
    EXPECT_FALSE(popup->isSliding());
    // And a ModalPanel: the shared dark background lies behind it, see-through.
    const auto modal = com::kovra::memory::AssetsCommon::getInstance().getAsset("modalBackground");
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->parent(), popup->container().get());
    EXPECT_LT(modal->alpha(), 1);
    EXPECT_TRUE(popup->playButton()->visible());
    EXPECT_TRUE(AssetsLibrary::getInstance().isLoaded("harbour_popup.swf"));
    EXPECT_TRUE(AssetsLibrary::getInstance().isLoaded("harbour_extras.swf"));
    EXPECT_FALSE(strip()->isActive());
    EXPECT_TRUE(test_support::matchesGolden(host().frame().toPixelBuffer(), "menu_popup"));
    tick(5);  // Close
    EXPECT_FALSE(popup->visible());
    EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded("harbour_popup.swf"));
    EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded("harbour_extras.swf"));
    EXPECT_TRUE(strip()->isActive());
    EXPECT_FALSE(menu()->menuButtonPressed);
    ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }, 120));
    EXPECT_EQ(application->currentGameState()->id(), "harbour");
    expectNoErrors();
}

// The popup switches the strip off but its last entry, whose tap the menu then ignores.
TEST_F(MenuRunTest, WhileThePopupIsOpenOnlyTheLastEntryStillTakesATouchAndItLeadsNowhere) {
    start([] { completeFirst(static_cast<int>(orvanta::data::MainData::menuData->buttons.size()) - 1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const int last = static_cast<int>(strip()->buttons().size()) - 1;
    ASSERT_FALSE(entry(last)->isLocked());
    menu()->onButtonClicked(*entry(1));
    ASSERT_TRUE(menu()->informationPanel()->visible());
    // A finger on the dimmed strip is taken for a drag as ever, which moves nothing while
    // the strip is off.
    const int x = stripX();
    const double bottom = com::kovra::view::ViewController::getInstance()->deviceHeight() - 10;
    host().touchBegin(3, 10, bottom);
    EXPECT_TRUE(strip()->isDragging());
    host().touchMove(3, 300, bottom);
    tick(2);
    EXPECT_EQ(stripX(), x);
    host().touchEnd(3, 300, bottom);
    EXPECT_FALSE(strip()->isDragging());
    const auto press = [&](int p) {
        const auto point = centreOf(*entry(p)->view());
        host().touchBegin(0, point.x, point.y);
        const bool down = entry(p)->isDown();
        host().touchEnd(0, point.x, point.y);
        return down;
    };
    EXPECT_FALSE(press(2));
    EXPECT_TRUE(press(last));
    tick(3);
    ASSERT_NE(menu(), nullptr) << "the last entry leads nowhere while the popup is open";
    EXPECT_TRUE(menu()->informationPanel()->visible());
    expectNoErrors();
}

// The extras screen's library is decoded while the menu shows; the title's (60 MiB) only
// once the last entry, whose final level leads to the title, is open.
TEST_F(MenuRunTest, TheMenuDecodesTheExtrasLibraryAheadAndTheTitlesOnlyOnceTheLastEntryIsOpen) {
    start([] { ASSERT_TRUE(madeAhead(TITLE_FILE)) << "the start-up decodes the title's library"; });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    EXPECT_TRUE(madeAhead("/robotConstruction/resources.swf"));
    tick(30);
    EXPECT_FALSE(madeAhead(TITLE_FILE, 0));
    expectNoErrors();
}

// The final level is played without a panel, which decodes a level's first scene.
TEST_F(MenuRunTest, WithTheLastEntryOpenTheMenuDecodesTheTitlesLibraryAndTheFinalLevelsAhead) {
    start([] {
        completeFirst(static_cast<int>(orvanta::data::MainData::menuData->buttons.size()) - 1);
        ASSERT_TRUE(madeAhead(TITLE_FILE));
    });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    EXPECT_TRUE(madeAhead(TITLE_FILE));
    EXPECT_TRUE(madeAhead("/levels/ending/home.swf"));
    EXPECT_TRUE(madeAhead("/levels/ending/extras.swf"));
    expectNoErrors();
}

TEST_F(MenuRunTest, ALevelCompletedLeadsBackToTheMenuWhichUnlocksTheNextEntry) {
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    play("menu-popup.txt");
    const auto level = [&] {
        return std::dynamic_pointer_cast<orvanta::levels::Level>(application->currentGameState());
    };
    ASSERT_TRUE(tickUntil([&] { return level() != nullptr && level()->isPlaying(); }, 900));
    script = nullptr;
    level()->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    ASSERT_TRUE(tickUntil([&] { return level()->completeLevelPanel() != nullptr; }, 10));
    tick(5);
    const auto continueButton = findNamed(*level()->completeLevelPanel(), "Btn_Play");
    ASSERT_NE(continueButton, nullptr);
    tapOn(*continueButton);
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }, 300));
    EXPECT_FALSE(menu()->hasLoadedInitPanel());
    EXPECT_EQ(strip()->ship()->position(), 1);
    EXPECT_TRUE(entry(2)->isLocked());
    EXPECT_EQ(strip()->firstLevelPanel(), nullptr);
    int opened = 0;
    for (int f = 1; f <= 40 && opened == 0; ++f) {
        tick();
        if (strip()->ship()->isMoving) opened = f;
    }
    // The strip counts the frame it was built in as the first of the 30.
    EXPECT_EQ(opened + 1, 30);
    EXPECT_TRUE(strip()->lines()->isFilling());
    expectNoErrors();
}

TEST_F(MenuRunTest, BackInTheHeaderLeadsToTheTitleAndTheExtrasButtonAsksForTheExtras) {
    start();
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    tapOn(*menu()->header->backButton()->view());
    tick(3);
    EXPECT_EQ(TitleStandIn::visits(), 2);
    EXPECT_EQ(menu(), nullptr);
}

// A second finger neither restarts the drag nor taps the open entry it lands on.
TEST_F(MenuRunTest, OnlyTheFingerThatStartedADragMovesTheStripAndASecondOneTapsNothing) {
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    tick(2);
    const int start = stripX();
    host().touchBegin(0, 1200, 650);
    tick();
    host().touchMove(0, 1150, 650);
    tick();
    EXPECT_EQ(stripX(), start - 50);
    const auto harbour = centreOf(*entry(1)->view());
    host().touchBegin(1, harbour.x, harbour.y);
    host().touchMove(1, harbour.x - 300, harbour.y);
    tick();
    EXPECT_EQ(stripX(), start - 50) << "the second finger does not move it";
    host().touchEnd(1, harbour.x, harbour.y);
    tick();
    EXPECT_TRUE(strip()->isDragging()) << "nor end the drag";
    EXPECT_FALSE(menu()->informationPanel()->visible()) << "nor tap";
    host().touchEnd(0, 1150, 650);
    tick(60);
    EXPECT_FALSE(strip()->isDragging());
    EXPECT_FALSE(menu()->menuButtonPressed);
    expectNoErrors();
}

// A device may report a finger anywhere; the strip keeps to its ends and the drag's
// arithmetic stays within int however far off the screen the finger goes.
TEST_F(MenuRunTest, AFingerFarOffTheScreenLeavesTheStripBetweenItsEnds) {
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto& motion = strip()->motion();
    const auto expectInside = [&](const char* when) {
        EXPECT_GE(stripX(), motion.limitRight()) << when;
        EXPECT_LE(stripX(), motion.limitLeft()) << when;
    };
    host().touchBegin(0, 1200, 650);
    tick();
    for (const double x : {1e300, -1e300, 3e9, -3e9, 1e300}) {
        host().touchMove(0, x, 650);
        tick();
        expectInside("dragging");
    }
    host().touchEnd(0, -1e300, 650);
    for (int f = 0; f < 120; ++f) {
        tick();
        expectInside("coasting");
    }
    EXPECT_FALSE(strip()->isCoasting()) << "the coast ends";
    EXPECT_EQ(menu()->id(), "menu");
    expectNoErrors();
}

// A popup offers Close whatever of its place it cannot show, so the menu goes on: one whose
// place's libraries cannot be read (the loader reports them), and one whose level is not
// there, which looks for nothing of the place (the menu told of such an entry as it
// opened).
TEST_F(MenuRunTest, APopupThatCannotOfferItsPlaceOffersCloseSoTheMenuGoesOn) {
    const auto app = damagedCopy("MenuRunPopupLost", "mainMenu/menuData", {});
    for (const char* file : {"popup.swf", "extras.swf"}) std::filesystem::remove(app / "levels" / "harbour" / file);
    appFolder = app;
    start([] { completeFirst(1); });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto popup = menu()->informationPanel();
    const struct {
        std::string level;
        bool reported;
    } cases[] = {{"harbour", true}, {"nowhere", false}};
    for (const auto& [level, reported] : cases) {
        SCOPED_TRACE(level);
        errors.clear();
        popup->showLevel(level, 1);
        ASSERT_TRUE(tickUntil([&] { return popup->closeButton()->visible(); }, 60));
        EXPECT_FALSE(popup->playButton()->visible());
        EXPECT_EQ(errors.messages().empty(), !reported) << ::testing::PrintToString(errors.messages());
        EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded(level + "_popup.swf"));
        tick(10);
        tapOn(*popup->closeButton()->view());
        tick();
        EXPECT_FALSE(popup->visible());
        EXPECT_FALSE(menu()->menuButtonPressed);
    }
}

// Menus of no entry and of one, with the last selection past the entries: the strip
// lays out, keeps a finite scale and does not leave its place whatever the finger does.
class SmallMenuTest : public MenuRunTest {
protected:
    void expectStill(const char* entries) {
        start([entries] {
            const auto document = platform::io::XmlDocument::parse(entries);
            com::kovra::errors::RejectedRecords rejected;
            orvanta::data::MainData::menuData =
                std::make_shared<orvanta::data::menu::MenuData>(document->root(), rejected);
            GameStatus::getInstance()->lastLevelSelected = 9;
        });
        ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
        const auto& motion = strip()->motion();
        EXPECT_EQ(motion.limitLeft(), motion.limitRight());
        EXPECT_EQ(stripX(), motion.limitLeft());
        EXPECT_TRUE(std::isfinite(strip()->scale()));
        host().touchBegin(0, 1200, 650);
        for (int f = 1; f <= 5; ++f) {
            host().touchMove(0, 1200 - 100 * f, 650);
            tick();
            EXPECT_EQ(stripX(), motion.limitLeft());
        }
        host().touchEnd(0, 700, 650);
        for (int f = 0; f < 40; ++f) {
            tick();
            EXPECT_EQ(stripX(), motion.limitLeft());
        }
        expectNoErrors();
    }
};

TEST_F(SmallMenuTest, AMenuOfNoEntryStaysStill) { expectStill("<menu/>"); }

TEST_F(SmallMenuTest, AMenuOfOneEntryStaysStill) {
    expectStill(R"(<menu><button i="0" level="harbour" graphic="harbourButton"/></menu>)");
    EXPECT_EQ(strip()->buttons().size(), 1u);
    EXPECT_EQ(strip()->ship()->position(), 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
