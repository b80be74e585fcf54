/*
 * Checks how a movie clip plays a timeline: a shared description of frames, labels, stop flags and
 * the instances placed on ranges of frames. A change of the clip's current frame creates, keeps or
 * removes children to match the placements, and each clip has its own playhead even where several
 * share one timeline. Most tests build a small timeline, move the playhead by hand and read the
 * children back. The last two use a headless host, whose stage lets stage events fire and whose
 * ticks advance the clips. Frame numbers start at 1, while the label and stop lists start at 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventQueue;
using platform::host::HeadlessHost;

// Both frame numbers are included in the range, so at(1, 2) is present on frames 1 and 2. The
// matrix is a pure shift by x.
Timeline::Placement at(int first, int last, double x = 0, double alpha = 1, bool visible = true) {
    Timeline::Placement placement;
    placement.firstFrame = first;
    placement.lastFrame = last;
    placement.matrix = Matrix(1, 0, 0, 1, x, 0);
    placement.alpha = alpha;
    placement.visible = visible;
    return placement;
}

// An instance whose children are 10x10 boxes; `made` counts the objects it makes.
Timeline::Instance boxes(std::string name, std::vector<Timeline::Placement> placements,
                         std::shared_ptr<int> made = std::make_shared<int>()) {
    Timeline::Instance instance;
    instance.name = std::move(name);
    instance.placements = std::move(placements);
    // The lambda shares ownership of the counter, so it stays valid for as long as the timeline
    // can still create objects.
    instance.create = [made] {
        ++*made;
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(0xFF0000);
        shape->graphics().drawRect(0, 0, 10, 10);
        return shape;
    };
    return instance;
}

Timeline::Instance clips(std::string name, std::vector<Timeline::Placement> placements,
                         std::shared_ptr<const Timeline> inner) {
    Timeline::Instance instance;
    instance.name = std::move(name);
    instance.placements = std::move(placements);
    // Each call makes a new clip on the same inner timeline, so the clips share the description
    // but not the playhead.
    instance.create = [inner] { return std::make_shared<MovieClip>(inner); };
    return instance;
}

std::shared_ptr<Timeline> frames(int total) {
    auto timeline = std::make_shared<Timeline>();
    timeline->totalFrames = total;
    // Both lists need one entry for each frame before a test writes to them: index 0 stands for
    // frame 1, and a test sets labels[3] to label frame 4.
    timeline->labels.resize(static_cast<std::size_t>(total));
    timeline->stops.resize(static_cast<std::size_t>(total));
    return timeline;
}

std::vector<std::string> childNames(const DisplayObjectContainer& container) {
    std::vector<std::string> names;
    for (const auto& child : container.children()) names.push_back(child->name());
    return names;
}

// Ten frames labelled on 1, 4 and 7.
std::shared_ptr<MovieClip> labelledClip() {
    auto timeline = frames(10);
    timeline->labels[0] = "intro";
    timeline->labels[3] = "walk_2";
    timeline->labels[6] = "_";
    return std::make_shared<MovieClip>(timeline);
}

TEST(MovieClipTest, GotoByNumberOrLabelClampsAndReadsBothLabelKinds) {
    auto clip = labelledClip();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());

    struct Case {
        int frame;
        int expected;
        std::optional<std::string> frameLabel;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {1, 1, "intro", "intro"},   {3, 3, std::nullopt, "intro"},
        {4, 4, "walk_2", "walk_2"}, {6, 6, std::nullopt, "walk_2"},
        {7, 7, "_", "_"},           {99, 10, std::nullopt, "_"},
        {0, 1, "intro", "intro"},   {-5, 1, "intro", "intro"},
    };
    // A frame's own label exists only on the frame that carries it, while the current label is the
    // latest one at or before the playhead: frame 6 has none of its own but still reads "walk_2".
    // Numbers outside 1 to 10 are clamped, so 99 lands on 10 and -5 on 1.
    for (const Case& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(clip->currentFrame(), c.expected) << "frame " << c.frame;
        EXPECT_EQ(clip->currentFrameLabel(), c.frameLabel) << "frame " << c.frame;
        EXPECT_EQ(clip->currentLabel(), c.label) << "frame " << c.frame;
        EXPECT_FALSE(clip->isPlaying());
    }

    clip->gotoAndStop("walk_2");
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->gotoAndPlay("_");
    EXPECT_EQ(clip->currentFrame(), 7);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentLabels(), (std::vector<std::pair<int, std::string>>{{1, "intro"}, {4, "walk_2"}, {7, "_"}}));
    EXPECT_TRUE(clip->hasLabel("_"));
    EXPECT_FALSE(clip->hasLabel("walk"));

    // Steps from 7 to 8 and also stops the clip, which gotoAndPlay had set playing.
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_FALSE(clip->isPlaying());
    // Stepping does not wrap round: from the last frame nextFrame stays at 10, and from the first
    // prevFrame stays at 1.
    clip->gotoAndStop(10);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop(1);
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(MovieClipTest, AMissingLabelIsReportedAndChangesNothing) {
    auto clip = labelledClip();
    // Starts from a playing clip on frame 5, so a failed jump that moved the playhead or stopped
    // the clip would be noticed.
    clip->gotoAndPlay(5);
    // The failed jumps do not throw to the caller; their errors are reported and collected here.
    // "Intro" fails although "intro" exists, because labels are matched by case.
    ErrorCapture errors;
    clip->gotoAndStop("outro");
    clip->gotoAndPlay("Intro");
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{"ArgumentError: Error #2109: Frame label outro not found in scene Scene 1.",
                                        "ArgumentError: Error #2109: Frame label Intro not found in scene Scene 1."}));
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_TRUE(clip->isPlaying());
}

TEST(MovieClipTest, PlayingLoopsAndStopsOnArrivingAtAStopFrame) {
    auto timeline = frames(4);
    // Index 2 is frame 3. From frame 1 the clip moves to 2 and then 3, stops there, and the third
    // advance changes nothing.
    timeline->stops[2] = true;
    MovieClip clip(timeline);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        clip.advanceFrame();
        seen.push_back(clip.currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 3}));
    EXPECT_FALSE(clip.isPlaying());

    // Playing on from a stop frame leaves it; the flag stops the clip on arrival only.
    clip.play();
    seen.clear();
    // From 3 the clip goes on to 4, wraps to 1, passes 2 and is stopped again on reaching 3.
    for (int i = 0; i < 4; ++i) {
        clip.advanceFrame();
        seen.push_back(clip.currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 1, 2, 3}));
    EXPECT_FALSE(clip.isPlaying());

    // gotoAndPlay onto a stop frame stops there too.
    clip.gotoAndPlay(3);
    EXPECT_FALSE(clip.isPlaying());
    clip.gotoAndPlay(4);
    EXPECT_TRUE(clip.isPlaying());

    // A stop on frame 1 holds a new clip where it starts.
    auto stillTimeline = frames(3);
    stillTimeline->stops[0] = true;
    MovieClip still(stillTimeline);
    EXPECT_FALSE(still.isPlaying());
    still.advanceFrame();
    EXPECT_EQ(still.currentFrame(), 1);

    // A clip without a timeline behaves as a single frame with no label, so every jump lands on
    // frame 1.
    MovieClip empty;
    EXPECT_EQ(empty.totalFrames(), 1);
    empty.gotoAndStop(5);
    EXPECT_EQ(empty.currentFrame(), 1);
    EXPECT_EQ(empty.currentLabel(), std::nullopt);
}

TEST(MovieClipTest, ChildrenFollowThePlacementsKeepingIdentityAndDepth) {
    auto timeline = frames(4);
    auto madeA = std::make_shared<int>();
    auto madeC = std::make_shared<int>();
    // The order of the instances in the timeline sets their depth: a lies under b, and b under c,
    // whenever they are present together.
    timeline->instances.push_back(boxes("a", {at(1, 2)}, madeA));
    timeline->instances.push_back(boxes("b", {at(2, 4)}));
    timeline->instances.push_back(boxes("c", {at(1, 2), at(3, 4)}, madeC));
    MovieClip clip(timeline);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"a", "c"}));
    const auto c = clip.getChildByName("c");
    ASSERT_NE(c, nullptr);

    // Children added by code stay above the timeline's.
    auto code = std::make_shared<Sprite>();
    code->setName("code");
    clip.addChild(code);

    // Instance b appears between a and c rather than on top, so the position has to come from the
    // timeline's order and not from the time of creation.
    clip.gotoAndStop(2);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"a", "b", "c", "code"}));
    clip.gotoAndStop(3);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"b", "c", "code"}));
    // c passes from its first placement to its second with no gap between frames 2 and 3, so the
    // same object carries on.
    EXPECT_EQ(clip.getChildByName("c"), c);
    EXPECT_EQ(clip.getChildByName("a"), nullptr);

    // An instance that left and comes back is a new object; one that stayed is not.
    const auto firstA = clip.getChildAt(0);
    clip.gotoAndStop(1);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"a", "c", "code"}));
    // The counters show the difference: a was absent on frame 3 and is made a second time, while c
    // was present throughout and was made once.
    EXPECT_EQ(*madeA, 2);
    EXPECT_EQ(*madeC, 1);
    EXPECT_EQ(clip.getChildByName("c"), c);
}

TEST(MovieClipTest, CodeChangesLastUntilTheTimelineEntersAnotherPlacement) {
    auto timeline = frames(4);
    timeline->instances.push_back(boxes("c", {at(1, 2, 10, 0.5), at(3, 4, 30, 1, false)}));
    MovieClip clip(timeline);
    const auto c = clip.getChildByName("c");
    EXPECT_DOUBLE_EQ(c->x(), 10);
    EXPECT_DOUBLE_EQ(c->alpha(), 0.5);

    // Frames 1 and 2 belong to one placement, so moving between them applies nothing and leaves
    // these values in place.
    c->setX(99);
    c->setVisible(false);
    clip.gotoAndStop(2);
    EXPECT_DOUBLE_EQ(c->x(), 99);
    EXPECT_FALSE(c->visible());

    // Frame 3 enters the second placement, which writes x, alpha and visibility anew. The object
    // is hidden now because the placement says so.
    clip.gotoAndStop(3);
    EXPECT_DOUBLE_EQ(c->x(), 30);
    EXPECT_DOUBLE_EQ(c->alpha(), 1);
    EXPECT_FALSE(c->visible());
    c->setVisible(true);
    c->setY(5);
    clip.gotoAndStop(4);
    EXPECT_TRUE(c->visible());
    EXPECT_DOUBLE_EQ(c->y(), 5);

    // Going back enters the first placement again. Its whole matrix is applied, so the y of 5 set
    // by code returns to 0 along with x.
    clip.gotoAndStop(1);
    EXPECT_DOUBLE_EQ(c->x(), 10);
    EXPECT_DOUBLE_EQ(c->y(), 0);
    EXPECT_TRUE(c->visible());
    EXPECT_DOUBLE_EQ(c->alpha(), 0.5);
}

TEST(MovieClipTest, TheTimelineLeavesAChildThatCodeTookAway) {
    auto timeline = frames(3);
    timeline->instances.push_back(boxes("c", {at(1, 1), at(2, 2, 20)}));
    MovieClip clip(timeline);
    const auto c = clip.getChildByName("c");
    Sprite elsewhere;
    // Adding the child to another parent takes it out of the clip, although its instance is still
    // running on the timeline.
    elsewhere.addChild(c);

    // Frame 2 would place the child at x 20. Its x stays 0, which shows that the timeline no
    // longer touches it, and no replacement is made while the instance lasts.
    clip.gotoAndStop(2);
    EXPECT_EQ(c->parent(), &elsewhere);
    EXPECT_DOUBLE_EQ(c->x(), 0);
    EXPECT_EQ(clip.numChildren(), 0);
    // The instance has no placement on frame 3 and so ends here. Ending it must not pull the child
    // out of its new parent.
    clip.gotoAndStop(3);
    EXPECT_EQ(c->parent(), &elsewhere);
    // Once its instance has ended, a new one is made when the timeline places it again.
    clip.gotoAndStop(1);
    ASSERT_NE(clip.getChildByName("c"), nullptr);
    EXPECT_NE(clip.getChildByName("c"), c);
}

TEST(MovieClipTest, BoundsAreTheUnionOfThePresentChildren) {
    auto timeline = frames(2);
    timeline->instances.push_back(boxes("left", {at(1, 2)}));
    timeline->instances.push_back(boxes("right", {at(2, 2, 40)}));
    MovieClip clip(timeline);
    Rectangle bounds = clip.getBounds(&clip);
    EXPECT_DOUBLE_EQ(bounds.width, 10);
    // The second box joins at 40 to 50, so the union with the first at 0 to 10 is 50 wide. On
    // frame 1 it is absent and adds nothing.
    clip.gotoAndStop(2);
    bounds = clip.getBounds(&clip);
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.width, 50);
    EXPECT_DOUBLE_EQ(bounds.height, 10);
}

TEST(MovieClipTest, AListenerThatMovesThePlayheadWhileAFrameIsBuiltWins) {
    HeadlessHost host;
    auto timeline = frames(3);
    std::shared_ptr<MovieClip> clip;
    Timeline::Instance jumper = boxes("jumper", {at(2, 3)});
    // Captures the clip variable by reference because the clip is created further down, after the
    // timeline it needs. The listener reads it when the event fires, and by then it is set.
    jumper.create = [&clip] {
        auto sprite = std::make_shared<Sprite>();
        sprite->addEventListener(Event::ADDED_TO_STAGE, [&clip](Event&) { clip->gotoAndStop(3); });
        return sprite;
    };
    timeline->instances.push_back(jumper);
    timeline->instances.push_back(boxes("late", {at(3, 3)}));
    clip = std::make_shared<MovieClip>(timeline);
    // The clip must be on the stage before frame 2 is built; otherwise the new sprite would get no
    // event and the listener would not run.
    host.stage().addChild(clip);

    // Building frame 2 adds the jumper, whose listener moves on to frame 3 inside this call. When
    // the outer call resumes, it must not put frame 2 back or drop the late child.
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"jumper", "late"}));
}

TEST(MovieClipTest, OnTheHostEveryClipAdvancesByItsOwnPlayheadBeforeEnterFrame) {
    HeadlessHost host;
    auto inner = frames(5);
    auto outer = frames(3);
    outer->instances.push_back(clips("always", {at(1, 3)}, inner));
    // Placed from frame 2 on, so this clip is created during the first tick, when the outer clip
    // leaves frame 1.
    outer->instances.push_back(clips("late", {at(2, 3)}, inner));
    auto clip = std::make_shared<MovieClip>(outer);
    host.stage().addChild(clip);
    const auto always = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("always"));
    ASSERT_NE(always, nullptr);

    std::vector<std::string> order;
    // Work posted to the queue runs in the tick before the playheads move and sees frame 1. The
    // enter-frame listener runs after them and sees frame 2.
    EventQueue::main().post([&] { order.push_back("result sees " + std::to_string(clip->currentFrame())); });
    host.stage().addEventListener(
        Event::ENTER_FRAME, [&](Event&) { order.push_back("frame sees " + std::to_string(clip->currentFrame())); });
    host.tick();
    EXPECT_EQ(order, (std::vector<std::string>{"result sees 1", "frame sees 2"}));
    EXPECT_EQ(always->currentFrame(), 2);
    // Made by this tick's frame change: it waits for the next tick.
    const auto late = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("late"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->currentFrame(), 1);

    // The outer clip's frame changes leave the nested playheads alone.
    clip->stop();
    // The outer clip is stopped, but that does not stop the nested ones: two ticks take one from 2
    // to 4 and the other from 1 to 3.
    host.tick(2);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(always->currentFrame(), 4);
    EXPECT_EQ(late->currentFrame(), 3);
    // Both children are still inside their placements on frame 3, so they are kept, and so are
    // their playheads.
    clip->gotoAndStop(3);
    EXPECT_EQ(always->currentFrame(), 4);
    host.tick();
    EXPECT_EQ(always->currentFrame(), 5);
    // The inner timeline has five frames, so the tick after frame 5 wraps round to 1.
    host.tick();
    EXPECT_EQ(always->currentFrame(), 1);

    // Off the stage, nothing advances.
    host.stage().removeChild(clip);
    // The nested clip is still held by its parent and still playing, so its unchanged frame shows
    // that a tick reaches just the clips on the stage.
    host.tick();
    EXPECT_EQ(always->currentFrame(), 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
