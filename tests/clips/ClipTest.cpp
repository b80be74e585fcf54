#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clips/ClipAudio.h"
#include "clips/flame3.h"
#include "clips/machineIdle.h"
#include "clips/machineIdle2.h"
#include "clips/magic2.h"
#include "clips/mechanicMove18.h"
#include "clips/mechanicTurn.h"
#include "clips/rain2.h"
#include "clips/ticketAlarm.h"
#include "clips/waterFall2.h"
#include "clips/waterFall3.h"
#include "clips/waterFountain.h"
#include "clips/waterMove19.h"
#include "clips/waterSpray.h"
#include "clips/wind3.h"
#include "clips/wind4.h"
#include "platform/core/EventQueue.h"
#include "platform/media/PcmData.h"
#include "platform/media/Sound.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::PcmData;
using platform::media::Sound;

struct Clip {
    std::string name;
    std::function<std::shared_ptr<Sound>()> make;
};

const std::vector<Clip>& everyClip() {
    static const std::vector<Clip> clips = {
        {"machineIdle2", [] { return std::shared_ptr<Sound>(std::make_shared<machineIdle2>()); }},
        {"machineIdle", [] { return std::shared_ptr<Sound>(std::make_shared<machineIdle>()); }},
        {"magic2", [] { return std::shared_ptr<Sound>(std::make_shared<magic2>()); }},
        {"flame3", [] { return std::shared_ptr<Sound>(std::make_shared<flame3>()); }},
        {"mechanicMove18", [] { return std::shared_ptr<Sound>(std::make_shared<mechanicMove18>()); }},
        {"mechanicTurn", [] { return std::shared_ptr<Sound>(std::make_shared<mechanicTurn>()); }},
        {"wind3", [] { return std::shared_ptr<Sound>(std::make_shared<wind3>()); }},
        {"wind4", [] { return std::shared_ptr<Sound>(std::make_shared<wind4>()); }},
        {"waterFountain", [] { return std::shared_ptr<Sound>(std::make_shared<waterFountain>()); }},
        {"waterMove19", [] { return std::shared_ptr<Sound>(std::make_shared<waterMove19>()); }},
        {"waterSpray", [] { return std::shared_ptr<Sound>(std::make_shared<waterSpray>()); }},
        {"rain2", [] { return std::shared_ptr<Sound>(std::make_shared<rain2>()); }},
        {"waterFall3", [] { return std::shared_ptr<Sound>(std::make_shared<waterFall3>()); }},
        {"waterFall2", [] { return std::shared_ptr<Sound>(std::make_shared<waterFall2>()); }},
        {"ticketAlarm", [] { return std::shared_ptr<Sound>(std::make_shared<ticketAlarm>()); }}};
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
    for (const char* name : {"Wind3", "wind", "wind3 ", ""})
        EXPECT_TRUE(clips::ClipAudio::samples(name).empty()) << name;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
