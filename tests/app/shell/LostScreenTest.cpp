#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/enterState/EnterState.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::GameStateTypes;
using app::shell::Pelagrin;

// The game's own screens, each telling `heard` what it dispatches: "<name> lost" and
// "<name>: <kind> <target>".
GameStateTypes heardStates(std::vector<std::string>& heard) {
    GameStateTypes types = Pelagrin::gameStateTypes();
    for (auto* type : {&types.enterState, &types.menuState, &types.robotState, &types.comicState, &types.level}) {
        *type = [build = *type, &heard](const std::string& name) {
            auto state = build(name);
            state->hasLostLibrary->add([&heard, name] { heard.push_back(name + " lost"); });
            state->hasFinished->add([&heard, name](const std::string& kind, const std::string& target) {
                heard.push_back(name + ": " + kind + " " + target);
            });
            return state;
        };
    }
    return types;
}

// A screen of the game whose library is damaged: the first-time mark of the run (none on a
// first run), where the built title leads to reach the screen (nothing for the title), and
// what is heard until the screen has left.
struct LostScreen {
    std::string file;
    std::optional<std::string> marker;
    std::optional<std::pair<std::string, std::string>> from;
    std::vector<std::string> heard;
};

void PrintTo(const LostScreen& lost, std::ostream* out) { *out << lost.file; }

class LostScreenTest : public ::testing::TestWithParam<LostScreen> {
protected:
    ~LostScreenTest() override {
        if (application != nullptr) {
            if (const auto state = application->currentGameState()) state->dispose();
        }
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    platform::core::ErrorCapture errors;
    std::unique_ptr<app::RunningProgram> program;
    std::shared_ptr<Pelagrin> application;
};

// A screen whose library is lost is marked as lost and leaves by its own way out, with the
// kind and target its own button finishes with: the title as its Play (the menu, or on a
// first play the introduction), the menu as its header's Back (the title), the extras
// screen as its Back and a comic as its Play (the menu).
TEST_P(LostScreenTest, LeavesMarkedAsLostAsItsOwnButtonWould) {
    const LostScreen& lost = GetParam();
    const auto scratch = test_support::scratchFolder("LostScreen");
    const auto folder = scratch / "app";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(PELAGRIN_DEMO_APP, folder, std::filesystem::copy_options::recursive);
    std::ofstream(folder / lost.file, std::ios::trunc) << "\x01\x7f garbage";
    const auto storage = scratch / "storage";
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    if (lost.marker) std::ofstream(storage / "firstTime") << *lost.marker;
    std::vector<std::string> heard;
    app::ProgramSetup::StandIns standIns;
    standIns.states = heardStates(heard);
    standIns.drawWhenRead = true;
    app::ProgramStart started = test_support::startProgram(
        {"--headless", "--app", folder.string(), "--storage", storage.string()}, std::move(standIns));
    ASSERT_NE(started.program, nullptr) << started.why;
    program = std::move(started.program);
    application = program->application();
    platform::host::HeadlessHost& host = *program->headless();
    bool led = !lost.from.has_value();
    for (int i = 0; i < 2400 && heard.size() < lost.heard.size(); ++i) {
        // A returning player's taps skip the video and the splash.
        if (lost.marker && application->currentGameState() == nullptr && i % 20 == 0) host.tap(10, 10);
        const auto title = std::dynamic_pointer_cast<orvanta::enterState::EnterState>(application->currentGameState());
        if (!led && title != nullptr && title->isBuilt()) {
            title->hasFinished->dispatch(lost.from->first, lost.from->second);
            led = true;
        }
        host.tick();
    }
    if (heard.size() > lost.heard.size()) heard.resize(lost.heard.size());
    EXPECT_EQ(heard, lost.heard);
}

INSTANTIATE_TEST_SUITE_P(
    EachScreen, LostScreenTest,
    ::testing::Values(LostScreen{"enterState/resources.swf", "1", std::nullopt, {"enter lost", "enter: special menu"}},
                      LostScreen{"enterState/resources.swf",
                                 std::nullopt,
                                 std::nullopt,
                                 {"enter lost", "enter: level introductionFlashback"}},
                      LostScreen{"mainMenu/resources.swf",
                                 "1",
                                 std::pair<std::string, std::string>{"special", "menu"},
                                 {"enter: special menu", "menu lost", "menu: special enter"}},
                      LostScreen{"robotConstruction/resources.swf",
                                 "1",
                                 std::pair<std::string, std::string>{"special", "robot"},
                                 {"enter: special robot", "robot lost", "robot: special menu"}},
                      LostScreen{"comics/intro/resources.swf",
                                 "1",
                                 std::pair<std::string, std::string>{"comic", "intro"},
                                 {"enter: comic intro", "intro lost", "intro: special menu"}}),
    [](const ::testing::TestParamInfo<LostScreen>& info) {
        std::string name = info.param.file.substr(0, info.param.file.find('.'));
        std::replace(name.begin(), name.end(), '/', '_');
        return name + (info.param.marker ? "" : "_onAFirstPlay");
    });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
