/*
 * Drives the program from the menu into the extras screen and checks what a player finds there:
 * the grid of cells, the video screen, the robot's pieces, the counter and the saved progress.
 * openExtras sets up the progress, taps the pieces button and waits until the RobotState is built;
 * the accessors then read the live screen, and leaveToMenu closes it. Tests tick the program after
 * a touch before they read its effect. The recorder's call list and the rows in status.db are read
 * after the screen has closed, to show what was reported and saved.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/MenuRunFixture.h"
#include "app/shell/DeviceProfile.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/Button.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/MenuHeader.h"
#include "orvanta/menu/RecordingGameCenter.h"
#include "orvanta/prizes/ExtraButton.h"
#include "orvanta/prizes/ExtraVideo.h"
#include "orvanta/prizes/ExtrasSlider.h"
#include "orvanta/prizes/RobotState.h"
#include "orvanta/ui/PiecesButton.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteStatement.h"
#include "platform/io/XmlDocument.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::GameCenterController;
using orvanta::menu::GameStatus;
using orvanta::menu::testing::RecordingGameCenter;
using orvanta::prizes::ExtrasSlider;
using orvanta::prizes::ExtraVideo;
using orvanta::prizes::RobotState;

// The recorder's entry for a reported viewing. calls() compares whole strings, so this has to
// match the recorded text to the letter.
constexpr const char* WATCHED = "storeAchievement WatchFlashbackVideo";

// The program from the menu into the extras screen through the menu header's pieces
// button, with a game service that writes down what reaches it.
class ExtrasRunTest : public test_support::MenuRunFixture {
protected:
    explicit ExtrasRunTest(const app::shell::DeviceProfile& device = app::shell::DeviceProfile::defaultProfile())
        : MenuRunFixture("ExtrasRun", device) {
        // Set in the constructor so that the hook is in place before start() runs. The factory has
        // to be registered before the facade takes its back end; openExtras checks through
        // recorder() that this came in time.
        beforeGame = [] {
            GameCenterController::setPlatformBackEnd([] { return std::make_unique<RecordingGameCenter>(); });
        };
    }

    // `prepare` runs on the saved progress before the menu opens.
    void openExtras(const std::function<void(GameStatus&)>& prepare = nullptr) {
        // Progress has to be changed in this hook and not after the screen is open, because the
        // cells, the counter and the pieces are built from what is found on opening. Tests replace
        // or edit MainData here for the same reason. The null test covers the default argument.
        start([prepare] {
            if (prepare) prepare(*GameStatus::getInstance());
        });
        ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
        // The cast in recorder() gives null for another kind of back end, and then calls() would
        // have no list to count in.
        ASSERT_NE(recorder(), nullptr) << "the facade was built before the test chose its back end";
        tapOn(*menu()->header->piecesButton()->view());
        // Waits for the built screen as well as for the state's type, so that the grid and the
        // video can be read afterwards.
        ASSERT_TRUE(tickUntil([&] { return robot() != nullptr && robot()->isBuilt(); }));
    }

    // Null while another state, such as the menu, is current. grid(), video() and robotChild()
    // dereference the result unchecked, so use them only while the extras screen is open.
    std::shared_ptr<RobotState> robot() const {
        return std::dynamic_pointer_cast<RobotState>(application->currentGameState());
    }
    std::shared_ptr<ExtrasSlider> grid() const { return robot()->extrasSlider(); }
    std::shared_ptr<ExtraVideo> video() const { return robot()->video(); }
    // Cut to a whole number for comparison with the scroll limits. The list moves up as y falls,
    // so limitTop() is the larger limit and limitBottom() the smaller.
    int gridY() const { return static_cast<int>(grid()->container()->y()); }
    RecordingGameCenter* recorder() const {
        return dynamic_cast<RecordingGameCenter*>(&GameCenterController::getInstance().backEnd());
    }
    long calls(const std::string& call) const {
        return std::count(recorder()->calls.begin(), recorder()->calls.end(), call);
    }
    std::shared_ptr<platform::display::DisplayObject> cellOf(const std::string& id) const {
        return grid()->button(id)->view();
    }
    // The child with the highest index is the one drawn on top. An empty screen gives null, where
    // getChildAt would have no valid index to take.
    std::shared_ptr<platform::display::DisplayObject> onScreen() const {
        const auto& screen = video()->screen();
        return screen->numChildren() > 0 ? screen->getChildAt(screen->numChildren() - 1) : nullptr;
    }
    std::shared_ptr<platform::display::DisplayObject> robotChild(const std::string& name) const {
        return robot()->robot()->getChildByName(name);
    }
    // Waits for the menu to be built, so that a save made on closing has been recorded by the time
    // a test counts the saveGame calls.
    void leaveToMenu() {
        tapOn(*robot()->backView());
        ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    }
    // The newest row of the name, the one a load keeps.
    std::string viewedInDatabase(const std::string& id) const {
        // Opens the saved file itself, so the answer shows what reached the disk and not what
        // GameStatus holds in memory. Bound parameters count from 1 and result columns from 0. The
        // text reads viewed|captured: "0|1" is an extra found but not watched, "1|1" one that was
        // watched too.
        platform::io::SqliteDatabase db;
        if (!db.open(storage / "status.db")) return "no database";
        auto statement = db.prepare("SELECT viewed, captured FROM extras WHERE name = ? ORDER BY empId DESC LIMIT 1");
        statement.bindText(1, id);
        if (!statement.step()) return "no row";
        return std::to_string(statement.columnInt(0)) + "|" + std::to_string(statement.columnInt(1));
    }
    // Sees the messages gathered up to the call, so it belongs at the end of a test, after the
    // steps that might raise one. Tests that provoke a damage notice compare errors.notices()
    // instead.
    void expectNoErrors() {
        for (const auto& message : errors.messages()) ADD_FAILURE() << message;
    }
    // Marks the extras as found and, with `viewed`, as watched too. An extra stored with `viewed`
    // false is still new, and its cell wears the badge when the screen opens.
    static void store(GameStatus& status, const std::vector<std::string>& ids, bool viewed) {
        for (const auto& id : ids) {
            status.storeExtra(id);
            if (viewed) status.setExtraViewed(id);
        }
    }
};

TEST_F(ExtrasRunTest, WithNothingFoundEveryCellIsAShadowTheCounterIsZeroAndTheMissingClipRuns) {
    openExtras();
    // Cells are made for the extras in the data, found or not, so the count does not depend on
    // progress.
    ASSERT_EQ(grid()->buttons().size(), orvanta::data::MainData::extraData->extras.size());
    for (const auto& cell : grid()->buttons()) EXPECT_FALSE(cell->hasBadge()) << cell->id();
    const auto counter = robotChild("numberItem");
    ASSERT_NE(counter, nullptr);
    // The counter holds a single child named after the whole number, so none found gives
    // numberItem0 and fourteen give numberItem14, not two digits side by side.
    ASSERT_EQ(counter->asContainer()->numChildren(), 1);
    EXPECT_EQ(counter->asContainer()->getChildAt(0)->name(), "numberItem0");
    for (const char* piece : {"piece1", "piece2", "piece3", "piece4"})
        EXPECT_FALSE(robotChild(piece)->visible()) << piece;
    // The first extra has not been found, so the missing clip starts by itself and no play button
    // is offered.
    EXPECT_EQ(video()->video(), com::kovra::loader::AssetsLibrary::getInstance().getAsset("Video_Missing", {}));
    EXPECT_EQ(onScreen(), video()->video());
    EXPECT_FALSE(video()->playButton()->visible());
    // The missing clip is reported as a viewing like a real one, yet it makes no extra viewed,
    // which is why closing the screen below must not save.
    EXPECT_EQ(calls(WATCHED), 1);

    leaveToMenu();
    EXPECT_EQ(calls("saveGame"), 0) << "nothing was viewed";
    expectNoErrors();
}

TEST_F(ExtrasRunTest, AGameWithoutExtrasShowsAnEmptyGridWithoutSelectionAndLetsTheFingerDragNothing) {
    openExtras([](GameStatus&) {
        const auto document = platform::io::XmlDocument::parse("<extras/>");
        orvanta::data::MainData::extraData = std::make_shared<orvanta::data::ExtraData>(document->root());
    });
    EXPECT_TRUE(grid()->buttons().empty());
    EXPECT_EQ(grid()->container()->numChildren(), 0) << "no cell and no selection frame";
    EXPECT_FALSE(grid()->scroll().canScroll());
    EXPECT_EQ(video()->video(), nullptr);
    EXPECT_EQ(video()->screen()->numChildren(), 0);
    EXPECT_EQ(calls(WATCHED), 0);
    const int top = gridY();
    // The same script moves the grid in the test with many extras, so standing still here comes
    // from the empty list and not from a script without effect.
    play("extras-drag.txt");
    tick(40);
    EXPECT_EQ(gridY(), top);
    EXPECT_DOUBLE_EQ(robotChild("slideHandle")->y(), orvanta::prizes::ExtrasScroll::HANDLE_TOP);
    leaveToMenu();
    expectNoErrors();
}

// An extra whose pictures the screen's library lacks leaves its cell empty: the extras
// data is told of once, as a look lost (ExtraReferences), and the run is not marked.
TEST_F(ExtrasRunTest, AnExtraWithoutPicturesInTheScreensLibraryIsToldAsALookLost) {
    openExtras([](GameStatus&) {
        const auto document =
            platform::io::XmlDocument::parse("<extras><extra name=\"harbourMedal\"/><extra name=\"Ghost\"/></extras>");
        orvanta::data::MainData::extraData = std::make_shared<orvanta::data::ExtraData>(document->root());
    });
    // Ghost's losses are gathered into one notice: the first missing picture, Icon_Ghost, is named
    // and the other is given as a number. The vector has a single element, so a notice for
    // harbourMedal or a second one for Ghost would fail here.
    EXPECT_EQ(errors.notices(),
              std::vector<std::string>{"the game plays without some of its pictures: the extras data " +
                                       orvanta::data::MainData::assetsPath() +
                                       "/robotConstruction/extraData has a damaged record (the extra Ghost has no "
                                       "picture Icon_Ghost in any library; and 1 more)"});
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
}

// A found extra whose clip the screen's library lacks leaves the screen empty: the extra
// still counts, and the clip is told once as a look lost, naming the library and the clip.
TEST_F(ExtrasRunTest, AFoundExtraWithoutItsClipIsToldAsALookLost) {
    openExtras([](GameStatus& status) {
        const auto document = platform::io::XmlDocument::parse("<extras><extra name=\"harbourMedal\"/></extras>");
        orvanta::data::MainData::extraData = std::make_shared<orvanta::data::ExtraData>(document->root());
        // Ghost is stored as found but is not in the extras data, so it has no cell to tap and
        // showVideo is called directly. harbourMedal comes first and is found, so opening the
        // screen starts no clip that could add a notice of its own.
        store(status, {"harbourMedal", "Ghost"}, false);
    });
    // Asked for twice, because the second request must not add a second notice.
    video()->showVideo("Ghost");
    video()->showVideo("Ghost");
    EXPECT_EQ(video()->video(), nullptr);
    EXPECT_EQ(errors.notices(),
              std::vector<std::string>{"the game plays without the clip of its extra Ghost: the extras screen's "
                                       "library " +
                                       orvanta::data::MainData::assetsPath() +
                                       "/robotConstruction/resources.swf has a damaged record (no clip Video_Ghost)"});
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
}

// A robot piece the menu's data names that the robot lacks is told as the screen opens,
// completed or not, once, as a look lost naming the menu's data and the piece; the other
// entries' pieces show as before.
TEST_F(ExtrasRunTest, ARobotPieceTheRobotLacksIsToldAsALookLost) {
    openExtras([](GameStatus& status) {
        // The numbers are wrong in both directions: the robot's pieces checked here run from 1 to
        // 4, and 99 lies above them and -1 below.
        for (const auto& entry : orvanta::data::MainData::menuData->buttons) {
            if (entry->name == "harbour") entry->piece = 99;
            if (entry->name == "letter") entry->piece = -1;
        }
        // Completing these entries would normally show piece1 for harbour, piece2 for letter and
        // piece3 for harbourBay. With the first two pointed elsewhere, only piece3 may appear.
        for (const char* entry : {"intro", "harbour", "letter", "harbourBay"}) status.levelCompleted(entry);
    });
    const std::string menuData =
        orvanta::data::MainData::assetsPath() + orvanta::data::MainData::MENU_DATA_FILE + " has a damaged record (";
    // The brackets around the vector are needed: the preprocessor does not treat braces as
    // grouping, so the comma between the two elements would otherwise split the macro's arguments.
    EXPECT_EQ(errors.notices(),
              (std::vector<std::string>{"the game plays without its robot piece 99: the menu's data " + menuData +
                                            "no robot piece 99, which the entry harbour needs)",
                                        "the game plays without its robot piece -1: the menu's data " + menuData +
                                            "no robot piece -1, which the entry letter needs)"}));
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
    EXPECT_TRUE(robotChild("piece3")->visible()) << "the bay's piece";
    for (const char* piece : {"piece1", "piece2", "piece4"}) EXPECT_FALSE(robotChild(piece)->visible()) << piece;
    leaveToMenu();
    // The second visit meets the same two wrong entries, so a notice given per opening would raise
    // the count to four.
    tapOn(*menu()->header->piecesButton()->view());
    ASSERT_TRUE(tickUntil([&] { return robot() != nullptr && robot()->isBuilt(); }));
    EXPECT_EQ(errors.notices().size(), 2u) << "told once a run";
}

TEST_F(ExtrasRunTest, TheOneFoundExtraWaitsForPlayThenPlaysOnceIsViewedAndSavedWhenTheScreenCloses) {
    openExtras([](GameStatus& status) {
        store(status, {"harbourMedal"}, false);
        status.levelCompleted("intro");
        status.levelCompleted("harbour");
    });
    EXPECT_TRUE(robotChild("piece1")->visible()) << "the harbour's piece";
    for (const char* piece : {"piece2", "piece3", "piece4"}) EXPECT_FALSE(robotChild(piece)->visible()) << piece;
    EXPECT_EQ(robotChild("numberItem")->asContainer()->getChildAt(0)->name(), "numberItem1");
    EXPECT_TRUE(grid()->button("harbourMedal")->hasBadge());
    EXPECT_TRUE(com::kovra::bitmap::BitmapLibrary::getInstance().hasAnimation("Extra_ViewAlert"));
    EXPECT_EQ(video()->video(), nullptr) << "a found first extra waits for its play button";
    EXPECT_TRUE(video()->playButton()->visible());
    EXPECT_EQ(calls(WATCHED), 0);
    // A golden picture needs a fixed number of ticks before it, so that whatever is animated
    // stands on the same frame in each run.
    tick(10);
    EXPECT_TRUE(test_support::matchesGolden(host().frame().toPixelBuffer(), "extras_one"));

    tapOn(*video()->playButton()->view());
    tick();
    EXPECT_EQ(video()->video(), com::kovra::loader::AssetsLibrary::getInstance().getAsset("Video_harbourMedal", {}));
    EXPECT_TRUE(video()->isWatching());
    EXPECT_EQ(calls(WATCHED), 1);
    // Viewing counts from the start of the clip. One tick after the tap the extra is marked, its
    // badge is gone and a save is due, although the clip is still running.
    EXPECT_TRUE(GameStatus::getInstance()->isExtraViewed("harbourMedal"));
    EXPECT_FALSE(grid()->button("harbourMedal")->hasBadge());
    EXPECT_TRUE(robot()->hasToSaveExtras());
    // The length is read while the clip is still the current video, since the screen lets go of it
    // at the end. The wait allows one pass and five spare frames, for example 105 ticks for 100
    // frames, so a clip that looped would run out of time.
    const int frames = video()->video()->totalFrames();
    ASSERT_TRUE(tickUntil([&] { return video()->playButton()->visible(); }, frames + 5));
    EXPECT_FALSE(video()->isWatching());
    EXPECT_EQ(video()->screen()->numChildren(), 1) << "only the play button";

    tapOn(*video()->playButton()->view());
    tick();
    EXPECT_EQ(calls(WATCHED), 2) << "a replay reports again";

    leaveToMenu();
    // Two plays lead to one save, because progress is saved on closing the screen and not at each
    // viewing.
    EXPECT_EQ(calls("saveGame"), 1);
    EXPECT_EQ(viewedInDatabase("harbourMedal"), "1|1");
    EXPECT_FALSE(menu()->header->piecesButton()->hasIcon());
    EXPECT_TRUE(com::kovra::bitmap::BitmapLibrary::getInstance().hasAnimation("Extra_ViewAlert"))
        << "the badge's animation outlives the screen";

    // A second visit builds the screen afresh: no badge, and leaving saves nothing.
    tapOn(*menu()->header->piecesButton()->view());
    ASSERT_TRUE(tickUntil([&] { return robot() != nullptr && robot()->isBuilt(); }));
    EXPECT_FALSE(grid()->button("harbourMedal")->hasBadge());
    // The selection frame is the one child beyond the cells. Cells left over from the first visit
    // would make the number larger.
    EXPECT_EQ(grid()->container()->numChildren(), static_cast<int>(grid()->buttons().size()) + 1);
    tapOn(*video()->playButton()->view());
    tick();
    EXPECT_FALSE(robot()->hasToSaveExtras()) << "the extra was viewed already";
    leaveToMenu();
    // Still the save of the first visit: playing an extra that was already viewed leaves nothing
    // to write.
    EXPECT_EQ(calls("saveGame"), 1);
    expectNoErrors();
}

TEST_F(ExtrasRunTest, ManyExtrasScrollCoastAndTheNewOneBelowTheWindowIsSelectedViewedAndItsBadgeGone) {
    const std::vector<std::string> seen = {
        "harbourMedal", "harbourShell", "harbourCompass", "harbourBell", "harbourLantern", "bayStarfish", "bayPearl",
        "bayGull",      "bayCrab",      "bayAnchor",      "nightMoon",   "nightOwl",       "nightStar"};
    // Thirteen viewed extras and one new one make the 14 that the counter shows. harbourMedal is
    // among them and comes first, so the screen opens with its play button waiting and reports no
    // viewing before the tap on nightFirefly.
    openExtras([&](GameStatus& status) {
        store(status, seen, true);
        store(status, {"nightFirefly"}, false);
        for (const char* entry : {"intro", "harbour", "letter", "harbourBay"}) status.levelCompleted(entry);
    });
    for (const char* piece : {"piece1", "piece2", "piece3"}) EXPECT_TRUE(robotChild(piece)->visible()) << piece;
    EXPECT_FALSE(robotChild("piece4")->visible());
    EXPECT_EQ(robotChild("numberItem")->asContainer()->getChildAt(0)->name(), "numberItem14");
    const auto& scroll = grid()->scroll();
    ASSERT_TRUE(scroll.canScroll());
    EXPECT_EQ(gridY(), scroll.limitTop());
    EXPECT_TRUE(grid()->button("nightFirefly")->hasBadge());
    tick(10);
    EXPECT_TRUE(test_support::matchesGolden(host().frame().toPixelBuffer(), "extras_many"));

    // The script drags from the handle upwards and lets go while the finger still moves.
    const auto handle = robotChild("slideHandle");
    // Copied before the drag, because the handle is a live object whose y changes along with the
    // list.
    const double handleAtTop = handle->y();
    play("extras-drag.txt");
    tick(3);
    EXPECT_TRUE(grid()->isDragging());
    const int whileDragging = gridY();
    EXPECT_LT(whileDragging, scroll.limitTop());
    EXPECT_GT(handle->y(), handleAtTop) << "the handle follows the list down its track";
    ASSERT_TRUE(tickUntil([&] { return !grid()->isDragging(); }, 20));
    // Read as soon as the drag is over. A later reading would already contain part of the glide
    // and leave less of it to be seen in the comparison below.
    const int released = gridY();
    ASSERT_TRUE(tickUntil([&] { return !grid()->isGliding(); }, 60));
    EXPECT_LT(gridY(), released) << "the grid coasts on after the release";
    EXPECT_GE(gridY(), scroll.limitBottom());
    // The handle's place is derived from the grid's y, so once the list rests the two have to
    // agree exactly, whatever the drag and the glide did on the way.
    EXPECT_DOUBLE_EQ(handle->y(), scroll.handleY(gridY()));
    tick(5);

    // The cell can be tapped now that scrolling has brought it into the window. A tap on a cell
    // below the window selects nothing, as the test of refused taps shows with nightComet.
    tapOn(*cellOf("nightFirefly"));
    tick();
    EXPECT_EQ(video()->currentExtra(), "nightFirefly");
    EXPECT_EQ(video()->video(), com::kovra::loader::AssetsLibrary::getInstance().getAsset("Video_nightFirefly", {}));
    // The frame and the cells are children of the same container, so their coordinates can be
    // compared directly.
    EXPECT_EQ(grid()->selector()->y(), cellOf("nightFirefly")->y());
    EXPECT_EQ(grid()->selector()->x(), cellOf("nightFirefly")->x());
    EXPECT_FALSE(grid()->button("nightFirefly")->hasBadge());
    EXPECT_EQ(calls(WATCHED), 1);
    ASSERT_TRUE(tickUntil([&] { return video()->playButton()->visible(); }, 60)) << "the clip plays once";

    leaveToMenu();
    EXPECT_EQ(calls("saveGame"), 1);
    EXPECT_EQ(viewedInDatabase("nightFirefly"), "1|1");
    // This one was viewed before the visit and has to come through the save unchanged.
    EXPECT_EQ(viewedInDatabase("nightStar"), "1|1");
    EXPECT_FALSE(GameStatus::getInstance()->hasNewExtras);
    EXPECT_FALSE(menu()->header->piecesButton()->hasIcon()) << "nothing new is left to see";
    expectNoErrors();
}

// The extras screen on each device the program knows: the robot's scale differs on each.
class ExtrasWindowTest : public ExtrasRunTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The test parameter is set before the fixture is constructed, so it can already choose the
    // device here. The result of find is dereferenced unchecked, so the name has to be one it
    // knows.
    ExtrasWindowTest() : ExtrasRunTest(*app::shell::DeviceProfile::find(GetParam())) {}
};

// Resting at either end of its scroll, the grid shows whole rows in its window: a row may
// be cut only while it moves.
TEST_P(ExtrasWindowTest, AtEitherEndOfItsScrollTheWindowShowsWholeRows) {
    openExtras();
    ASSERT_TRUE(grid()->scroll().canScroll());
    const auto window = robotChild("containerMask")->getBounds(nullptr);
    // The cells are drawn into bitmaps up to a pixel larger than their tile, which ends
    // half a unit above its clear marker pixel.
    const double slack = 1 + 0.6 * robot()->robot()->scaleY();
    // Cells that reach into the window by no more than the slack count as outside; the others must
    // fit. With a window from 100 to 400 and a slack of 2, a cell from 40 to 101 is passed over,
    // one from 99 to 160 is whole, and one from 60 to 120 is reported as cut at the top.
    const auto expectWholeRows = [&](const char* end) {
        SCOPED_TRACE(end);
        int shown = 0;
        for (const auto& cell : grid()->buttons()) {
            const auto box = cell->view()->getBounds(nullptr);
            if (box.bottom() <= window.top() + slack || box.top() >= window.bottom() - slack) continue;
            ++shown;
            EXPECT_GE(box.top(), window.top() - slack) << cell->id() << " is cut at the window's top";
            EXPECT_LE(box.bottom(), window.bottom() + slack) << cell->id() << " is cut at the window's bottom";
        }
        // Without this, a window with no cell in it would pass, since the loop would have checked
        // nothing.
        EXPECT_GT(shown, 0);
    };
    EXPECT_EQ(gridY(), grid()->scroll().limitTop());
    expectWholeRows("at the top");

    // A long flick up the window: the glide stops on the last rows.
    const auto from = test_support::MenuRunFixture::centreOf(*robotChild("containerMask"));
    host().touchBegin(0, from.x, from.y);
    tick();
    const double step = window.height / 5;
    // Six moves of a fifth of the window's height carry the finger 1.2 heights up: 600 units for a
    // window 500 high. The finger is lifted right after its last move, so the grid goes on
    // gliding.
    for (int k = 1; k <= 6; ++k) {
        host().touchMove(0, from.x, from.y - step * k);
        tick();
    }
    host().touchEnd(0, from.x, from.y - step * 6);
    ASSERT_TRUE(tickUntil([&] { return !grid()->isGliding() && !grid()->isDragging(); }, 120));
    EXPECT_EQ(gridY(), grid()->scroll().limitBottom());
    expectWholeRows("at the bottom");
    expectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Devices, ExtrasWindowTest,
                         ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet"));

TEST_F(ExtrasRunTest, TapsOutsideTheWindowOfASecondFingerOrAfterTheGridMovedSelectNothing) {
    openExtras([](GameStatus& status) {
        store(status, {"harbourMedal", "bayPearl", "nightOwl"}, true);
        store(status, {"nightComet"}, false);
    });
    // The first extra is current from the start, which makes it the mark that the refused taps
    // below must leave in place.
    ASSERT_EQ(video()->currentExtra(), "harbourMedal");
    ASSERT_EQ(gridY(), grid()->scroll().limitTop());

    // The last row lies below the window while the grid rests at its top.
    tapOn(*cellOf("nightComet"));
    tick(2);
    EXPECT_EQ(video()->currentExtra(), "harbourMedal");
    EXPECT_FALSE(grid()->button("nightComet")->hasBadge()) << "the tap takes the badge off";
    EXPECT_FALSE(GameStatus::getInstance()->isExtraViewed("nightComet")) << "though it showed nothing";
    // The cells' positions are taken next, so the grid has to stand still first.
    ASSERT_TRUE(tickUntil([&] { return !grid()->isGliding(); }, 30));

    // A second finger taps while the first one holds the grid; the first one's own tap counts.
    const auto owl = test_support::MenuRunFixture::centreOf(*cellOf("nightOwl"));
    host().touchBegin(0, owl.x, owl.y);
    tick();
    const auto pearl = test_support::MenuRunFixture::centreOf(*cellOf("bayPearl"));
    // The last argument is the finger, here 1, while finger 0 is still down on nightOwl.
    host().tap(pearl.x, pearl.y, 1);
    tick();
    EXPECT_EQ(video()->currentExtra(), "harbourMedal");
    // A cell is selected on release, not on press: nightOwl becomes current only when finger 0 is
    // lifted.
    host().touchEnd(0, owl.x, owl.y);
    tick();
    EXPECT_EQ(video()->currentExtra(), "nightOwl");

    // Pressed on a cell, the finger carries the grid more than 30 units before letting go.
    const auto start = test_support::MenuRunFixture::centreOf(*cellOf("bayPearl"));
    const int before = gridY();
    host().touchBegin(0, start.x, start.y);
    tick();
    host().touchMove(0, start.x, start.y - 25);
    tick();
    // The finger moves 25 screen units and the grid more than 30 of its own, as the robot is drawn
    // scaled. This is asserted because, with a smaller movement, the check after the release would
    // say nothing about a tap spoilt by dragging.
    ASSERT_LT(gridY(), before - 30);
    host().touchEnd(0, start.x, start.y - 25);
    tick();
    EXPECT_EQ(video()->currentExtra(), "nightOwl");
    EXPECT_EQ(calls(WATCHED), 1) << "only the first finger's tap showed a clip";

    leaveToMenu();
    EXPECT_EQ(calls("saveGame"), 0) << "only viewed extras were shown";
    // The cell has lost its badge, but the stored row still says found and not viewed.
    EXPECT_EQ(viewedInDatabase("nightComet"), "0|1");
    expectNoErrors();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
