#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/utils/MCUtils.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Timeline.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::MCUtils;
using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::display::Shape;
using platform::display::Sprite;
using platform::display::Timeline;

using Log = std::vector<std::string>;

Timeline::Instance onFrames(std::shared_ptr<DisplayObject> child, int first = 1, int last = 2) {
    Timeline::Instance instance;
    instance.create = [child] { return child; };
    instance.placements.push_back({first, last, {}, 1, true});
    return instance;
}

// A clip of two frames labelled "start" and `secondLabel`, holding `children` on both.
// Frame 2 brings a marker whose creation logs the clip's name, so the log lists the
// clips in the order in which they reach frame 2.
std::shared_ptr<MovieClip> clip(const std::string& name, const std::shared_ptr<Log>& log,
                                std::vector<Timeline::Instance> children = {}, const std::string& secondLabel = "end") {
    auto timeline = std::make_shared<Timeline>();
    timeline->totalFrames = 2;
    timeline->labels = {"start", secondLabel};
    timeline->stops = {false, false};
    timeline->instances = std::move(children);
    Timeline::Instance marker;
    marker.create = [name, log] {
        log->push_back(name);
        return std::make_shared<Shape>();
    };
    marker.placements.push_back({2, 2, {}, 1, true});
    timeline->instances.push_back(std::move(marker));
    auto result = std::make_shared<MovieClip>(std::move(timeline));
    result->setName(name);
    return result;
}

// root, bottom to top: A (holding A1), a plain sprite holding the clip S, B (holding B1),
// and "late", a clip that appears on the root's frame 2 only.
struct Tree {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<MovieClip> a1, a, s, b1, b, late, root;

    explicit Tree(const std::string& b1SecondLabel = "end") {
        a1 = clip("A1", log);
        a = clip("A", log, {onFrames(a1)});
        s = clip("S", log);
        auto box = std::make_shared<Sprite>();
        box->addChild(s);
        b1 = clip("B1", log, {}, b1SecondLabel);
        b = clip("B", log, {onFrames(b1)});
        late = clip("late", log);
        root = clip("root", log, {onFrames(a), onFrames(box), onFrames(b), onFrames(late, 2, 2)});
    }

    std::vector<std::shared_ptr<MovieClip>> reached() const { return {root, late, b, b1, a, a1}; }
    std::vector<std::shared_ptr<MovieClip>> all() const { return {root, late, b, b1, a, a1, s}; }
};

TEST(MCUtilsTest, VisitsTheClipThenItsChildrenFromTheTopDepthFirst) {
    Tree tree;
    MCUtils::recursiveGotoAndStop(tree.root, 2);
    // "late" joined the root on its frame 2, so it is walked: the children are read after
    // the root's own change. S sits in a plain sprite and is never reached.
    EXPECT_EQ(*tree.log, (Log{"root", "late", "B", "B1", "A", "A1"}));
    for (const auto& mc : tree.reached()) {
        EXPECT_EQ(mc->currentFrame(), 2) << mc->name();
        EXPECT_FALSE(mc->isPlaying()) << mc->name();
    }
    EXPECT_EQ(tree.s->currentFrame(), 1);
    EXPECT_TRUE(tree.s->isPlaying());
}

TEST(MCUtilsTest, EveryOperationReachesTheSameClipsAndSkipsWhatIsInsideNonClips) {
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<MovieClip>&)> run;
        int frame;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"gotoAndStop frame", [](const auto& mc) { MCUtils::recursiveGotoAndStop(mc, 2); }, 2, false},
        {"gotoAndStop label", [](const auto& mc) { MCUtils::recursiveGotoAndStop(mc, "end"); }, 2, false},
        {"gotoAndPlay frame", [](const auto& mc) { MCUtils::recursiveGotoAndPlay(mc, 2); }, 2, true},
        {"gotoAndPlay label", [](const auto& mc) { MCUtils::recursiveGotoAndPlay(mc, "end"); }, 2, true},
        {"play", [](const auto& mc) { MCUtils::recursivePlay(mc); }, 1, true},
        {"stop", [](const auto& mc) { MCUtils::recursiveStop(mc); }, 1, false},
    };
    for (const Case& c : cases) {
        Tree tree;
        // Every clip starts at frame 1 doing the opposite, so each change shows.
        for (const auto& mc : tree.all()) c.playing ? mc->stop() : mc->play();
        c.run(tree.root);
        for (const auto& mc : tree.reached()) {
            // "late" is on the root only from its frame 2 on.
            if (mc == tree.late && c.frame == 1) continue;
            EXPECT_EQ(mc->currentFrame(), c.frame) << c.name << ": " << mc->name();
            EXPECT_EQ(mc->isPlaying(), c.playing) << c.name << ": " << mc->name();
        }
        EXPECT_EQ(tree.s->currentFrame(), 1) << c.name;
        EXPECT_NE(tree.s->isPlaying(), c.playing) << c.name;
    }
}

TEST(MCUtilsTest, ALabelMissingInOneNestedClipLeavesThatClipAloneAndIsReported) {
    Tree tree("elsewhere");
    platform::core::ErrorCapture errors;
    MCUtils::recursiveGotoAndStop(tree.root, "end");
    EXPECT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(tree.b1->currentFrame(), 1);
    for (const auto& mc : {tree.root, tree.late, tree.b, tree.a, tree.a1}) {
        EXPECT_EQ(mc->currentFrame(), 2) << mc->name();
    }

    MCUtils::recursiveStop(nullptr);
    EXPECT_EQ(errors.messages().size(), 1u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
