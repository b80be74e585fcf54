/*
 * Checks how the hero moves along ground lines: setting up a line, turning a touch into a
 * position, stepping toward a target, stopping where no step is possible, and transferring to
 * another line. A test first installs its lines in the shared TerrainData with useGround, then
 * puts the hero on one with standOn, since setting up a line reads its type from that ground. From
 * there walk() calls move() until position and target agree, while touch() feeds a point to the
 * current line's rule. Transfers also read the last touch and the place of the hero's view, so
 * these are set beforehand.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/input/MouseInput.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AmfValue.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::input::MouseInput;
using orvanta::levels::background::TerrainData;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::entities::persistent::hero::HeroGroundCalculations;
using platform::core::ErrorCapture;
using platform::host::HeadlessHost;
using platform::io::AmfValue;

constexpr int H = TerrainData::HORIZONTAL;
constexpr int HI = TerrainData::HORIZONTAL_INVERTED;
constexpr int V = TerrainData::VERTICAL;
constexpr int VI = TerrainData::VERTICAL_INVERTED;
constexpr int HA = TerrainData::HORIZONTAL_ANGLED;
constexpr int VA = TerrainData::VERTICAL_ANGLED;
constexpr int A = TerrainData::ANGLE;

// One line of a test ground: keys from..to without the gaps; horizontal lines lie at
// height `level`, vertical ones at x = `level`, circles anywhere (only keys matter).
// Angled lines carry angleOf(key) at every point.
struct Line {
    Line(int type, int from, int to, double level = 0) : type(type), from(from), to(to), level(level) {}
    // The setters return the line itself, so one can be described in a single expression. On a
    // temporary the reference has to be copied within that expression, as the vectors and the
    // lambda returning by value do here.
    Line& angles(std::function<double(int)> angleOfKey) {
        angleOf = std::move(angleOfKey);
        return *this;
    }
    Line& without(std::set<int> keys) {
        gaps = std::move(keys);
        return *this;
    }
    Line& around(TerrainData::Center centre) {
        center = centre;
        return *this;
    }

    int type;
    int from;
    int to;
    double level;
    // When empty, the points carry no angle member at all.
    std::function<double(int)> angleOf;
    std::set<int> gaps;
    std::optional<TerrainData::Center> center;
};

AmfValue points(const Line& line) {
    auto dictionary = std::make_shared<AmfValue::Dictionary>();
    const bool vertical = line.type == V || line.type == VI || line.type == VA;
    for (int key = line.from; key <= line.to; ++key) {
        // A gap leaves its key out of the dictionary altogether, rather than storing a null point.
        if (line.gaps.contains(key)) continue;
        std::vector<std::pair<std::string, AmfValue>> members = {
            {"x", vertical ? line.level : static_cast<double>(key)},
            {"y", vertical ? static_cast<double>(key) : line.level}};
        if (line.angleOf) members.emplace_back("angle", line.angleOf(key));
        dictionary->entries.emplace_back(AmfValue(key), AmfValue::anonymous(members));
    }
    return AmfValue(dictionary);
}

// Puts the lines into the game's ground; an empty slot is a line number without line or type.
void useGround(const std::vector<std::optional<Line>>& lines) {
    // The three arrays run in parallel, indexed by line number. The loop pushes one element to
    // each per slot, null where there is nothing, so an empty slot does not shift the numbers of
    // the lines after it.
    auto groundList = std::make_shared<AmfValue::Array>();
    auto centerList = std::make_shared<AmfValue::Array>();
    auto typeList = std::make_shared<AmfValue::Array>();
    for (const auto& line : lines) {
        groundList->dense.push_back(line ? points(*line) : AmfValue(nullptr));
        centerList->dense.push_back(line && line->center
                                        ? AmfValue::anonymous({{"x", line->center->x}, {"y", line->center->y}})
                                        : AmfValue(nullptr));
        typeList->dense.push_back(line ? AmfValue(line->type) : AmfValue(nullptr));
    }
    ErrorCapture errors;
    TerrainData::getInstance().setCurrentGroundData(AmfValue::anonymous(
        {{"ground", AmfValue(groundList)}, {"center", AmfValue(centerList)}, {"type", AmfValue(typeList)}}));
    // A ground the game complains about fails here rather than as a puzzling walk later. The
    // message is built on failure alone, when there is a first entry to read. A fatal assertion
    // leaves this helper but not the test that called it.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
}

// Positions are compared as one string, so a mismatch prints both walks in full.
std::string text(const std::vector<int>& positions) {
    std::ostringstream out;
    for (const int position : positions) out << position << ' ';
    return out.str();
}

// A hero of its own on the game's ground and touch router.
class HeroGroundCalculationsTest : public ::testing::Test {
protected:
    static constexpr int BLOCKER = 9001;

    HeroGroundCalculationsTest() {
        MouseInput::getInstance().setStage(host.stage());
        ErrorCapture construction;
        hero = std::make_shared<Hero>(nullptr);
    }
    // The terrain is shared and outlives the fixture, so the blocking collider is removed here
    // too, in case a test stopped before its own clean-up.
    ~HeroGroundCalculationsTest() override { TerrainData::getInstance().clearColliderOfEntity(BLOCKER); }

    HeroGroundCalculations& walking() { return hero->groundCalculations(); }
    platform::display::Sprite& view() { return hero->graphicalView(); }

    // The hero on line `ground` (its rules set up) at `position`, walking to `target`.
    void standOn(int ground, int position, int target, std::optional<int> speed = std::nullopt) {
        walking().setNewGround(ground);
        hero->setCurrentPosition(position);
        hero->setTarget(target);
        if (speed) hero->setSpeed(*speed);
    }

    // Frames of walking as the walk state runs them: a step while the hero is not at its
    // target. The positions after each step; more than `limit` steps is a walk that
    // does not end.
    std::vector<int> walk(int limit = 400) {
        std::vector<int> positions;
        // A hero already at its target takes no step and yields an empty list. A stuck walk leaves
        // this loop when move() gives up and makes the hero's place its target, so that last,
        // motionless step is recorded as well.
        while (hero->currentPosition() != hero->newPosition() && static_cast<int>(positions.size()) < limit) {
            walking().move();
            positions.push_back(hero->currentPosition());
        }
        return positions;
    }

    int touch(double x, double y) {
        // The call also stores the point as the last touch, which setGroundTeleport reads later.
        // The transfer tests use it for that effect and drop the result.
        return walking().getTouch(com::kovra::input::Touch{com::kovra::input::Touch::Phase::Begin, 0, {x, y}, {}});
    }

    // Declared before the hero and so destroyed after it: the stage handed to MouseInput is still
    // there while the hero goes away.
    HeadlessHost host;
    std::shared_ptr<Hero> hero;
};

// Both ends are included, and the sign of the step gives the direction: range(269, 90, -1) counts
// down to 90. A step of 0 must not be passed, as it never ends when from is at or above to.
std::vector<int> range(int from, int to, int step = 1) {
    std::vector<int> values;
    for (int value = from; step > 0 ? value <= to : value >= to; value += step) values.push_back(value);
    return values;
}

TEST_F(HeroGroundCalculationsTest, EachLineTypeSetsUpItsTouchRuleViewAndSpeed) {
    const TerrainData::Center center{500, 300};
    struct Case {
        int type;
        int touchResult;  // of a touch at (112.5, 40.5), circle centre (500, 300)
        double rotation, scaleY;
        int speed;
    };
    // The view starts turned by 30 and squashed to 0.5, the speed at 7: what a set-up
    // leaves alone keeps those values.
    const int circleTouch =
        static_cast<int>(std::floor(std::atan2(300 - 40.5, 500 - 112.5) * 180 / std::numbers::pi + 0.5));
    // Plain floors and walls set rotation and scaleY, a circle sets scaleY alone, and angled lines
    // leave both as they were. Plain floors also leave the speed at 7. Floors read the touch's x,
    // 112.5 becoming 113, and walls its y, 40.5 becoming 41.
    const std::vector<Case> cases = {
        {H, 113, 0, 1, 7},   {A, circleTouch, 30, 1, 1}, {VI, 41, 90, -1, 5}, {V, 41, 90, 1, 5},
        {HI, 113, 0, -1, 7}, {VA, 41, 30, 0.5, 4},       {HA, 113, 30, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        useGround({Line(c.type, 0, 359, 50).around(center)});
        // The same hero serves all the cases, so every value a set-up may change is put back
        // before the next line is installed.
        hero->setSpeed(7);
        hero->setCurrentPosition(123);
        view().setRotation(30);
        view().setScaleY(0.5);
        view().setScaleX(-1);

        walking().setNewGround(0);
        EXPECT_EQ(hero->currentGround(), 0);
        EXPECT_EQ(hero->currentPosition(), 123);
        EXPECT_DOUBLE_EQ(view().rotation(), c.rotation);
        EXPECT_DOUBLE_EQ(view().scaleY(), c.scaleY);
        EXPECT_DOUBLE_EQ(view().scaleX(), -1);
        EXPECT_EQ(hero->speed(), c.speed);
        EXPECT_EQ(touch(112.5, 40.5), c.touchResult);
        EXPECT_DOUBLE_EQ(walking().lastTouch().x, 112.5);
        EXPECT_DOUBLE_EQ(walking().lastTouch().y, 40.5);
    }
}

TEST_F(HeroGroundCalculationsTest, HorizontalLinesKeepTheSpeedTheLineBeforeGave) {
    struct Case {
        int before;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{V, 5}, {A, 1}, {HA, 4}, {VA, 4}}) {
        SCOPED_TRACE(c.before);
        useGround({Line(c.before, 0, 359), Line(H, 0, 10), Line(HI, 0, 10)});
        hero->setSpeed(9);
        walking().setNewGround(0);
        walking().setNewGround(1);
        EXPECT_EQ(hero->speed(), c.expected);
        walking().setNewGround(2);
        EXPECT_EQ(hero->speed(), c.expected);
    }
}

TEST_F(HeroGroundCalculationsTest, TouchesRoundHalvesUpward) {
    useGround({Line(H, 0, 10), Line(V, 0, 10)});
    walking().setNewGround(0);
    EXPECT_EQ(touch(112.5, 0), 113);
    EXPECT_EQ(touch(112.49, 0), 112);
    // Halves go up, not away from zero: floor(-2.5 + 0.5) is -2, where std::round would give -3.
    EXPECT_EQ(touch(-2.5, 0), -2);
    walking().setNewGround(1);
    EXPECT_EQ(touch(0, 7.5), 8);
    EXPECT_EQ(touch(0, -7.5), -7);
}

TEST_F(HeroGroundCalculationsTest, ACircleTouchIsTheDirectionTowardTheCentreInWholeDegrees) {
    const double cx = 500;
    const double cy = 300;
    useGround({Line(A, 0, 359).around(TerrainData::Center{cx, cy}), Line(A, 0, 359)});
    walking().setNewGround(0);
    // The height of a point 100 left of the centre whose direction to the centre is minus the
    // given degrees. For 1 degree it lies about 1.75 below the centre's height, since y grows
    // downward.
    const auto below = [&](double degrees) { return cy + 100 * std::tan(degrees * std::numbers::pi / 180); };
    struct Case {
        std::string what;
        double x, y;
        int expected;
    };
    // The angle is that of atan2(cy - y, cx - x), so a touch on the left gives 0 and one above
    // gives 90. Below the centre atan2 gives -90, which is brought into range as 270. Rounding
    // must not produce 360: -0.4 ends as 0, while -1 ends as 359.
    const std::vector<Case> cases = {
        {"left of the centre", cx - 100, cy, 0},
        {"above", cx, cy - 100, 90},
        {"right", cx + 100, cy, 180},
        {"below", cx, cy + 100, 270},
        {"just below the left, -1 degree", cx - 100, below(1), 359},
        {"-0.4 degree rounds to the left", cx - 100, below(0.4), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(touch(c.x, c.y), c.expected) << c.what;
    }
    // A circle without a centre gives no direction: the hero's own position.
    walking().setNewGround(1);
    hero->setCurrentPosition(42);
    EXPECT_EQ(touch(cx, cy + 100), 42);
}

// The last entry of positions also serves as the target expected after the walk, so the list must
// not be empty.
struct WalkCase {
    std::string what;
    Line line;
    int from, target;
    std::optional<int> speed;  // over the set-up's
    std::vector<int> positions;
    double facing;  // the view's horizontal scale at the end, facing 1 at the start
};

TEST_F(HeroGroundCalculationsTest, StepsTowardTheTargetFollowTheLineType) {
    const auto plain = [](int type) { return Line(type, 0, 400, 50); };
    // The lambda returns a Line by value, which copies it out of the temporary that angles()
    // refers to.
    const auto angled = [](int type) { return Line(type, 0, 400, 50).angles([](int key) { return key / 10.0; }); };
    const Line circle(A, 0, 359);
    // From 350 to 10 is 340 positions downward but 20 upward, so the expected walk is 351 to 359,
    // then 0 to 10.
    std::vector<int> throughTheSeam = range(351, 359);
    for (const int position : range(0, 10)) throughTheSeam.push_back(position);

    // Once the target is within one step, the hero is placed on it and its facing is left alone.
    // At speed 5, going from 100 to 95 is a single placement still facing 1, while 94 is 6 away: a
    // step to 95 turns the hero to -1 and a placement follows. An angled wall places from further
    // off than its speed of 4: 9 away is one placement, and 11 away needs a step to 104 first. An
    // angled floor has no such reach, as 110 is approached through 104 and 108.
    const std::vector<WalkCase> cases = {
        {"a touch at 112.5 targets 113", plain(H), 100, 113, 5, {105, 110, 113}, 1},
        {"at cur - speed: placed, facing kept", plain(H), 100, 95, 5, {95}, 1},
        {"at cur - speed - 1: a step first", plain(H), 100, 94, 5, {95, 94}, -1},
        {"at cur + speed: placed", plain(H), 100, 105, 5, {105}, 1},
        {"inverted floor", plain(HI), 100, 87, 6, {94, 88, 87}, -1},
        {"wall, set-up speed 5", plain(V), 200, 188, std::nullopt, {195, 190, 188}, -1},
        {"inverted wall", plain(VI), 200, 212, std::nullopt, {205, 210, 212}, 1},
        {"angled floor, set-up speed 4", angled(HA), 100, 110, std::nullopt, {104, 108, 110}, 1},
        {"angled wall: 9 away is one placement", angled(VA), 100, 109, std::nullopt, {109}, 1},
        {"angled wall: 11 away takes a step first", angled(VA), 100, 111, std::nullopt, {104, 111}, 1},
        {"angled wall: 11 back takes a step first", angled(VA), 100, 89, std::nullopt, {96, 89}, -1},
        {"circle, the shorter way through the seam", circle, 350, 10, std::nullopt, throughTheSeam, 1},
        {"circle, the shorter way back through the seam",
         circle,
         5,
         355,
         std::nullopt,
         {4, 3, 2, 1, 0, 359, 358, 357, 356, 355},
         -1},
        {"circle, half a turn up goes the direct way", circle, 90, 270, std::nullopt, range(91, 270), 1},
        {"circle, half a turn down goes the direct way", circle, 270, 90, std::nullopt, range(269, 90, -1), -1},
        {"circle at speed 5 through the seam", circle, 350, 10, 5, {355, 0, 5, 10}, 1},
        {"circle at speed 5, 3 away across the seam", circle, 358, 1, 5, {1}, 1},
        {"circle at speed 7, back across the seam", circle, 10, 355, 7, {3, 356, 355}, -1},
        {"circle at speed 4, a target written as 360", circle, 350, 360, 4, {354, 358, 0}, 1},
        {"circle, a target written below 0", circle, 2, -1, std::nullopt, {1, 0, 359}, -1},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        useGround({c.line});
        // Facing 1 at the start is what lets a kept facing be told from one turned to -1.
        view().setScaleX(1);
        standOn(0, c.from, c.target, c.speed);
        EXPECT_EQ(text(walk()), text(c.positions));
        // The target is brought into the circle's range too: written as 360 it reads 0 in the end,
        // and written as -1 it reads 359.
        EXPECT_EQ(hero->newPosition(), c.positions.back());
        EXPECT_DOUBLE_EQ(view().scaleX(), c.facing);
    }
}

TEST_F(HeroGroundCalculationsTest, AngledLinesTurnTheHeroToTheGroundUnderIt) {
    const auto angles = [](int key) { return key < 150 ? 20.0 : 250.0; };
    // The angle jumps from 20 to 250 at key 150, so both walks start on ground below 180 degrees
    // and finish on ground above it.
    useGround({Line(HA, 0, 300, 50).angles(angles), Line(VA, 0, 300, 50).angles(angles)});

    standOn(0, 140, 160);
    walking().move();
    EXPECT_EQ(hero->currentPosition(), 144);
    EXPECT_DOUBLE_EQ(view().rotation(), 20);
    walk();
    EXPECT_DOUBLE_EQ(view().rotation(), -110);  // 250 read back in -180..180
    EXPECT_DOUBLE_EQ(view().scaleY(), 1);

    // Over 180 degrees a wall turns the hero upside down, and only a set-up or a change
    // of line turns it back.
    view().setScaleY(1);
    standOn(1, 140, 170);
    walking().move();
    EXPECT_EQ(hero->currentPosition(), 144);
    EXPECT_DOUBLE_EQ(view().rotation(), 20);
    walk();
    EXPECT_EQ(hero->currentPosition(), 170);
    // The upside-down view takes half a turn off the angle: 250 - 180 = 70. The floor above showed
    // the same 250 as -110 with scaleY left at 1.
    EXPECT_DOUBLE_EQ(view().rotation(), 70);
    EXPECT_DOUBLE_EQ(view().scaleY(), -1);
    hero->setTarget(100);
    walk();
    EXPECT_EQ(hero->currentPosition(), 100);
    EXPECT_DOUBLE_EQ(view().rotation(), 20);
    EXPECT_DOUBLE_EQ(view().scaleY(), -1);
}

TEST_F(HeroGroundCalculationsTest, ACircleStepTurnsTheHeroToWhereItStoodBefore) {
    useGround({Line(A, 0, 359)});
    standOn(0, 100, 110, 1);
    walking().move();
    EXPECT_EQ(hero->currentPosition(), 101);
    // The rotation is the position before the step minus 90. Stepping from 100 to 101 gives 10,
    // and the next step, from 101, gives 11.
    EXPECT_DOUBLE_EQ(view().rotation(), 10);
    walking().move();
    EXPECT_DOUBLE_EQ(view().rotation(), 11);
}

// The walk ends where the hero stands, target and all, and later frames change nothing.
TEST_F(HeroGroundCalculationsTest, AWalkThatCannotArriveEndsWhereTheHeroStands) {
    struct Case {
        std::string what;
        Line line;
        int from, target, speed;
        std::vector<int> positions;
        bool blocker = false;
    };
    // A step or placement is taken only onto a key that has a point and is not blocked; otherwise
    // the hero stays, and the repeated last position is that refused step. With the gap, 45 and 50
    // are reached, then 55 is within reach but has no point. Past the end at speed 4, the step
    // from 98 would land on 102, so the hero stops at 98 and not at the last point, 100. Where the
    // first move is refused, as on the angled wall, the list holds just the start.
    const std::vector<Case> cases = {
        {"a target in a gap of the line", Line(H, 0, 100).without({51, 52, 53, 54, 55, 56}), 40, 55, 5, {45, 50, 50}},
        {"a target past the end of the line", Line(H, 0, 100), 90, 103, 5, {95, 100, 100}},
        {"a step past the end stops short of it", Line(H, 0, 100), 90, 130, 4, {94, 98, 98}},
        {"a blocking collider", Line(H, 0, 200), 60, 90, 5, {65, 65}, true},
        {"a wall with a gap", Line(V, 0, 100).without({20}), 30, 0, 5, {25, 25}},
        {"an angled wall, a target without point",
         Line(VA, 0, 100).angles([](int) { return 0.0; }).without({45}),
         50,
         45,
         4,
         {50}},
        {"a circle with a target without point", Line(A, 0, 359).without({3}), 358, 3, 5, {358}},
        {"a circle ending before the seam", Line(A, 0, 355), 350, 10, 1, {351, 352, 353, 354, 355, 355}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useGround({c.line});
        // The collider covers 70 to 79, so the step from 65 to 70 is the one refused.
        if (c.blocker) TerrainData::getInstance().setCollider(0, 70, 80, -2, BLOCKER);
        standOn(0, c.from, c.target, c.speed);
        const std::vector<int> positions = walk();
        EXPECT_EQ(text(positions), text(c.positions));
        EXPECT_EQ(hero->newPosition(), hero->currentPosition());
        const int stoodAt = hero->currentPosition();
        // Calls move() directly, because walk() takes no step once the target equals the position.
        for (int frame = 0; frame < 5; ++frame) walking().move();
        EXPECT_EQ(hero->currentPosition(), stoodAt);
        EXPECT_EQ(hero->newPosition(), stoodAt);
        TerrainData::getInstance().clearColliderOfEntity(BLOCKER);
    }
}

TEST_F(HeroGroundCalculationsTest, StepsLongerThanTheArrivalWindowStillArrive) {
    useGround({Line(VA, 0, 400, 50).angles([](int) { return 0.0; })});
    // On an angled wall the reach grows with the speed. At 25 the target 22 away is taken in one
    // placement, where a plain step would pass it and land on 125. The second walk is 38 long, so
    // it steps to 147 and is then 13 away.
    standOn(0, 100, 122, 25);
    EXPECT_EQ(text(walk()), text({122}));
    hero->setTarget(160);
    EXPECT_EQ(text(walk()), text({147, 160}));
}

TEST_F(HeroGroundCalculationsTest, AnOrderToALineTheGroundLacksIsReportedAndIgnored) {
    useGround({Line(V, 0, 300, 50), std::nullopt});
    standOn(0, 100, 150);
    view().setY(100);
    for (const int missing : {1, 2, -1}) {
        SCOPED_TRACE(missing);
        ErrorCapture errors;
        walking().setNewGround(missing);
        EXPECT_TRUE(errors.contains("the ground has no line " + std::to_string(missing) + " for the hero"));
        EXPECT_EQ(hero->currentGround(), 0);
        // The wall's rule is still in force: it reads y, 201.5, and rounds it to 202. A floor's
        // rule would have given 7.
        EXPECT_EQ(touch(7, 201.5), 202);

        ErrorCapture transfer;
        // A refused transfer returns the target the hero already had, 150, so a caller that uses
        // the result as its target keeps the walk going.
        EXPECT_EQ(walking().setGroundTeleport(missing, ""), 150);
        EXPECT_EQ(transfer.messages().size(), 1u);
        EXPECT_EQ(hero->currentGround(), 0);
        EXPECT_EQ(hero->currentPosition(), 100);
    }
}

TEST_F(HeroGroundCalculationsTest, AGroundTransferReadsThePositionFromWhereTheHeroStands) {
    struct Case {
        std::string what;
        int from, to, toType;
        double touchX, touchY;
        int position, result;
    };
    // The hero's view stands at (300.7, 400.9), the touch around it.
    const std::vector<Case> cases = {
        {"to a floor: x, toward the touch", 1, 2, H, 350.9, 0, 300, 350},
        {"to an inverted floor", 1, 2, HI, 250, 0, 300, 250},
        {"to a wall: y, toward the touch", 1, 2, V, 0, 500.5, 400, 500},
        {"to an inverted wall", 1, 2, VI, 0, 10, 400, 10},
        {"15 to 16 with the touch behind stays", 15, 16, H, 250, 0, 300, 300},
        {"15 to 16 with the touch ahead walks on", 15, 16, H, 350, 0, 300, 350},
        {"14 to 13 with the touch behind stays", 14, 13, H, 350, 0, 300, 300},
        {"14 to 13 with the touch ahead walks on", 14, 13, H, 250, 0, 300, 250},
        {"18 to 17 on a floor stays for a touch right", 18, 17, H, 350, 0, 300, 300},
        {"16 to 15 on a wall stays for a touch below", 16, 15, V, 0, 500, 400, 400},
        {"16 to 15 on a wall walks up", 16, 15, V, 0, 300, 400, 300},
        {"13 to 14 on a wall stays for a touch below", 13, 14, V, 0, 500, 400, 400},
        {"18 to 17 on a wall stays for a touch below", 18, 17, V, 0, 500, 400, 400},
        {"other lines walk on", 16, 13, H, 250, 0, 300, 250},
        {"15 to 16 on a wall walks on", 15, 16, V, 0, 10, 400, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nineteen lines make index 18 valid. The destination is replaced by a longer line, so the
        // positions and targets in the table have points on it.
        std::vector<std::optional<Line>> lines(19, Line(H, 0, 10));
        lines[c.to] = Line(c.toType, 0, 600, 50);
        useGround(lines);
        // Position and target start at 7, a value no case expects, so the results must come from
        // the view and the touch.
        standOn(c.from, 7, 7);
        view().setX(300.7);
        view().setY(400.9);
        walking().setLastTouch(0, 0);
        touch(c.touchX, c.touchY);
        EXPECT_EQ(walking().setGroundTeleport(c.to, "left"), c.result);
        EXPECT_EQ(hero->currentGround(), c.to);
        EXPECT_EQ(hero->currentPosition(), c.position);
        // The transfer changes the line and the position number but does not move the view itself.
        EXPECT_DOUBLE_EQ(view().x(), 300.7);
        EXPECT_DOUBLE_EQ(view().y(), 400.9);
    }
}

TEST_F(HeroGroundCalculationsTest, AGroundTransferToAnAngledLineTurnsTheHero) {
    struct Case {
        std::string what;
        int type;
        double angle;
        int touchAt;  // on the line's axis
        double scaleX, scaleY, rotation;
    };
    // The hero stands at x 300, y 400; it started facing left, the right way up.
    const std::vector<Case> cases = {
        {"floor, touch ahead", HA, 15, 350, 1, 1, 15},
        {"floor, touch behind", HA, 15, 250, -1, 1, 15},
        {"floor, touch where it stands keeps the facing", HA, 15, 300, -1, 1, 15},
        {"wall, touch below", VA, 30, 450, 1, 1, 30},
        {"wall, touch where it stands faces left", VA, 30, 400, -1, 1, 30},
        {"wall over 180 degrees is upside down", VA, 200, 450, 1, -1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The angle function refers to the current case, which is fine because useGround calls it
        // before the loop moves on.
        useGround({Line(H, 0, 10), Line(c.type, 0, 600, 50).angles([&](int) { return c.angle; })});
        standOn(0, 7, 7);
        view().setX(300);
        view().setY(400);
        view().setScaleX(-1);
        // A wall starts upside down, so the cases below 180 degrees show that the transfer turns
        // the hero upright again.
        view().setScaleY(c.type == VA ? -1 : 1);
        // Both coordinates get the same number, so the table needs no separate column for floors,
        // which use x, and walls, which use y.
        walking().setLastTouch(c.touchAt, c.touchAt);
        walking().setGroundTeleport(1, "");
        EXPECT_DOUBLE_EQ(view().scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(view().scaleY(), c.scaleY);
        EXPECT_DOUBLE_EQ(view().rotation(), c.rotation);
    }
}

TEST_F(HeroGroundCalculationsTest, AGroundTransferToACircleTargetsZeroAndKeepsThePosition) {
    useGround({Line(H, 0, 400), Line(A, 0, 359)});
    standOn(0, 120, 200);
    view().setX(120);
    walking().setLastTouch(200, 0);
    // The touch at 200 does not become the target on a circle, which answers 0. The speed of 1
    // checked below shows that the circle's set-up ran during the transfer.
    EXPECT_EQ(walking().setGroundTeleport(1, ""), 0);
    EXPECT_EQ(hero->currentGround(), 1);
    EXPECT_EQ(hero->currentPosition(), 120);
    EXPECT_EQ(hero->speed(), 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
