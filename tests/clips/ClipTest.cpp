#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clips/ClipAudio.h"
#include "clips/ClipClasses.h"
#include "platform/core/EventQueue.h"
#include "platform/media/PcmData.h"
#include "platform/media/Sound.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::PcmData;
using platform::media::Sound;

// Each clip class by its name, made as the program finds it.
struct Clip {
    std::string name;
    std::shared_ptr<Sound> make() const { return clips::ClipClasses::create(name); }
};

const std::vector<Clip>& everyClip() {
    static const std::vector<Clip> clips = {{"machineIdle2"},   {"machineIdle"},  {"magic2"},     {"flame3"},
                                            {"mechanicMove18"}, {"mechanicTurn"}, {"wind3"},      {"wind4"},
                                            {"waterFountain"},  {"waterMove19"},  {"waterSpray"}, {"rain2"},
                                            {"waterFall3"},     {"waterFall2"},   {"ticketAlarm"}};
    return clips;
}

class ClipTest : public ::testing::TestWithParam<Clip> {};

TEST_P(ClipTest, IsAReadyMonoLoopOfOneToThreeSeconds) {
    const auto sound = GetParam().make();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isLoaded());
    EXPECT_GE(sound->length(), 900);
    EXPECT_LE(sound->length(), 3100);
    EXPECT_EQ(platform::core::EventQueue::main().pending(), 0u) << "a ready sound waits for nothing";
    // Its own audio, viewed where the program keeps it rather than copied.
    ASSERT_NE(sound->pcm(), nullptr);
    EXPECT_EQ(sound->pcm()->channels(), 1);
    EXPECT_EQ(sound->pcm()->samples().data(), clips::ClipAudio::samples(GetParam().name).data());
}

// Played in a loop, the last sample runs into the first: that step must be no larger
// than the steps inside the clip, or every repeat clicks.
TEST_P(ClipTest, JoinsItsEndToItsStartWithoutAJump) {
    const auto samples = clips::ClipAudio::samples(GetParam().name);
    ASSERT_GT(samples.size(), 2u);
    int largestInside = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largestInside = std::max(largestInside, std::abs(samples[i] - samples[i - 1]));
    const int seam = std::abs(samples.front() - samples.back());
    EXPECT_LE(seam, largestInside);
    // And no louder than a typical step of the clip either.
    long long sumOfSteps = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) sumOfSteps += std::abs(samples[i] - samples[i - 1]);
    const double meanStep = static_cast<double>(sumOfSteps) / static_cast<double>(samples.size() - 1);
    EXPECT_LE(seam, 6 * meanStep + 2) << "seam " << seam << ", mean step " << meanStep;
}

TEST_P(ClipTest, IsAudibleAndNotClipped) {
    const auto samples = clips::ClipAudio::samples(GetParam().name);
    double energy = 0;
    int peak = 0;
    for (std::int16_t sample : samples) {
        energy += static_cast<double>(sample) * sample;
        peak = std::max(peak, std::abs(int{sample}));
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size())) / 32767;
    EXPECT_GT(rms, 0.03);
    EXPECT_LT(peak, 32767);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(everyClip()),
                         [](const auto& info) { return info.param.name; });

TEST(ClipAudioTest, NamesAreExact) {
    EXPECT_FALSE(clips::ClipAudio::samples("wind3").empty());
    for (const char* name : {"Wind3", "wind", "wind3 ", ""}) {
        EXPECT_TRUE(clips::ClipAudio::samples(name).empty()) << name;
        EXPECT_EQ(clips::ClipClasses::create(name), nullptr) << name;
    }
    // A sound file name that a clip serves is no class of its own.
    EXPECT_EQ(clips::ClipClasses::create("ticketAlarm2"), nullptr);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
