#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/demo/DemoTour.h"
#include "app/demo/HarbourDemoState.h"
#include "app/demo/ShellDemoState.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/media/AudioEngine.h"
#include "support/TestOutput.h"

namespace {

using app::demo::HarbourDemoState;
using app::shell::Pelagrin;
using orvanta::sound::SoundTypesManager;

// The loudness of interleaved samples.
double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// What is heard while the demo is played through headless, the way `make run` plays it
// without a display: the title's music, the harbour's sounds instead of it, the hero's
// steps and the bubble, and the music again back on the title.
TEST(DemoSoundTest, TheTourIsHeardFromTheTitleThroughTheHarbourAndBack) {
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("DemoSound"));
    platform::core::ErrorCapture reports;
    platform::host::HeadlessHost host;
    std::vector<float> heard;
    platform::media::AudioEngine::main().captureInto(&heard);

    auto states = Pelagrin::gameStateTypes();
    states.enterState = com::kovra::core::stateFactory<app::demo::ShellDemoState>();
    states.level = com::kovra::core::stateFactory<HarbourDemoState>();
    const auto application = std::make_shared<Pelagrin>(states);
    host.stage().addChild(application);
    const auto sounds = SoundTypesManager::getInstance();
    const auto started = [&](const std::string& id) {
        const auto type = sounds->getSoundById(id);
        return type != nullptr && type->currentId.has_value();
    };

    // The title: the menu's music sounds from the first frames.
    host.tick(30);
    ASSERT_NE(sounds->getSoundById("music"), nullptr);
    EXPECT_GT(sounds->getSoundById("music")->currentPosition(), 0);
    EXPECT_GT(rms(heard, heard.size() / 2, heard.size()), 0.01);

    // The tour: which sounds the harbour starts, and how loud the scene is.
    auto tour = app::demo::DemoTour::harbour();
    std::set<std::string> heardTypes;
    bool musicInTheHarbour = false;
    double loudestHarbourSecond = 0;
    std::size_t secondStart = heard.size();
    int frame = 30;
    for (; frame < 1800 && !tour.finished(); ++frame) {
        host.tick();
        tour.step(*application, host);
        if (std::dynamic_pointer_cast<HarbourDemoState>(application->currentGameState()) == nullptr) continue;
        musicInTheHarbour = musicInTheHarbour || sounds->getSoundById("music") != nullptr;
        for (const char* id : {"waves", "walk", "walkEnd", "bubbleUse", "clank", "hello"}) {
            if (started(id)) heardTypes.insert(id);
        }
        if (frame % 60 == 0) {
            loudestHarbourSecond = std::max(loudestHarbourSecond, rms(heard, secondStart, heard.size()));
            secondStart = heard.size();
        }
    }
    ASSERT_TRUE(tour.finished()) << "the tour ended at frame " << frame;
    EXPECT_FALSE(musicInTheHarbour) << "the menu's music ends on the way into a level";
    EXPECT_EQ(heardTypes, (std::set<std::string>{"waves", "walk", "walkEnd", "bubbleUse", "clank", "hello"}));
    EXPECT_GT(loudestHarbourSecond, 0.01);

    // Completed, the harbour gives way to the title, whose music comes back.
    for (; frame < 1800 && std::dynamic_pointer_cast<app::demo::ShellDemoState>(application->currentGameState()) == nullptr;
         ++frame) {
        host.tick();
    }
    host.tick(30);
    ASSERT_NE(sounds->getSoundById("music"), nullptr);
    EXPECT_GT(sounds->getSoundById("music")->currentPosition(), 0);

    if (const auto state = application->currentGameState()) state->dispose();
    platform::media::AudioEngine::main().captureInto(nullptr);
    for (const std::string& message : reports.messages()) {
        EXPECT_EQ(message, "library already loaded") << "only the parts of a scene played again";
    }
}

}  // namespace
