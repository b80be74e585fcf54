#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/IUpdatable.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/CameraPositioner.h"
#include "orvanta/data/CameraPosData.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/LevelLoading.h"
#include "orvanta/levels/PartUtils.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/io/XmlDocument.h"

using orvanta::data::MainData;
using orvanta::levels::ClockWait;
using orvanta::levels::LevelLoading;
using orvanta::levels::PartUtils;

namespace {

// A scene whose level file names `files` place-wide animation files (none of which
// exists: each read is reported and the step goes on).
void useScene(int files, const std::string& camera = "") {
    std::string list;
    for (int i = 0; i < files; ++i) list += (i ? "," : "") + std::string("anim") + std::to_string(i);
    const std::string text = "<level><files>" + (files > 0 ? "<animC>" + list + "</animC>" : std::string()) +
                             "</files>" + camera + "<e>a,1,1,0,S%%S,0,,,,########</e></level>";
    const auto document = platform::io::XmlDocument::parse(text);
    MainData::levelData = std::make_shared<orvanta::data::LevelData>("scene");
    MainData::levelData->parseData(document->root());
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
    for (const std::string& name : names) symbols.push_back(test_library::symbol(name, 3, {test_library::frameMarker(3)}));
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
    useScene(0, "<camera><pos x=\"1\" y=\"1\" vari=\"0\" level=\"B\"/><pos x=\"2\" y=\"2\" vari=\"5\" level=\"All\"/>"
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

}  // namespace
