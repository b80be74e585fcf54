/*
 * Exercises how an application switches between game states, on a headless stage and one host tick
 * at a time. The fixture's factory makes states that write their construction, init, updates and
 * clearing into a shared log, which the tests compare frame by frame. A change is asked for
 * through addState or a state's hasFinished signal; a running state is then disposed within a loop
 * pass before its successor is built. The screen tests read the centre pixel of each frame
 * instead, and the last tests step states in a loop without an application.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/MainApp.h"
#include "com/kovra/core/AppContext.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameState.h"
#include "com/kovra/view/ScreenHold.h"
#include "com/kovra/view/ViewController.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::MainApp;
using com::kovra::core::AppContext;
using com::kovra::core::CoreLoop;
using com::kovra::core::GameState;
using com::kovra::core::GameStateFactory;
using com::kovra::core::IUpdatable;
using com::kovra::view::ScreenHold;
using com::kovra::view::ViewController;
using platform::core::ErrorCapture;
using platform::core::ErrorEventError;
using platform::core::RuntimeError;
using platform::core::UncaughtErrors;
using platform::host::HeadlessHost;
using Log = std::vector<std::string>;

// A state that writes what happens to it into a shared log; a test gives it work to do
// in its update.
class LoggedState : public GameState {
public:
    LoggedState(const std::string& name, Log& log, CoreLoop& loop) : GameState(name, loop), log_(log) {
        log_.push_back("construct " + name);
    }
    void init() override { log_.push_back("init " + id_); }
    // Writes its line before handing on to the base, so the log marks where the clearing begins;
    // the base's own clearing must still run.
    void clearStateAssets() override {
        log_.push_back("clear " + id_);
        GameState::clearStateAssets();
    }

    // Gets the state as an argument so that a test's lambda needs no shared_ptr to it: one
    // captured here would form a cycle and keep the state alive after its disposal.
    std::function<void(LoggedState&)> onUpdate;

protected:
    void update() override {
        log_.push_back("update " + id_);
        if (onUpdate) onUpdate(*this);
    }

private:
    // Held by reference: the log a test passes in must outlive the state.
    Log& log_;
};

// A loop entry that is no game state, used to show in the log where a pass stands relative to the
// states.
class Recorder : public IUpdatable {
public:
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void coreUpdate() override { log_.push_back("update " + name_); }

private:
    std::string name_;
    Log& log_;
};

// The concrete application of these tests: starts at once, and ("go", name) leads to a
// logged state of that name.
class TestApp : public MainApp {
public:
    TestApp(CoreLoop& loop, GameStateFactory next) : MainApp(false, loop), next_(std::move(next)) {}
    int finishedCalls = 0;

protected:
    // Goes straight on to initMain, so a test can request states as soon as the application is on
    // the stage.
    void initZell() override { initMain(); }
    void init() override {}
    // Counts calls of every type but builds a state for "go" only, so a test can tell a request
    // that never arrived from one that built nothing.
    void onFinished(const std::string& type, const std::string& newState) override {
        ++finishedCalls;
        if (type == "go") addState(next_, newState);
    }

private:
    GameStateFactory next_;
};

class MainAppTest : public ::testing::Test {
protected:
    // The context is static and outlasts a single test, so it is reset before this test's
    // application is made.
    MainAppTest() {
        AppContext::reset();
        app = std::make_shared<TestApp>(loop, factory());
        host.stage().addChild(app);
        errors.clear();  // the independent loop's own report
    }

    // The states write into the fixture's own log and loop. The list keeps weak pointers only:
    // ownership goes to the caller, and an expired entry proves that a state was freed.
    GameStateFactory factory() {
        return [this](const std::string& name) {
            auto state = std::make_shared<LoggedState>(name, log, loop);
            states.push_back(state);
            return state;
        };
    }
    // The index counts constructions, not live states. An index never built throws from at(), and
    // a freed state locks to null, so call this only while the state lives.
    LoggedState& state(std::size_t index) { return *states.at(index).lock(); }
    // Empties the log before the tick, so the result holds the lines of that one frame, and
    // returns a copy that later frames leave alone.
    Log frameLog() {
        log.clear();
        host.tick();
        return log;
    }

    // The order of these members matters, as they are destroyed from the last to the first. The
    // stage also holds the application, which may therefore live until the host goes; the loop and
    // the log are declared before the host and so outlast both.
    ErrorCapture errors;
    Log log;
    CoreLoop loop{nullptr};
    HeadlessHost host;
    std::shared_ptr<TestApp> app;
    std::vector<std::weak_ptr<LoggedState>> states;
};

TEST_F(MainAppTest, AFirstRequestStartsTheStateBeforeItReturns) {
    // With no state running there is nothing to dispose, so the new one is built and initialised
    // inside the call; its first update waits for the tick.
    app->addState(factory(), "enter");
    EXPECT_EQ(log, (Log{"construct enter", "init enter"}));
    EXPECT_EQ(AppContext::currentState, "enter");
    EXPECT_EQ(app->currentGameState().get(), &state(0));
    EXPECT_EQ(frameLog(), (Log{"update enter"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainAppTest, TheOldStateIsDisposedWithItsAssetsBeforeTheNextIsBuilt) {
    app->addState(factory(), "a");
    state(0).onUpdate = [](LoggedState& s) { s.hasFinished->dispatch("go", "b"); };
    int disposed = 0;
    state(0).hasDisposed->add([&] { ++disposed; });

    // The whole switch fits into the tick that asked for it, yet b is not updated there: it takes
    // the place of the last entry, which the pass has already gone by.
    EXPECT_EQ(frameLog(), (Log{"update a", "clear a", "construct b", "init b"}));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(AppContext::currentState, "b");
    EXPECT_TRUE(states[0].expired()) << "nobody holds a disposed state";
    EXPECT_EQ(frameLog(), (Log{"update b"}));
}

TEST_F(MainAppTest, AStateThatAsksTwiceInOneFrameIsSwitchedOnce) {
    app->addState(factory(), "a");
    state(0).onUpdate = [](LoggedState& s) {
        s.hasFinished->dispatch("go", "b");
        s.hasFinished->dispatch("go", "c");
    };
    frameLog();
    // The second dispatch does not reach the application at all, so "c" is neither counted nor
    // built.
    EXPECT_EQ(app->finishedCalls, 1);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(app->currentGameState()->id(), "b");
}

TEST_F(MainAppTest, OfTwoRequestsBeforeTheDisposalTheLaterWinsAndOneStateIsBuilt) {
    app->addState(factory(), "a");
    Log other;
    app->addState(factory(), "b");
    // This factory has a log of its own and adds nothing to the fixture's list, which shows whose
    // factory served the switch.
    app->addState([&](const std::string& name) { return std::make_shared<LoggedState>(name, other, loop); }, "c");
    // The context names the requested state at once, although a stays in the loop until the next
    // tick.
    EXPECT_EQ(AppContext::currentState, "c");
    frameLog();
    EXPECT_EQ(states.size(), 1u) << "the first factory was not used again";
    EXPECT_EQ(other, (Log{"construct c", "init c"}));
    EXPECT_EQ(app->currentGameState()->id(), "c");
}

TEST_F(MainAppTest, ANextStateIsSteppedInItsFirstFrameOnlyWhenEntriesFollowedTheOldOne) {
    // The old state has an entry behind it: the successor takes a place the pass has not
    // reached yet, and the entry right behind the removed state is skipped once.
    app->addState(factory(), "a");
    loop.addObject(std::make_shared<Recorder>("tail", log));
    app->addState(factory(), "b");
    // By index: a leaves place 0, so the list is [tail], then [tail, b]. The pass moves on to 1
    // and finds b, while tail has slid down to 0 and misses this frame.
    EXPECT_EQ(frameLog(), (Log{"update a", "clear a", "construct b", "init b", "update b"}));
    EXPECT_EQ(frameLog(), (Log{"update tail", "update b"}));

    // b is now the last entry: its successor lands on an index the pass has passed.
    app->addState(factory(), "c");
    // Here b leaves place 1 and c takes that same place; the pass moves on to 2, past the end, so
    // c is first updated in the next frame.
    EXPECT_EQ(frameLog(), (Log{"update tail", "update b", "clear b", "construct c", "init c"}));
    EXPECT_EQ(frameLog(), (Log{"update tail", "update c"}));
}

TEST_F(MainAppTest, UncaughtErrorsAreReportedWithTheirDetailsAndTheGameGoesOn) {
    struct Case {
        std::function<void()> fail;
        std::string report;
    };
    // What was thrown decides the wording: a RuntimeError gives its name and its third argument,
    // or "null" where there is none; an ErrorEventError has a prefix of its own, and a bare string
    // is reported as unknown.
    const std::vector<Case> cases{
        {[] { throw RuntimeError("TypeError"); }, "Error: TypeError null"},
        {[] { throw RuntimeError("RangeError", "", std::string("at Level/update()")); },
         "Error: RangeError at Level/update()"},
        {[] { throw ErrorEventError("Error #2035: URL Not Found"); }, "Error event caught: Error #2035: URL Not Found"},
        {[] { throw std::string("lost"); }, "Unknown Error: lost"},
    };
    for (const Case& c : cases) {
        errors.clear();
        UncaughtErrors::guard(c.fail);
        EXPECT_EQ(errors.messages(), (std::vector<std::string>{c.report}));
    }

    // A failing update ends that frame's pass only.
    app->addState(factory(), "a");
    // Captured by reference, so the same state throws in one frame and runs in the next; the
    // failure neither disposes it nor takes it out of the loop.
    bool fail = true;
    state(0).onUpdate = [&fail](LoggedState&) {
        if (fail) throw RuntimeError("TypeError");
    };
    errors.clear();
    frameLog();
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"Error: TypeError null"}));
    fail = false;
    EXPECT_EQ(frameLog(), (Log{"update a"}));
}

TEST_F(MainAppTest, TheHandlerIsTheApplicationsOnlyWhileItLives) {
    bool platformHandler = false;
    app.reset();
    // The stage holds a second reference, so resetting the fixture's pointer alone would leave the
    // application and its handler in place.
    host.stage().removeChildren();
    UncaughtErrors::Handler mine = [&platformHandler](const platform::core::UncaughtError&) { platformHandler = true; };
    const auto before = UncaughtErrors::setHandler(mine);
    {
        CoreLoop other(nullptr);
        auto second = std::make_shared<TestApp>(other, factory());
        host.stage().addChild(second);
        UncaughtErrors::guard([] { throw RuntimeError("TypeError"); });
        EXPECT_FALSE(platformHandler);
        // The stage lets go first; the last reference ends with the block, ahead of the loop, as
        // locals are destroyed in reverse order.
        host.stage().removeChildren();
    }
    UncaughtErrors::guard([] { throw RuntimeError("TypeError"); });
    EXPECT_TRUE(platformHandler);
    // The test's handler refers to a local variable and must not stay installed once the test
    // returns.
    UncaughtErrors::setHandler(before);
}

TEST_F(MainAppTest, TheBaseHooksOnlyReport) {
    CoreLoop other(nullptr);
    errors.clear();
    auto base = std::make_shared<MainApp>(true, other);
    host.stage().addChild(base);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"this function must be overrided by main application"}));
}

// A screen that fills the whole screen with its colour once it has "loaded", as many
// frames after its init as it is told (a library load answers a frame later at the
// earliest); it takes its picture away when it is disposed.
class PaintedState : public GameState {
public:
    PaintedState(const std::string& name, CoreLoop& loop, std::uint32_t color, int loadFrames)
        : GameState(name, loop), color_(color), loadFrames_(loadFrames) {}
    // Disposes here because a base destructor could no longer reach this override or the view.
    ~PaintedState() override { dispose(); }
    void init() override {
        if (loadFrames_ == 0) show();
    }
    // The view is null before the screen has shown and after a first disposal, so it is taken off
    // its layer once at most.
    void dispose() override {
        if (view_ != nullptr) ViewController::getInstance()->removeView(view_.get(), ViewController::BACK_MENU_LAYER);
        view_ = nullptr;
        GameState::dispose();
    }

protected:
    void update() override {
        // The counter moves only while there is no view. With 2 load frames the first update
        // leaves 1 and the second reaches 0 and shows the screen.
        if (view_ == nullptr && --loadFrames_ == 0) show();
    }

private:
    void show() {
        view_ = std::make_shared<platform::display::Sprite>();
        view_->graphics().beginFill(color_);
        view_->graphics().drawRect(0, 0, 4000, 4000);
        ViewController::getInstance()->addView(view_, ViewController::BACK_MENU_LAYER);
    }

    std::uint32_t color_;
    int loadFrames_;
    std::shared_ptr<platform::display::Sprite> view_;
};

class ScreenHoldTest : public MainAppTest {
protected:
    static constexpr std::uint32_t RED = 0xFF0000;
    static constexpr std::uint32_t BLUE = 0x0000FF;
    // What the centre reads when neither a screen nor a held picture covers it.
    static constexpr std::uint32_t BLACK = 0x000000;

    static GameStateFactory painted(CoreLoop& loop, std::uint32_t color, int loadFrames) {
        return [&loop, color, loadFrames](const std::string& name) {
            return std::make_shared<PaintedState>(name, loop, color, loadFrames);
        };
    }
    std::uint32_t tickAndLook() {
        host.tick();
        const auto& frame = host.frame();
        return frame.getPixel(frame.width() / 2, frame.height() / 2);
    }
    std::vector<std::uint32_t> screens(int frames) {
        std::vector<std::uint32_t> seen;
        for (int i = 0; i < frames; ++i) seen.push_back(tickAndLook());
        return seen;
    }
};

TEST_F(ScreenHoldTest, TheOldPictureStaysUntilTheNextScreenShows) {
    struct Case {
        int loadFrames;
        std::vector<std::uint32_t> seen;
    };
    // The request comes between two frames, as a tap does; the old screen is disposed in
    // the next frame and the new one shows once its load is in.
    for (const Case& c : {Case{0, {BLUE, BLUE}}, Case{1, {RED, BLUE, BLUE}}, Case{2, {RED, RED, BLUE}}}) {
        SCOPED_TRACE(c.loadFrames);
        // From the second round on this replaces the blue screen of the round before; needing no
        // load, it is red after one tick all the same.
        app->addState(painted(loop, RED, 0), "old");
        ASSERT_EQ(tickAndLook(), RED);
        app->addState(painted(loop, BLUE, c.loadFrames), "new");
        // The first tick disposes the old screen and initialises the new one without updating it.
        // With 0 load frames it shows right there; with 1 it shows in the second tick, and with 2
        // in the third, the red picture filling the gap.
        EXPECT_EQ(screens(static_cast<int>(c.seen.size())), c.seen);
        EXPECT_EQ(ViewController::getInstance()->layer(ViewController::SPARE_LAYER)->numChildren(), 0)
            << "the held picture is let go";
    }
}

TEST_F(ScreenHoldTest, AScreenThatNeverShowsIsNotHiddenBehindTheOldPictureForEver) {
    app->addState(painted(loop, RED, 0), "old");
    ASSERT_EQ(tickAndLook(), RED);
    app->addState(painted(loop, BLUE, ScreenHold::MAX_FRAMES + 10), "new");
    const auto seen = screens(ScreenHold::MAX_FRAMES + 1);
    // This index is the view after tick MAX_FRAMES - 1, still held; the last one is after tick
    // MAX_FRAMES + 1, when the hold is over. The load lasts longer than both, so blue cannot
    // appear.
    EXPECT_EQ(seen[ScreenHold::MAX_FRAMES - 2], RED);
    EXPECT_EQ(seen.back(), BLACK);
}

// The pixels of a picture let go are drawn over for the next one: what the screen shows
// then, not what the last picture held.
TEST_F(ScreenHoldTest, AHeldPictureShowsTheScreenOfItsOwnHoldOnly) {
    app->addState(painted(loop, RED, 0), "old");
    ASSERT_EQ(tickAndLook(), RED);
    app->addState(painted(loop, BLUE, ScreenHold::MAX_FRAMES + 10), "blank");
    ASSERT_EQ(screens(ScreenHold::MAX_FRAMES + 1).back(), BLACK);
    app->addState(painted(loop, BLUE, 2), "new");
    // The screen was black when this hold began, so red here would mean that pixels of the first
    // hold had survived.
    EXPECT_EQ(screens(3), (std::vector<std::uint32_t>{BLACK, BLACK, BLUE}));
}

// A screen whose constructor registers a helper of its own with the loop, as a level does
// with its panels and its loader.
class StateWithHelper : public LoggedState {
public:
    StateWithHelper(const std::string& name, Log& log, CoreLoop& loop) : LoggedState(name, log, loop) {
        // The base constructors have run by now and registered the state, so the helper comes
        // after it in the loop.
        loop.addObject(std::make_shared<Recorder>("helper of " + name, log));
    }
};

TEST(GameStateTest, TheStateIsInTheLoopBeforeAnythingItsConstructorRegisters) {
    Log log;
    CoreLoop loop(nullptr);
    HeadlessHost host;
    // There is no application here to start the loop, so the test does it.
    loop.startUpdate(host.stage());
    auto state = std::make_shared<StateWithHelper>("s", log, loop);
    log.clear();
    host.tick();
    EXPECT_EQ(log, (Log{"update s", "update helper of s"}));
    state->dispose();
}

TEST(GameStateTest, DisposalLeavesTheLoopAndTellsItsEndOnce) {
    Log log;
    CoreLoop loop(nullptr);
    HeadlessHost host;
    loop.startUpdate(host.stage());
    auto state = std::make_shared<LoggedState>("s", log, loop);
    host.tick();
    EXPECT_EQ(log.back(), "update s");

    int finished = 0;
    int disposedState = 0;
    state->hasFinished->add([&](const std::string&, const std::string&) { ++finished; });
    state->hasDisposedState->add([&] {
        ++disposedState;
        EXPECT_EQ(log.back(), "clear s") << "the assets go before the end is told";
        // Disposes again from within the disposal, and the test does so once more afterwards; the
        // count of 1 covers both.
        state->dispose();
    });
    std::weak_ptr<LoggedState> weak = state;
    state->dispose();
    state->dispose();
    EXPECT_EQ(disposedState, 1);
    EXPECT_EQ(state->hasDisposedState, nullptr);
    // This signal still exists after the disposal, unlike hasDisposedState, but dispatching it
    // reaches nobody.
    state->hasFinished->dispatch("special", "menu");
    EXPECT_EQ(finished, 0) << "the listeners of hasFinished were removed";
    state.reset();
    EXPECT_TRUE(weak.expired()) << "the loop let go";
    log.clear();
    host.tick();
    EXPECT_TRUE(log.empty()) << "nothing of the state is stepped any more";
}

TEST(GameStateTest, AStateNobodyHoldsAnyMoreIsNotSteppedAfterItsEnd) {
    Log log;
    CoreLoop loop(nullptr);
    HeadlessHost host;
    loop.startUpdate(host.stage());
    // Dropped before any frame: the loop's place must not reach the freed state.
    std::make_shared<LoggedState>("gone", log, loop).reset();
    // Removes the construction line, so anything found afterwards could only come from the tick.
    log.clear();
    host.tick();
    EXPECT_TRUE(log.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
