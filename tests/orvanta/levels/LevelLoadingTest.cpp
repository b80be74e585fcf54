#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/IUpdatable.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/CameraPositioner.h"
#include "orvanta/levels/ClockAnimatedBitmap.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/LevelLoading.h"
#include "orvanta/levels/PartUtils.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Singletons.h"
#include "platform/display/MovieClip.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::levels::ClockWait;
using orvanta::levels::LevelLoading;
using orvanta::levels::PartUtils;

// A scene whose level file names `files` place-wide animation files (none of which
// exists: each read is reported and the step goes on).
void useScene(int files, const std::string& camera = "") {
    std::string list;
    for (int i = 0; i < files; ++i) list += (i ? "," : "") + std::string("anim") + std::to_string(i);
    const std::string text = "<level><files>" + (files > 0 ? "<animC>" + list + "</animC>" : std::string()) +
                             "</files>" + camera + "<e>a,1,1,0,S%%S,0,,,,########</e></level>";
    const auto document = platform::io::XmlDocument::parse(text);
    MainData::levelData = std::make_shared<orvanta::data::LevelData>("scene");
    com::kovra::errors::RejectedRecords rejected;
    MainData::levelData->parseData(document->root(), rejected);
}

class LevelLoadingTest : public ::testing::Test {
protected:
    LevelLoadingTest() { loop.startUpdate(stage); }
    ~LevelLoadingTest() override { MainData::levelData = nullptr; }

    // Frames counted from the first after init until hasCompleted; -1 when it never came.
    int framesToComplete(const std::shared_ptr<LevelLoading>& loading, int limit = 60,
                         const std::function<void()>& afterInit = {}) {
        bool done = false;
        loading->hasCompleted->add(platform::core::ListenerKey::make(), [&done] { done = true; });
        loading->init();
        if (afterInit) afterInit();
        if (done) return 0;
        for (int frame = 1; frame <= limit; ++frame) {
            tick();
            if (done) return frame;
        }
        return -1;
    }

    void tick() {
        platform::core::Event event(platform::core::Event::ENTER_FRAME);
        stage.dispatchEvent(event);
    }

    platform::core::ErrorCapture errors;
    platform::core::ListenerKey token = platform::core::ListenerKey::make();
    platform::core::EventDispatcher stage;
    // The test's own loop, independent of the shared one.
    com::kovra::core::CoreLoop loop{nullptr};
};

TEST_F(LevelLoadingTest, AFirstSceneTakesOneStepEverySecondFrameAndTheClockPacesIt) {
    struct Case {
        int files;
        int completionFrame;
        double advance;
    };
    for (const Case& c : std::vector<Case>{{4, 14, 1.5}, {11, 28, 0.15}, {2, 10, 2.0}, {0, 6, 4.0}, {6, 18, 1.0}}) {
        useScene(c.files);
        auto clock = std::make_shared<ClockWait>();
        auto loading = std::make_shared<LevelLoading>("scene", true, clock, loop);
        EXPECT_DOUBLE_EQ(loading->frameUpdate(), c.advance) << c.files << " files";
        EXPECT_EQ(framesToComplete(loading), c.completionFrame) << c.files << " files";
        EXPECT_DOUBLE_EQ(clock->currentFrame(), 1 + (3 + c.files) * c.advance) << c.files << " files";
        loading->dispose();
        clock->hide();
    }
}

// A clock of twelve pictures, as the game's.
class ClockedLoadingTest : public LevelLoadingTest {
protected:
    static constexpr int CLOCK_FRAMES = 12;

    ClockedLoadingTest() {
        loaded = test_library::loadPermanent(
            "waiting-clock",
            {test_library::symbol(ClockWait::ANIMATION, CLOCK_FRAMES, {test_library::frameMarker(CLOCK_FRAMES)})});
        com::kovra::bitmap::BitmapLibrary::getInstance().addLevelAnimations({ClockWait::ANIMATION}, {}, 1);
    }

    bool loaded = false;
};

// The clock shows the loading's progress: after each step the picture of the rounded
// position (halves up), never past the last.
TEST_F(ClockedLoadingTest, AfterEachStepTheClockShowsTheRoundedPositionHeldAtItsLastPicture) {
    ASSERT_TRUE(loaded);
    struct Case {
        int files;
        std::vector<int> shown;
    };
    for (const Case& c : std::vector<Case>{
             {4, {3, 4, 6, 7, 9, 10, 12}},
             // Ten steps of 0.15 add up to a hair below 2.5.
             {11, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3}},
             {6, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
             {0, {5, 9, 12}},
         }) {
        SCOPED_TRACE(std::to_string(c.files) + " files");
        useScene(c.files);
        auto clock = std::make_shared<ClockWait>();
        ASSERT_NE(clock->clock(), nullptr);
        EXPECT_EQ(clock->shownFrame(), 1);
        std::vector<int> shown;
        clock->hasMoved->add(token, [&] { shown.push_back(clock->shownFrame()); });
        auto loading = std::make_shared<LevelLoading>("scene", true, clock, loop);
        EXPECT_EQ(framesToComplete(loading), 6 + 2 * c.files);
        EXPECT_EQ(shown, c.shown);
        loading->dispose();
        clock->hide();
    }
}

TEST_F(LevelLoadingTest, ALaterSceneIsMadeInsideInitAndAMissingClockNeverStallsAFirstOne) {
    useScene(4);
    EXPECT_EQ(framesToComplete(std::make_shared<LevelLoading>("scene", false, nullptr, loop)), 0);

    // Without its animation the clock is reported once and still answers every step.
    errors.clear();
    auto clock = std::make_shared<ClockWait>();
    EXPECT_EQ(errors.messages().front(), "waiting clock: no animation waitClock_bmp");
    EXPECT_EQ(framesToComplete(std::make_shared<LevelLoading>("scene", true, clock, loop)), 14);
    // And with no clock at all.
    EXPECT_EQ(framesToComplete(std::make_shared<LevelLoading>("scene", true, nullptr, loop)), 14);
}

TEST_F(LevelLoadingTest, AFirstSceneRasterisesInTheFramesAfterInitAndKeepsItsPace) {
    const std::vector<std::string> names{"staged_a_bmp", "staged_b_bmp", "staged_c_bmp"};
    std::vector<platform::library::LibraryWriter::Symbol> symbols;
    for (const std::string& name : names)
        symbols.push_back(test_library::symbol(name, 3, {test_library::frameMarker(3)}));
    ASSERT_TRUE(test_library::loadPermanent("staged-rasterising", symbols));
    auto& bitmaps = com::kovra::bitmap::BitmapLibrary::getInstance();
    const auto made = [&] {
        int count = 0;
        for (const std::string& name : names) count += bitmaps.hasAnimation(name) ? 1 : 0;
        return count;
    };
    struct Case {
        bool firstTime;
        int madeInInit;
        int completionFrame;
    };
    // The frame that brought the libraries in makes nothing more; the steps keep the
    // frames a scene without images takes.
    for (const Case& c : std::vector<Case>{{true, 0, 14}, {false, 3, 0}}) {
        useScene(4);
        MainData::levelData->bitmapAnimations = names;
        auto loading = std::make_shared<LevelLoading>("scene", c.firstTime, nullptr, loop);
        int madeInInit = -1;
        loading->hasCompleted->add(token, [&] { EXPECT_EQ(made(), 3) << "made before the scene starts"; });
        const int frames = framesToComplete(loading, 60, [&] { madeInInit = made(); });
        EXPECT_EQ(madeInInit, c.madeInInit) << "first time " << c.firstTime;
        EXPECT_EQ(frames, c.completionFrame) << "first time " << c.firstTime;
        EXPECT_EQ(made(), 3);
        loading->dispose();
        bitmaps.clearAllStateAnimations();
    }
}

TEST_F(LevelLoadingTest, ALoaderDisposedByItsOwnCompletionOrBeforeItEndsCallsNothingMore) {
    useScene(1);
    auto loading = std::make_shared<LevelLoading>("scene", true, nullptr, loop);
    int completions = 0;
    loading->hasCompleted->add(token, [&] {
        ++completions;
        loading->dispose();
    });
    loading->init();
    for (int frame = 0; frame < 20; ++frame) tick();
    EXPECT_EQ(completions, 1);

    auto dropped = std::make_shared<LevelLoading>("scene", true, nullptr, loop);
    dropped->hasCompleted->add(token, [&] { ++completions; });
    dropped->init();
    tick();
    dropped->dispose();
    for (int frame = 0; frame < 20; ++frame) tick();
    EXPECT_EQ(completions, 1) << "a loader left before its end never completes";
}

// Every image looks slow: each frame makes exactly one, the least a frame makes.
LevelLoading::WorkClock slowWork() {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now] { return *now += std::chrono::milliseconds(10); };
}

// Three animations of eight images each, made one image a frame: more frames than the
// steps take.
class SlowRasterisingTest : public LevelLoadingTest {
protected:
    SlowRasterisingTest() {
        std::vector<platform::library::LibraryWriter::Symbol> symbols;
        for (const std::string& name : names)
            symbols.push_back(test_library::symbol(name, 8, {test_library::frameMarker(8)}));
        loaded = test_library::loadPermanent("slow-rasterising", symbols);
        useScene(4);
        MainData::levelData->bitmapAnimations = names;
    }
    ~SlowRasterisingTest() override {
        platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::AtNextTick);
        com::kovra::bitmap::BitmapLibrary::getInstance().clearAllStateAnimations();
    }

    int made() const {
        int count = 0;
        for (const std::string& name : names) count += bitmaps.hasAnimation(name) ? 1 : 0;
        return count;
    }

    const std::vector<std::string> names{"slow_a_bmp", "slow_b_bmp", "slow_c_bmp"};
    com::kovra::bitmap::BitmapLibrary& bitmaps = com::kovra::bitmap::BitmapLibrary::getInstance();
    bool loaded = false;
};

// In real time no frame waits for the images: the steps end on their own frame and the
// loading completes on the frame that makes the last image. On a virtual clock the last
// step makes what is left, so the scene starts on the same frame whatever the work costs.
TEST_F(SlowRasterisingTest, CompletionWaitsForTheLastImageInRealTimeAndMakesItAtOnceOtherwise) {
    ASSERT_TRUE(loaded);
    using Delivery = platform::core::BackgroundJobs::Delivery;
    struct Case {
        Delivery delivery;
        int completionFrame;
    };
    for (const Case& c : std::vector<Case>{{Delivery::AtNextTick, 14}, {Delivery::WhenFinished, 24}}) {
        const bool realTime = c.delivery == Delivery::WhenFinished;
        SCOPED_TRACE(realTime ? "real time" : "virtual clock");
        platform::core::BackgroundJobs::main().setDelivery(c.delivery);
        auto loading = std::make_shared<LevelLoading>("scene", true, nullptr, loop);
        loading->setWorkClock(slowWork());
        int madeAtCompletion = -1;
        loading->hasCompleted->add(token, [&] { madeAtCompletion = made(); });
        const int frames = framesToComplete(loading, 60, [] {});
        EXPECT_EQ(frames, c.completionFrame);
        EXPECT_EQ(madeAtCompletion, 3);
        loading->dispose();
        bitmaps.clearAllStateAnimations();

        // One frame earlier the last image was still to be made.
        auto earlier = std::make_shared<LevelLoading>("scene", true, nullptr, loop);
        earlier->setWorkClock(slowWork());
        bool completed = false;
        earlier->hasCompleted->add(token, [&] { completed = true; });
        earlier->init();
        for (int frame = 1; frame < c.completionFrame; ++frame) tick();
        EXPECT_FALSE(completed);
        EXPECT_EQ(made(), realTime ? 2 : 1) << "one image a frame";
        earlier->dispose();
        bitmaps.clearAllStateAnimations();
    }
}

// A later scene has no steps: on a virtual clock everything is made inside init; in real
// time no frame waits for it, and it completes on the frame that makes the last image.
TEST_F(SlowRasterisingTest, ALaterSceneIsMadeInsideInitOnAVirtualClockAndOverFramesInRealTime) {
    ASSERT_TRUE(loaded);
    using Delivery = platform::core::BackgroundJobs::Delivery;
    struct Case {
        Delivery delivery;
        int completionFrame;
    };
    for (const Case& c : std::vector<Case>{{Delivery::AtNextTick, 0}, {Delivery::WhenFinished, 24}}) {
        SCOPED_TRACE(c.delivery == Delivery::WhenFinished ? "real time" : "virtual clock");
        platform::core::BackgroundJobs::main().setDelivery(c.delivery);
        auto loading = std::make_shared<LevelLoading>("scene", false, nullptr, loop);
        loading->setWorkClock(slowWork());
        int madeAtCompletion = -1;
        loading->hasCompleted->add(token, [&] { madeAtCompletion = made(); });
        EXPECT_EQ(framesToComplete(loading), c.completionFrame);
        EXPECT_EQ(madeAtCompletion, 3);
        loading->dispose();
        bitmaps.clearAllStateAnimations();
    }
}

// Left while an animation is half made: nothing more is made or cached, the clip is put
// back at its first frame, and no completion comes.
TEST_F(SlowRasterisingTest, ALoaderLeftHalfWayThroughAnAnimationDropsItCleanly) {
    ASSERT_TRUE(loaded);
    platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::WhenFinished);
    auto loading = std::make_shared<LevelLoading>("scene", true, nullptr, loop);
    loading->setWorkClock(slowWork());
    bool completed = false;
    loading->hasCompleted->add(token, [&] { completed = true; });
    loading->init();
    for (int frame = 0; frame < 12; ++frame) tick();
    const auto halfMade = com::kovra::loader::AssetsLibrary::getInstance().getAsset("slow_b_bmp", {});
    ASSERT_TRUE(halfMade);
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(halfMade->currentFrame(), 4) << "half-way through the second";

    errors.clear();
    loading->dispose();
    for (int frame = 0; frame < 40; ++frame) tick();
    EXPECT_FALSE(completed);
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(halfMade->currentFrame(), 1);
    EXPECT_TRUE(errors.empty());
}

// A name from a parts list that no library holds is told with the list's file, so an
// empty list or one damaged in transit (line ends, stray bytes) can be found.
TEST_F(LevelLoadingTest, ANameNoLibraryHoldsIsReportedWithItsPartsList) {
    const auto folder = test_support::scratchFolder("parts-lists");
    std::filesystem::create_directories(folder / "levels" / "scene");
    std::ofstream(folder / "levels" / "scene" / "parts") << "";
    std::ofstream(folder / "levels" / "scene" / "partsC", std::ios::binary) << "mast_bmp,deck_bmp\r\n";
    platform::io::AppFolders::setApplicationFolder(folder);
    const auto document = platform::io::XmlDocument::parse(
        "<level><files><parts>parts</parts><partsCommons>partsC</partsCommons></files>"
        "<e>a,1,1,0,S%%S,0,,,,########</e></level>");
    MainData::levelData = std::make_shared<orvanta::data::LevelData>("scene");
    com::kovra::errors::RejectedRecords rejected;
    MainData::levelData->parseData(document->root(), rejected);
    const std::string lists = MainData::levelData->path;

    EXPECT_GE(framesToComplete(std::make_shared<LevelLoading>("scene", true, nullptr, loop)), 0);
    const std::string reports = ::testing::PrintToString(errors.messages());
    EXPECT_TRUE(errors.contains("no asset find MCdeck_bmp\r\n")) << reports;
    const std::string told = "the scene scene cannot be played: its parts list " + lists;
    EXPECT_EQ(errors.notices(), (std::vector<std::string>{told + "parts cannot be read (it names no parts)",
                                                          told + "partsC cannot be read (2 of the 2 parts it names "
                                                                 "are in no library: mast_bmp and 1 more)"}))
        << reports;
}

// Once the scene's material is made, the animation each state shows must be there: one
// no list holds is told as the level file's, a look lost. A list that could not be read
// is told by itself, not as every animation it would have held.
TEST_F(LevelLoadingTest, AStateAnimationNoListHoldsIsToldUnlessItsListWasLost) {
    const auto folder = test_support::scratchFolder("state-animations");
    const auto scene = folder / "levels" / "scene";
    const struct {
        std::string list;
        std::vector<std::string> told;
    } cases[] = {
        {"<a><a id=\"Wave\" f=\"1\"/></a>", {}},
        {"<a><a id=\"Wavy\" f=\"1\"/></a>",
         {"the scene scene plays without some of its pictures: its level file " + (scene / "lev").string() +
          " has a damaged record (entity a in state S shows Wave, which no animation list holds)"}},
        {"",
         {"the scene scene cannot be played: its animation list " + (scene / "anims").string() + " cannot be read ("}},
    };
    for (const auto& [list, told] : cases) {
        SCOPED_TRACE(list);
        platform::core::Singletons::resetAll();
        platform::io::AppFolders::setApplicationFolder(folder);
        std::filesystem::remove_all(scene);
        std::filesystem::create_directories(scene);
        if (!list.empty()) std::ofstream(scene / "anims") << list;
        const auto document = platform::io::XmlDocument::parse(
            "<level><files><anim>anims</anim></files><e>a,1,1,0,S%%S,0,,,,###Wave,3,2#####</e></level>");
        MainData::levelData = std::make_shared<orvanta::data::LevelData>("scene");
        com::kovra::errors::RejectedRecords rejected;
        MainData::levelData->parseData(document->root(), rejected);
        platform::core::ErrorCapture heard;

        EXPECT_GE(framesToComplete(std::make_shared<LevelLoading>("scene", false, nullptr, loop)), 0);
        const auto& notices = heard.notices();
        ASSERT_EQ(notices.size(), told.size()) << ::testing::PrintToString(notices);
        for (std::size_t n = 0; n < told.size(); ++n) EXPECT_EQ(notices[n].rfind(told[n], 0), 0u) << notices[n];
        orvanta::data::entity::compostView::CompostViewsData::getInstance().clearStateAnimations();
    }
}

TEST(PartUtilsTest, AListSplitsAtCommasIntoPartsAndAnimations) {
    const auto list = PartUtils::splitParts("a,b_bmp,,c");
    EXPECT_EQ(list.frame, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(list.animated, (std::vector<std::string>{"b_bmp"}));
    const auto empty = PartUtils::splitParts("");
    EXPECT_EQ(empty.frame, (std::vector<std::string>{""}));
    EXPECT_TRUE(empty.animated.empty());
    EXPECT_EQ(PartUtils::splitParts(" x_bmp_y ").animated, (std::vector<std::string>{" x_bmp_y "})) << "kept as is";
}

TEST(CameraPositionerTest, TheFirstEntryWhoseSceneHoldsIsChosen) {
    platform::core::ErrorCapture errors;
    useScene(0,
             "<camera><pos x=\"1\" y=\"1\" vari=\"0\" level=\"B\"/><pos x=\"2\" y=\"2\" vari=\"5\" level=\"All\"/>"
             "<pos x=\"3\" y=\"3\" vari=\"0\"/></camera>");
    auto& status = orvanta::levels::status::LevelStatus::getInstance();
    struct Case {
        std::string previous;
        int x;
    };
    for (const Case& c : std::vector<Case>{{"", 2}, {"B", 1}, {"C", 2}}) {
        status.previousLevel = c.previous;
        const auto entry = orvanta::levels::CameraPositioner::chooseEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->x, c.x) << "coming from '" << c.previous << "'";
    }
    status.clear();

    useScene(0, "<camera><pos x=\"1\" y=\"1\" vari=\"0\" item=\"nothing\"/></camera>");
    EXPECT_EQ(orvanta::levels::CameraPositioner::chooseEntry(), nullptr) << "the camera stays where it is";
    EXPECT_EQ(errors.messages().back(), "camera entry names an item the place lacks: nothing");
    MainData::levelData = nullptr;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
