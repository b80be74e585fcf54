#include "platform/host/SdlAudioOutput.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/SdlHost.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::host::HostSettings;
using platform::host::SdlAudioOutput;
using platform::host::SdlHost;
using platform::media::AudioEngine;
using platform::media::Mixer;
using platform::media::PcmData;

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) {
                setenv(it->name, it->value.c_str(), 1);
            } else {
                unsetenv(it->name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(SdlAudioOutputTest, TheDummyDriverGivesNoDeviceAndTheWindowHostGoesOnWithTheClock) {
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "dummy");
    environment.set("SDL_VIDEODRIVER", "dummy");
    Mixer mixer;
    std::string error;
    EXPECT_EQ(SdlAudioOutput::open(mixer, error), nullptr);
    EXPECT_NE(error.find("dummy"), std::string::npos);

    SdlHost::WindowOptions window;
    window.width = 64;
    window.height = 96;
    auto host = SdlHost::open(HostSettings{}, error, window);
    if (!host) GTEST_SKIP() << "no window without a display here: " << error;
    EXPECT_FALSE(AudioEngine::main().deviceDriven());
    auto channel = AudioEngine::main().play(PcmData::own(std::vector<std::int16_t>(2 * 441000, 1000), 2), 0, 0, {});
    ASSERT_TRUE(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    host->tick();
    EXPECT_GE(channel->position(), 25.0);
}

// SDL's disk driver stands for a sound card: it pulls buffers from its own thread and
// writes what it got to a file, as fast as it can with no delay.
TEST(SdlAudioOutputTest, ADevicePullsTheMixersOutputFromItsOwnThread) {
    const std::filesystem::path file = test_support::scratchFolder("sdl-audio-output") / "device.raw";
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", file.string());
    environment.set("SDL_DISKAUDIODELAY", "0");
    // The driver announces itself loudly; the test knows.
    SDL_LogOutputFunction previousLog = nullptr;
    void* previousLogData = nullptr;
    SDL_LogGetOutputFunction(&previousLog, &previousLogData);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    Mixer mixer;
    const Mixer::VoiceId voice =
        mixer.start(PcmData::own(std::vector<std::int16_t>(2 * 44100, 16384), 2), 0, 1000, 1, 0);
    std::string error;
    {
        auto output = SdlAudioOutput::open(mixer, error);
        if (!output) {
            SDL_LogSetOutputFunction(previousLog, previousLogData);
            GTEST_SKIP() << "this SDL has no disk audio driver: " << error;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.positionFrames(voice) < 20000 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    SDL_LogSetOutputFunction(previousLog, previousLogData);
    EXPECT_GE(mixer.positionFrames(voice), 20000);

    // All the device wrote: on a busy machine the silence before the first sound can run
    // to several buffers.
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples(2 * 65536);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    ASSERT_GE(in.gcount(), static_cast<std::streamsize>(2 * 4096 * sizeof(float)));
    samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(float));
    // A busy machine may let the device write a buffer of silence before it is unpaused:
    // the voice starts at the first sound.
    std::size_t start = 0;
    while (start < samples.size() && samples[start] == 0.0f) start += 2;
    ASSERT_LE(start + 2 * 4096, samples.size()) << "the voice is heard";
    EXPECT_GT(samples[start], 0.0f);
    EXPECT_LT(samples[start], 0.5f);
    for (std::size_t i = start + 2 * Mixer::RAMP_FRAMES; i < start + 2 * 4096; ++i) ASSERT_EQ(samples[i], 0.5f) << i;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
