#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/DemoTour.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/Level.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/media/AudioEngine.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::Pelagrin;
using orvanta::levels::Level;
using orvanta::sound::SoundTypesManager;

// The loudness of interleaved samples.
double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// What is heard while the demo is played through headless, the way `make run` plays it
// without a display: the music of the start and the title, the harbour's sounds instead
// of it, the hero's steps, the bubble and the completion, then the menu's music again.
TEST(DemoSoundTest, TheTourIsHeardFromTheTitleThroughTheHarbourAndBack) {
    platform::core::ErrorCapture reports;
    app::ProgramSetup::StandIns standIns;
    standIns.drawWhenRead = true;
    const app::ProgramStart run = test_support::startProgram(
        {"--headless", "--app", PELAGRIN_DEMO_APP, "--storage", test_support::scratchFolder("DemoSound").string()},
        std::move(standIns));
    ASSERT_NE(run.program, nullptr) << run.why;
    platform::host::HeadlessHost& host = *run.program->headless();
    const auto& application = run.program->application();
    // Before the first frame, which mixes the first sound.
    std::vector<float> heard;
    platform::media::AudioEngine::main().captureInto(&heard);
    const auto sounds = SoundTypesManager::getInstance();
    const auto started = [&](const std::string& id) {
        const auto type = sounds->getSoundById(id);
        return type != nullptr && type->currentId.has_value();
    };

    // The start: the music sounds until the place is entered, then it is released.
    for (int i = 0; i < 600 && application->currentGameState() == nullptr; ++i) host.tick();
    ASSERT_NE(sounds->getSoundById("music"), nullptr);
    EXPECT_TRUE(sounds->getSoundById("music")->currentId.has_value());

    // The tour: which sounds the harbour starts, and how loud the scene is.
    auto tour = app::demo::DemoTour::harbour();
    std::set<std::string> heardTypes;
    bool musicInTheHarbour = false;
    double loudestHarbourSecond = 0;
    std::size_t secondStart = heard.size();
    int frame = 1;
    for (; frame < 2400 && !tour.finished(); ++frame) {
        host.tick();
        tour.step(*application, host);
        if (std::dynamic_pointer_cast<Level>(application->currentGameState()) == nullptr) continue;
        musicInTheHarbour = musicInTheHarbour || sounds->getSoundById("music") != nullptr;
        for (const char* id : {"waves", "walk", "walkEnd", "bubbleUse", "clank", "hello", "levelCompleted"}) {
            if (started(id)) heardTypes.insert(id);
        }
        if (frame % 60 == 0) {
            loudestHarbourSecond = std::max(loudestHarbourSecond, rms(heard, secondStart, heard.size()));
            secondStart = heard.size();
        }
    }
    ASSERT_TRUE(tour.finished()) << "the tour ended at frame " << frame;
    EXPECT_FALSE(musicInTheHarbour) << "the menu's music ends on the way into a level";
    EXPECT_EQ(heardTypes,
              (std::set<std::string>{"waves", "walk", "walkEnd", "bubbleUse", "clank", "hello", "levelCompleted"}));
    EXPECT_GT(loudestHarbourSecond, 0.01);

    // Completed, the panel's continue leads back to the menu (the tour ends there), where
    // the menu's music sounds again.
    const auto menu = std::dynamic_pointer_cast<orvanta::menu::MenuState>(application->currentGameState());
    EXPECT_TRUE(menu != nullptr && menu->isBuilt()) << "the route leads back to the menu";
    EXPECT_TRUE(started("music"));

    if (const auto state = application->currentGameState()) state->dispose();
    platform::media::AudioEngine::main().captureInto(nullptr);
    EXPECT_TRUE(reports.messages().empty()) << reports.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
