/*
 * Steps Tween by hand, one update per frame, and compares what reaches a recording target with
 * values worked out from the easing. An update writes the value for the current counter and then
 * raises it, so a tween of n frames writes n values from the start onwards and stops short of the
 * end value. Later updates write nothing and run the callback instead. The remaining tests cover
 * restarts, lost targets, changes of target, dispose and callbacks that alter their own tween.
 */
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/utils/Tween.h"
#include "com/kovra/utils/TweenTypes.h"
#include "platform/core/NumericProperties.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::Tween;
using com::kovra::utils::TweenTypes;

// A target with one property, "x", that records every write.
class Target : public platform::core::NumericProperties {
public:
    explicit Target(double x = 0) : x(x) {}
    // NaN marks an unknown property; a tween that starts from it has NaN as its current value.
    double getNumericProperty(std::string_view name) const override { return name == "x" ? x : std::nan(""); }
    // An unknown name is refused before anything is recorded, so writes holds accepted values
    // only.
    bool setNumericProperty(std::string_view name, double value) override {
        if (name != "x") return false;
        x = value;
        writes.push_back(value);
        return true;
    }
    double x;
    std::vector<double> writes;
};

// The size is asserted first because the loop indexes both vectors. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void expectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "write " << i;
}

TEST(TweenTest, WritesOneFrameShortOfTheEndThenCallsBackOnEveryUpdate) {
    struct Case {
        const char* name;
        Tween::Easing easing;
        std::vector<double> writes;
    };
    // The default curve slows towards the end: at t = 1 of 10 it gives 100 * (1 - 0.9 * 0.9) = 19,
    // and at t = 9 it gives 99.
    const std::vector<Case> cases = {
        {"default", nullptr, {0, 19, 36, 51, 64, 75, 84, 91, 96, 99}},
        {"linear", &TweenTypes::linearTween, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = std::make_shared<Target>();
        int calls = 0;
        Tween tween;
        tween.addTween(
            target, 10, "x", 100, [&] { ++calls; }, c.easing);
        for (int i = 0; i < 10; ++i) tween.update();
        expectValues(target->writes, c.writes);
        EXPECT_EQ(calls, 0);
        // The counter now stands at 10, so the computed value is the end value although the target
        // was last given 99 or 90.
        EXPECT_EQ(tween.currentValue(), 100);
        tween.update();
        EXPECT_EQ(calls, 1);
        // The callback is not a one-time event: it runs again on each further update until the
        // tween is disposed or restarted.
        tween.update();
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(target->writes.size(), 10u);
    }
}

TEST(TweenTest, CurrentValueFollowsTheCounter) {
    Tween tween;
    tween.addCalculation(10, 0, 100);
    EXPECT_EQ(tween.currentValue(), 0);
    for (int i = 0; i < 5; ++i) tween.update();
    // Five updates put the counter at 5, and the default curve gives 100 * (1 - 0.5 * 0.5) = 75.
    EXPECT_DOUBLE_EQ(tween.currentValue(), 75);

    Tween idle;
    EXPECT_TRUE(std::isnan(idle.currentValue()));
}

// With a duration of zero or less the end counts as reached from the start, so the target keeps
// its 7 while currentValue already reports 100.
TEST(TweenTest, NoDurationWritesNothingAndCallsBackAtOnce) {
    for (const int duration : {0, -3}) {
        SCOPED_TRACE(duration);
        const auto target = std::make_shared<Target>(7);
        int calls = 0;
        Tween tween;
        tween.addTween(target, duration, "x", 100, [&] { ++calls; });
        tween.update();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(target->writes.empty());
        EXPECT_EQ(tween.currentValue(), 100);
    }
}

TEST(TweenTest, RestartHalfwayStartsFromThePresentValue) {
    const auto target = std::make_shared<Target>();
    Tween tween;
    tween.addTween(target, 10, "x", 100, nullptr, &TweenTypes::linearTween);
    for (int i = 0; i < 5; ++i) tween.update();
    // The fifth update wrote the value for t = 4, hence 40 and not 50. The restart below takes
    // this 40 as its start and falls by 10 a frame.
    EXPECT_DOUBLE_EQ(target->x, 40);
    target->writes.clear();
    tween.addTween(target, 4, "x", 0, nullptr, &TweenTypes::linearTween);
    for (int i = 0; i < 4; ++i) tween.update();
    expectValues(target->writes, {40, 30, 20, 10});
}

TEST(TweenTest, TargetsThatAreGoneOrLackThePropertyAreNotWritten) {
    auto gone = std::make_shared<Target>(3);
    int calls = 0;
    Tween tween;
    tween.addTween(gone, 2, "x", 10, [&] { ++calls; });
    gone.reset();
    // The countdown goes on without the target: two updates use up the duration and the third runs
    // the callback.
    for (int i = 0; i < 3; ++i) tween.update();
    EXPECT_EQ(calls, 1);

    const auto target = std::make_shared<Target>(3);
    tween.addTween(target, 2, "alpha", 10);
    EXPECT_TRUE(std::isnan(tween.currentValue()));
    tween.update();
    EXPECT_TRUE(target->writes.empty());
    EXPECT_EQ(target->x, 3);
}

TEST(TweenTest, CalculationAndScopeChangesKeepWritingToTheCurrentTarget) {
    const auto first = std::make_shared<Target>();
    const auto second = std::make_shared<Target>();
    Tween tween;
    tween.addTween(first, 10, "x", 100, nullptr, &TweenTypes::linearTween);
    tween.update();
    // addCalculation replaces the values and the duration but keeps the target, so 50 is still
    // written to first. After changeScope the counter runs on, and second gets the value for t =
    // 1: 50 + 10 / 2 = 55.
    tween.addCalculation(2, 50, 60, nullptr, &TweenTypes::linearTween);
    tween.update();
    tween.changeScope(second);
    tween.update();
    expectValues(first->writes, {0, 50});
    expectValues(second->writes, {55});

    Tween calculationOnly;
    calculationOnly.addCalculation(2, 0, 10, nullptr, &TweenTypes::linearTween);
    calculationOnly.update();
    EXPECT_EQ(calculationOnly.currentValue(), 5);
}

TEST(TweenTest, DisposeForgetsTargetAndCallbackUntilTheNextStart) {
    const auto target = std::make_shared<Target>();
    int calls = 0;
    Tween tween;
    tween.addTween(target, 1, "x", 100, [&] { ++calls; });
    tween.dispose();
    // Two updates would have been enough for one write and one callback had the tween not been
    // disposed.
    tween.update();
    tween.update();
    EXPECT_TRUE(target->writes.empty());
    EXPECT_EQ(calls, 0);

    tween.addTween(target, 1, "x", 100, [&] { ++calls; });
    tween.update();
    tween.update();
    expectValues(target->writes, {0});
    EXPECT_EQ(calls, 1);
}

TEST(TweenTest, CallbackMayDisposeOrRestartItsOwnTween) {
    const auto target = std::make_shared<Target>();
    Tween tween;
    int firstCalls = 0;
    // The callback disposes the tween that is running it. The second update calls it, and the
    // third must find nothing left to call.
    tween.addTween(target, 1, "x", 100, [&] {
        ++firstCalls;
        tween.dispose();
    });
    tween.update();
    tween.update();
    tween.update();
    EXPECT_EQ(firstCalls, 1);

    // The counter is raised after the callback, so a restart from it begins at t = 1.
    int secondCalls = 0;
    int thirdCalls = 0;
    tween.addTween(target, 1, "x", 100, [&] {
        ++secondCalls;
        tween.addTween(
            target, 3, "x", 50, [&] { ++thirdCalls; }, &TweenTypes::linearTween);
    });
    tween.update();
    tween.update();
    target->writes.clear();
    // With the counter at 1, these updates write 50 / 3 and 100 / 3 for t = 1 and t = 2, then
    // reach t = 3 and run the callback. That is why two writes are expected for a duration of 3.
    for (int i = 0; i < 3; ++i) tween.update();
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(thirdCalls, 1);
    ASSERT_EQ(target->writes.size(), 2u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
