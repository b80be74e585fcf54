// The level menu at the phone-x size (2436x1125) on the headless host, over the demo's
// files: once the menu is built, one finger throws the strip and, while it drags and
// coasts back and forth between its ends, each frame (update and render) is timed against
// the 16.7 ms of a frame. Prints the median frame's share of that budget.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuState.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/GoalVerdict.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr int THROWS = 8;

// In place of the title: the shell's start-up has made the shared assets by then, so the
// menu opens at once.
class StartUp : public com::kovra::core::GameState {
public:
    explicit StartUp(const std::string& name) : GameState(name) {}
    void init() override {
        if (hasFinished) {
            hasFinished->dispatch(orvanta::levels::AppCommunicationHelper::SPECIAL,
                                  orvanta::levels::AppCommunicationHelper::MENU_STATE);
        }
    }
};

}  // namespace

int main() {
    platform::core::ErrorHook::setSink(
        [](const platform::core::ErrorHook::Report& report) { std::fprintf(stderr, "%s\n", report.message.c_str()); });
    const auto storage = std::filesystem::temp_directory_path() / "bench_menu_storage";
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    app::CommandLine program;
    program.headless = true;
    program.applicationFolder = PELAGRIN_DEMO_APP;
    program.storageFolder = storage.string();
    program.device = "phone-x";
    app::ProgramSetup::StandIns standIns;
    standIns.states = app::shell::Pelagrin::gameStateTypes();
    standIns.states->enterState = com::kovra::core::stateFactory<StartUp>();
    const app::ProgramStart started = app::ProgramSetup::start(program, std::move(standIns));
    if (started.program == nullptr) {
        std::fprintf(stderr, "%s\n", started.why.c_str());
        return 1;
    }
    platform::host::HeadlessHost& host = *started.program->headless();
    const platform::host::HostSettings& settings = host.settings();
    const auto& application = started.program->application();
    std::shared_ptr<orvanta::menu::MenuState> menu;
    for (int frame = 0; frame < 1200 && (menu == nullptr || !menu->isBuilt()); ++frame) {
        host.tick();
        menu = std::dynamic_pointer_cast<orvanta::menu::MenuState>(application->currentGameState());
    }
    if (menu == nullptr || !menu->isBuilt()) {
        std::fprintf(stderr, "the menu was not built\n");
        return 1;
    }
    host.tick(60);

    std::vector<double> frames;
    const double y = settings.height * 0.85;
    for (int t = 0; t < THROWS; ++t) {
        // Alternately left and right, hard enough to reach an end.
        const double direction = t % 2 == 0 ? -1 : 1;
        double x = settings.width * 0.5;
        host.touchBegin(0, x, y);
        for (int step = 0; step < 8; ++step) {
            x += direction * settings.width * 0.05;
            host.touchMove(0, x, y);
            const auto begin = Clock::now();
            host.tick();
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
        host.touchEnd(0, x, y);
        for (int step = 0; step < 50; ++step) {
            const auto begin = Clock::now();
            host.tick();
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    std::printf("menu frames measured: %zu, median %.3f ms, slowest %.3f ms\n", frames.size(), median, frames.back());
    std::printf("menu frame budget fraction: %.3f\n", median / FRAME_BUDGET_MS);
    bench_support::printGoal("menu frame budget fraction < 1", median < FRAME_BUDGET_MS);
    menu->dispose();
    return 0;
}
