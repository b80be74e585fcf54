/*
 * Checks the facade that forwards game service calls to a back end and dispatches the back end's
 * five signals again as its own. The back end comes from a factory kept as static state, which has
 * to be set before a facade is built; with no factory, or one that yields null, the facade falls
 * back to FakeGameCenter. RecordingBackEnd writes down forwarded calls and lets a test fire the
 * signals by hand. The merging of extras strings is tested here as a separate static function.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/gameCenter/FakeGameCenter.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IGameCenter.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::FakeGameCenter;
using com::kovra::gameCenter::GameCenterController;
using com::kovra::gameCenter::IGameCenter;
using platform::core::ErrorCapture;
using platform::core::Signal;

using Calls = std::vector<std::string>;

// A platform back end that writes down every call and answers with set values.
class RecordingBackEnd : public IGameCenter {
public:
    void storeAchievement(const std::string& id) override { calls.push_back("storeAchievement " + id); }
    void openAchievements() override { calls.push_back("openAchievements"); }
    void syncAndSubmitScore(int score) override { calls.push_back("syncAndSubmitScore " + std::to_string(score)); }
    void saveGame() override { calls.push_back("saveGame"); }
    void saveScore() override { calls.push_back("saveScore"); }
    bool isLeadeboardReady() override { return true; }
    // This and the level score differ from the do-nothing back end's "" and 0, so reading them
    // through the facade proves which back end answered.
    std::string storedExtras() const override { return "a,1/b,0"; }
    int levelScore() const override { return 7; }
    void onRetrieveExtras() override { calls.push_back("onRetrieveExtras"); }
    void onRetrieveLevel() override { calls.push_back("onRetrieveLevel"); }
    void saveCurrentExtraStatus() override { calls.push_back("saveCurrentExtraStatus"); }
    Signal<>& hasFailed() override { return failed; }
    Signal<>& hasSaved() override { return saved; }
    Signal<>& hasSyncLevel() override { return syncLevel; }
    Signal<>& hasSyncExtras() override { return syncExtras; }
    Signal<>& hasLoaded() override { return loaded; }

    Calls calls;
    // Public so that a test can dispatch a result itself; the recorded calls above fire none of
    // these signals.
    Signal<> failed, saved, syncLevel, syncExtras, loaded;
};

class GameCenterControllerTest : public ::testing::Test {
protected:
    // The factory is static and would outlast the test. Two tests register a lambda that refers to
    // a local variable, which must not be called once that test has returned.
    ~GameCenterControllerTest() override { GameCenterController::setPlatformBackEnd(nullptr); }

    // A facade of its own: the one of the game keeps the back end it was built with.
    static std::unique_ptr<GameCenterController> ownFacade() {
        // Building a facade without its token reports an error; the capture takes that report
        // while the constructor runs.
        ErrorCapture errors;
        return std::make_unique<GameCenterController>(nullptr);
    }

    // Records, in order, which of the facade's signals were dispatched.
    static void listen(GameCenterController& facade, Calls& heard) {
        // The listeners keep a reference to heard, so the list has to exist whenever the facade
        // dispatches.
        facade.hasLoaded.add([&heard] { heard.push_back("loaded"); });
        facade.hasSyncExtras.add([&heard] { heard.push_back("syncExtras"); });
        facade.hasSyncLevel.add([&heard] { heard.push_back("syncLevel"); });
        facade.hasSaved.add([&heard] { heard.push_back("saved"); });
        facade.hasFailed.add([&heard] { heard.push_back("failed"); });
    }
};

TEST_F(GameCenterControllerTest, MergeKeepsOneRecordPerIdViewedWhenAnyPieceIs) {
    struct Case {
        std::string value;
        std::string merged;
    };
    // Records keep the place where their id first appeared: in "a,0/b,1/a,1" the last piece raises
    // a to 1, which gives "a,1/b,1". Only a flag of exactly "1" counts as viewed, so "a,11/a,"
    // ends as "a,0", and a missing flag counts as 0. Pieces with an empty id or the id "null" are
    // dropped, and a third field is ignored.
    const std::vector<Case> cases{
        {"a,0/b,1/a,1", "a,1/b,1"},
        {"a,1/a,0", "a,1"},
        {"a,0/a,0", "a,0"},
        {"b,0/a,1/b,1/c,0", "b,1/a,1/c,0"},
        {"", ""},
        {"/", ""},
        {"null", ""},
        {"null,1", ""},
        {"a,1/null", "a,1"},
        {"x", "x,0"},
        {",1", ""},
        {"a,1,z", "a,1"},
        {"a,11/a,", "a,0"},
        {"nothing,1", "nothing,1"},
        {"a,1//b,0/", "a,1/b,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameCenterController::mergeStringExtrasData(c.value), c.merged) << c.value;
}

TEST_F(GameCenterControllerTest, WithoutAPlatformBackEndTheFacadeUsesTheDoNothingOne) {
    // Two ways to have no back end: an empty factory, and a factory that runs but returns a null
    // pointer.
    for (const auto& factory :
         std::vector<GameCenterController::BackEndFactory>{nullptr, [] { return std::unique_ptr<IGameCenter>(); }}) {
        GameCenterController::setPlatformBackEnd(factory);
        const auto facade = ownFacade();
        // A cast of a pointer gives null for another type instead of throwing, so a wrong back end
        // shows up as a failed expectation.
        EXPECT_NE(dynamic_cast<FakeGameCenter*>(&facade->backEnd()), nullptr);
    }
}

TEST_F(GameCenterControllerTest, WithoutTheTokenItIsReportedAndStillComplete) {
    ErrorCapture errors;
    GameCenterController facade(nullptr);
    EXPECT_EQ(errors.messages(), Calls{"this is a Singleton"});
    Calls heard;
    listen(facade, heard);
    // The report does not stop construction: the back end is in place and its signals are already
    // relayed.
    facade.onRetrieveExtras();
    EXPECT_EQ(heard, Calls{"syncExtras"});
}

TEST_F(GameCenterControllerTest, TheDoNothingBackEndAnswersItsReadsInsideTheCall) {
    const auto facade = ownFacade();
    Calls heard;
    listen(*facade, heard);
    facade->storeAchievement("medal");
    facade->openAchievements();
    facade->syncAndSubmitScore(4);
    facade->saveGame();
    facade->saveScore();
    facade->saveCurrentExtraStatus();
    // None of the six calls above is answered with a signal. The two reads below are, before they
    // return, so no event queue has to be run.
    EXPECT_TRUE(heard.empty());
    facade->onRetrieveLevel();
    EXPECT_EQ(heard, Calls{"syncLevel"});
    facade->onRetrieveExtras();
    EXPECT_EQ(heard, (Calls{"syncLevel", "syncExtras"}));
    EXPECT_EQ(facade->levelScore(), 0);
    EXPECT_EQ(facade->storedExtras(), "");
    EXPECT_FALSE(facade->isLeadeboardReady());
}

TEST_F(GameCenterControllerTest, EveryOperationGoesToThePlatformBackEndUnchanged) {
    RecordingBackEnd* backEnd = nullptr;
    // The factory is not run here but when the facade is built, so it captures the pointer by
    // reference and fills it in later.
    GameCenterController::setPlatformBackEnd([&backEnd] {
        auto made = std::make_unique<RecordingBackEnd>();
        // Taken before ownership passes to the facade; the pointer is valid only while that facade
        // lives.
        backEnd = made.get();
        return made;
    });
    const auto facade = ownFacade();
    // An assertion rather than an expectation, as the lines below read through this pointer.
    ASSERT_EQ(&facade->backEnd(), backEnd);
    facade->storeAchievement("medal");
    facade->openAchievements();
    facade->syncAndSubmitScore(12);
    facade->saveGame();
    facade->saveScore();
    facade->onRetrieveExtras();
    facade->onRetrieveLevel();
    facade->saveCurrentExtraStatus();
    EXPECT_EQ(backEnd->calls, (Calls{"storeAchievement medal", "openAchievements", "syncAndSubmitScore 12", "saveGame",
                                     "saveScore", "onRetrieveExtras", "onRetrieveLevel", "saveCurrentExtraStatus"}));
    EXPECT_EQ(facade->levelScore(), 7);
    EXPECT_EQ(facade->storedExtras(), "a,1/b,0");
    EXPECT_TRUE(facade->isLeadeboardReady());
}

TEST_F(GameCenterControllerTest, TheBackEndsResultsAreRelayedAtOnce) {
    RecordingBackEnd* backEnd = nullptr;
    GameCenterController::setPlatformBackEnd([&backEnd] {
        auto made = std::make_unique<RecordingBackEnd>();
        backEnd = made.get();
        return made;
    });
    const auto facade = ownFacade();
    Calls heard;
    listen(*facade, heard);
    // A listener of the back end added after the facade's relay hears the result after it.
    backEnd->saved.add([&heard] { heard.push_back("back end saved"); });
    // Results are fired in the back end itself. In the expected list "saved" comes before "back
    // end saved", so the facade's relay runs inside the dispatch and does not wait for a later
    // turn.
    backEnd->syncExtras.dispatch();
    backEnd->syncLevel.dispatch();
    backEnd->saved.dispatch();
    backEnd->failed.dispatch();
    backEnd->loaded.dispatch();
    EXPECT_EQ(heard, (Calls{"syncExtras", "syncLevel", "saved", "back end saved", "failed", "loaded"}));
}

TEST_F(GameCenterControllerTest, TheDoNothingBackEndSignalsNothingElse) {
    FakeGameCenter backEnd;
    int heard = 0;
    // The two sync signals are left out because the reads below do dispatch them. Pointers are
    // used since a list cannot hold references.
    for (Signal<>* signal : {&backEnd.hasFailed(), &backEnd.hasSaved(), &backEnd.hasLoaded()}) {
        signal->add([&heard] { ++heard; });
    }
    backEnd.storeAchievement("medal");
    backEnd.openAchievements();
    backEnd.syncAndSubmitScore(3);
    backEnd.saveGame();
    backEnd.saveScore();
    backEnd.saveCurrentExtraStatus();
    backEnd.onRetrieveExtras();
    backEnd.onRetrieveLevel();
    EXPECT_EQ(heard, 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
