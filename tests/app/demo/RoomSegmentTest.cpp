#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/sound/ISoundEventPlayer.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace {
namespace PELAGRIN_TEST_FILE {

std::filesystem::path segmentFile(const std::string& room) {
    return std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / "levels" / (room + ".touches");
}

// A segment's length, from its first line "# frames N"; 0 when it has none.
int segmentFrames(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string head = "# frames ";
    if (text.compare(0, head.size(), head) != 0) return 0;
    return std::atoi(text.c_str() + head.size());
}

// Notes which sound types the timelines act on, and whether the type was there to play,
// handing every event on to the game's sound types.
class HeardSounds : public orvanta::sound::ISoundEventPlayer {
public:
    std::set<std::string> played;
    void soundEvent(const orvanta::data::sound::SoundEventData& event, int entityId) override {
        const auto types = orvanta::sound::SoundTypesManager::getInstance();
        if (event.action == 0 && types->getSoundById(event.id) != nullptr) played.insert(event.id);
        types->soundEvent(event, entityId);
    }
};

// Each room's level segment of the whole playthrough, played from the frame the room is
// asked for (the popup's Play in the menu), ends with the completion panel up.
class RoomSegmentTest : public test_support::RoomFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // The segments' taps are made on the program's default device, whose model text
    // chooses the zoom.
    RoomSegmentTest() : RoomFixture(GetParam(), &app::shell::DeviceProfile::defaultProfile()) {
        // The sound types register themselves as the player when first made: made first,
        // they are then stood in for.
        orvanta::sound::SoundTypesManager::getInstance();
        orvanta::sound::ISoundEventPlayer::setInstance(heard);
    }
    ~RoomSegmentTest() override {
        orvanta::sound::ISoundEventPlayer::setInstance(orvanta::sound::SoundTypesManager::getInstance());
    }

    // Plays the room's segment to its end; the segment frame at which the completion panel
    // came up, or -1.
    int playSegment(int& frames) {
        const auto file = segmentFile(GetParam());
        frames = segmentFrames(file);
        EXPECT_GT(frames, 0) << file << " starts with \"# frames N\"";
        std::string error;
        auto loaded = platform::host::TouchScript::load(file, error);
        EXPECT_TRUE(loaded.has_value()) << error;
        if (frames <= 0 || !loaded.has_value()) return -1;
        // Frame 0 is the one before the room's state exists: the frame of the popup's Play,
        // after which the shell makes the state.
        EXPECT_TRUE(tickUntil([&] { return scene() != nullptr; }));
        script = std::make_unique<platform::host::TouchScript>(std::move(*loaded));
        scriptStart = frame - 1;
        int completedAt = -1;
        while (frame - scriptStart < frames) {
            tick();
            if (completedAt < 0 && scene() != nullptr && scene()->completeLevelPanel() != nullptr) {
                completedAt = frame - scriptStart;
            }
        }
        return completedAt;
    }

    std::shared_ptr<HeardSounds> heard = std::make_shared<HeardSounds>();
};

TEST_P(RoomSegmentTest, TheSegmentPlaysTheRoomToItsCompletionPanel) {
    int frames = 0;
    const int completedAt = playSegment(frames);
    ASSERT_GE(completedAt, 0) << "the room is not completed in " << frames << " frames";
    EXPECT_LE(frames - completedAt, 30) << "the segment ends a few frames after the panel is up";
    EXPECT_GE(frames - completedAt, 2);
    ASSERT_NE(scene(), nullptr);
    EXPECT_FALSE(scene()->completeLevelPanel()->hasChosen()) << "Continue belongs to the menu's segment";
    EXPECT_TRUE(scene()->isCompleted());
}

// The points the run finds for the script's named targets, and the names it finds nothing
// for.
class LocatedTargets : public platform::host::TouchTargets {
public:
    explicit LocatedTargets(platform::host::TouchTargets& targets) : targets_(targets) {}

    std::optional<platform::display::Point> locate(std::string_view name) override {
        const std::optional<platform::display::Point> point = targets_.locate(name);
        if (point) {
            found.emplace_back(std::string(name), *point);
        } else {
            missing.emplace_back(name);
        }
        return point;
    }

    std::vector<std::pair<std::string, platform::display::Point>> found;
    std::vector<std::string> missing;

private:
    platform::host::TouchTargets& targets_;
};

// A tap outside the window is one no player can make: each lands on the default device's
// screen, a named one where the run shows its target.
TEST_P(RoomSegmentTest, EveryTapOfTheSegmentLiesInsideTheWindow) {
    const auto& device = app::shell::DeviceProfile::defaultProfile();
    const auto inside = [&](double x, double y) { return x >= 0 && x < device.width && y >= 0 && y < device.height; };
    // The room segments' taps name their targets: where one lands is known only once the
    // run has found it.
    LocatedTargets located(*targets);
    touchTargets = &located;
    int frames = 0;
    playSegment(frames);
    touchTargets = targets.get();
    EXPECT_TRUE(located.missing.empty()) << located.missing.front() << " is not on the screen";
    ASSERT_FALSE(located.found.empty()) << "the segment names no target";
    for (const auto& [name, point] : located.found) {
        EXPECT_TRUE(inside(point.x, point.y)) << name << " at " << point.x << "," << point.y << " is off the "
                                              << device.width << "x" << device.height << " window";
    }
}

// The compiled-in clips each room's sound set gives a place to: every one is started by a
// state the segment passes through, from a type the room's set has loaded.
TEST_P(RoomSegmentTest, TheSegmentStartsEveryClipOfTheRoom) {
    static const std::map<std::string, std::vector<std::string>> clips = {
        {"workshop", {}},
        {"giant", {"machineIdle2", "mechanicTurn", "mechanicMove18"}},
        {"lava", {"flame3", "magic2"}},
        {"library", {"wind4", "ticketAlarm"}},
        {"monument", {"waterFountain", "rain2", "waterFall2", "waterFall3", "waterSpray", "waterMove19"}},
    };
    int frames = 0;
    playSegment(frames);
    for (const auto& clip : clips.at(GetParam())) {
        EXPECT_EQ(heard->played.count(clip), 1u) << clip << " is not started in the " << GetParam() << " segment";
        for (const auto& reported : errors.messages()) {
            EXPECT_EQ(reported.find(clip), std::string::npos) << "reported: " << reported;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSegmentTest, ::testing::Values("workshop", "giant", "lava", "library", "monument"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The harbour and its copies under the menu's later entries play the same segment: the
// boat sails to the place's own dock and back, and the place completes under its own id.
using HarbourSegmentTest = RoomSegmentTest;

TEST_P(HarbourSegmentTest, TheSegmentPlaysThePlaceThroughItsOwnDockToItsCompletionPanel) {
    const std::string place = GetParam();
    const auto file = segmentFile(place);
    const int frames = segmentFrames(file);
    ASSERT_GT(frames, 0) << file << " starts with \"# frames N\"";
    std::string error;
    auto loaded = platform::host::TouchScript::load(file, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    ASSERT_TRUE(tickUntil([&] { return scene() != nullptr; }));
    script = std::make_unique<platform::host::TouchScript>(std::move(*loaded));
    scriptStart = frame - 1;
    std::vector<std::string> scenes;
    while (frame - scriptStart < frames) {
        tick();
        if (scene() == nullptr || scene()->isLoading()) continue;
        if (scenes.empty() || scenes.back() != scene()->id()) scenes.push_back(scene()->id());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{place, place + "Dock", place}));
    ASSERT_NE(scene(), nullptr);
    ASSERT_NE(scene()->completeLevelPanel(), nullptr) << "the place is not completed in " << frames << " frames";
    EXPECT_TRUE(scene()->isCompleted());
    EXPECT_FALSE(scene()->completeLevelPanel()->hasChosen()) << "Continue belongs to the menu's segment";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Harbours, HarbourSegmentTest, ::testing::Values("harbour", "harbourBay", "harbourNight"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
