#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/Pelagrin.h"
#include "app/shell/StateRoutes.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

using app::shell::Pelagrin;
using app::shell::StateRoutes;
using com::kovra::core::CoreLoop;
using com::kovra::core::GameState;
using com::kovra::core::GameStateFactory;
using orvanta::levels::AppCommunicationHelper;
using platform::core::DeviceInfo;
using platform::core::ErrorCapture;
using platform::host::HeadlessHost;

namespace {

// Stands in for a screen of the game: remembers which row built it.
class TaggedState : public GameState {
public:
    TaggedState(std::string tag, const std::string& name) : GameState(name), tag(std::move(tag)) {}
    std::string tag;
};

GameStateFactory tagged(const std::string& tag) {
    return [tag](const std::string& name) { return std::make_shared<TaggedState>(tag, name); };
}

// The game's table, with small states in place of the screens.
StateRoutes routes() {
    StateRoutes table = Pelagrin::gameRoutes();
    table.add("special", "menu", tagged("Menu"));
    table.add("special", "enter", tagged("Enter"));
    table.add("special", "robot", tagged("Robot"));
    table.addAnyTarget("level", tagged("Level"));
    table.add("level", "ending", tagged("FinalLevel"));
    table.addAnyTarget("comic", tagged("Comic"));
    return table;
}

class PelagrinTest : public ::testing::Test {
protected:
    PelagrinTest() {
        AppCommunicationHelper::reset();
        DeviceInfo::Facts facts;
        facts.osDescription = "iPhone OS 14.4 iPhone10,3";
        facts.preferredLanguages = {"ZH-HK", "en"};
        facts.defaultLocale = "zh-HK";
        facts.versionNumber = "1.2.3";
        DeviceInfo::set(facts);
        app = std::make_shared<Pelagrin>(routes(), loop);
        host.stage().addChild(app);
        errors.clear();
    }
    ~PelagrinTest() override {
        DeviceInfo::reset();
        AppCommunicationHelper::reset();
    }
    const TaggedState& current() const { return static_cast<const TaggedState&>(*app->currentGameState()); }
    // The running state ends itself; answers what runs after the next frame.
    std::string finish(const std::string& kind, const std::string& target) {
        app->currentGameState()->hasFinished->dispatch(kind, target);
        host.tick();
        return current().tag + " " + current().id();
    }

    ErrorCapture errors;
    CoreLoop loop{nullptr};
    HeadlessHost host;
    std::shared_ptr<Pelagrin> app;
};

TEST_F(PelagrinTest, TheStartTakesTheDeviceFactsAndEntersTheTitle) {
    EXPECT_EQ(current().tag + " " + current().id(), "Enter enter");
    EXPECT_EQ(AppCommunicationHelper::currentState, "enter");
    EXPECT_EQ(AppCommunicationHelper::language, "zhhk");
    EXPECT_DOUBLE_EQ(AppCommunicationHelper::zoom, 1.12);
    EXPECT_TRUE(AppCommunicationHelper::hasCamera);
    EXPECT_EQ(AppCommunicationHelper::version, "1.2.3");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PelagrinTest, EachKindAndTargetLeadToTheirState) {
    struct Case {
        std::string kind;
        std::string target;
        std::string next;
    };
    const std::vector<Case> cases{
        {"special", "menu", "Menu menu"},     {"special", "robot", "Robot robot"},
        {"special", "enter", "Enter enter"},  {"level", "ending", "FinalLevel ending"},
        {"level", "abc", "Level abc"},        {"level", "introductionFlashback", "Level introductionFlashback"},
        {"comic", "c1", "Comic c1"},          {"comic", "ending", "Comic ending"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finish(c.kind, c.target), c.next) << c.kind << "/" << c.target;
        EXPECT_EQ(AppCommunicationHelper::currentState, c.target);
    }
}

TEST_F(PelagrinTest, AnUnknownPairChangesNothingAndSpendsTheShellsListener) {
    for (const auto& [kind, target] : std::vector<std::pair<std::string, std::string>>{
             {"special", "credits"}, {"other", "menu"}, {"Special", "menu"}}) {
        CoreLoop fresh(nullptr);
        HeadlessHost otherHost;
        auto other = std::make_shared<Pelagrin>(routes(), fresh);
        otherHost.stage().addChild(other);
        auto title = other->currentGameState();
        title->hasFinished->dispatch(kind, target);
        otherHost.tick();
        EXPECT_EQ(other->currentGameState(), title) << kind << "/" << target;
        title->hasFinished->dispatch("special", "menu");
        otherHost.tick();
        EXPECT_EQ(other->currentGameState(), title) << "the shell no longer listens after " << kind << "/" << target;
    }
}

TEST(StateRoutesTest, AnExactRowWinsAndALaterRowReplaces) {
    StateRoutes table;
    EXPECT_FALSE(table.find("level", "abc"));
    table.addAnyTarget("level", tagged("Level"));
    table.add("level", "ending", tagged("Old"));
    table.add("level", "ending", tagged("FinalLevel"));
    const auto built = [&](const std::string& kind, const std::string& target) {
        auto state = table.find(kind, target)(target);
        return static_cast<TaggedState&>(*state).tag;
    };
    EXPECT_EQ(built("level", "ending"), "FinalLevel");
    EXPECT_EQ(built("level", "x"), "Level");
    EXPECT_FALSE(table.find("comic", "x"));
}

}  // namespace
