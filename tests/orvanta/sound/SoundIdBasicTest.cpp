/*
 * Plays sound types through the shared manager over the real file registry and checks start
 * position, volume, choice of file, synchronisation and disposal. A test loads a set, sends plays,
 * stops and events through the manager or straight to a type, and steps time with the host, whose
 * frame event runs the manager's update. Results are read on two sides, the type's own volume and
 * position and the channel of the file it started, because the two may differ for a while. Loads
 * complete in a tick, so loadReady ticks once before a test plays.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/sound/SoundTypesFixture.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/SoundChannel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundBasic;
using com::kovra::sound::SoundManager;
using orvanta::data::sound::SoundEventData;
using orvanta::sound::SoundIdBasic;
using orvanta::sound::SoundTypesManager;
using Messages = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Sound types over the real registry, with frames stepped by a headless host whose frame
// loop runs the manager's update, as the game's does.
class SoundIdBasicTest : public test_support::SoundTypesFixture {
protected:
    SoundIdBasicTest() {
        // The host sets the shared clock only when it moves it: back to this host's 0 ms,
        // or loads posted now would wait for an earlier test's time.
        host.advanceTime(0);
        // The listener holds this test object. The host is its member and goes with it, so no
        // frame can reach a manager pointer that is no longer there.
        host.stage().addEventListener(platform::core::Event::ENTER_FRAME,
                                      [this](platform::core::Event&) { manager->coreUpdate(); });
    }

    static std::shared_ptr<SoundBasic> file(const std::string& name) {
        return SoundManager::getInstance().getSoundById(name);
    }
    // A one-shot that has played to its end still counts as playing in the registry; its
    // channel is gone.
    static bool sounding(const std::string& name) {
        // Three conditions, because a disposed file is gone from the registry and a finished one
        // has lost its channel while isPlaying still holds.
        const auto sound = file(name);
        return sound != nullptr && sound->isPlaying() && sound->mainChannel() != nullptr;
    }
    // The volume the file's channel plays at now; -1 without a channel.
    static double heard(const std::string& name) {
        const auto sound = file(name);
        return sound && sound->mainChannel() ? sound->mainChannel()->soundTransform().volume : -1;
    }
    // Loads the set and lets the files' loads complete.
    void loadReady(const std::string& soundElements) {
        load(soundElements);
        host.tick();
    }

    platform::host::HeadlessHost host{{.width = 32, .height = 18}};
};

// The play event on a sounding loop changes the type's volume but neither its position nor its
// channel, so type and channel are checked separately.
TEST_F(SoundIdBasicTest, ALoopStartsEveryPlayAndRepeatAtItsOffsetAndIsNeverRestartedWhileItSounds) {
    loadReady(sound("engine", "loop", "0.6", {"t_engine"}, "loop=\"1500\""));
    manager->playSound("engine");
    host.tick();
    EXPECT_GE(type("engine")->currentPosition(), 1500);
    EXPECT_LT(type("engine")->currentPosition(), 1600);

    host.tick(60);
    // Taken before the second play: a restart would put the loop back near 1500, below this value,
    // which 60 ticks have carried further on.
    const int position = type("engine")->currentPosition();
    SoundEventData louder = event("engine", SoundTypesManager::PLAY_ACTION);
    louder.volumeModifier = 0.9;
    manager->soundEvent(louder, 0);
    host.tick();
    EXPECT_GT(type("engine")->currentPosition(), position) << "not restarted";
    EXPECT_EQ(type("engine")->volume(), 0.9) << "the event's volume is kept";
    EXPECT_DOUBLE_EQ(heard("t_engine"), 0.6) << "and waits for the loop's next start";

    // One pass lasts 3000 - 1500 = 1500 ms. A position below 2200 is therefore in a new pass, and
    // one of at least 1500 shows that the pass did not begin at 0.
    host.tick(40);  // past the end of the 3000 ms file: the repeat starts at the offset again
    EXPECT_TRUE(sounding("t_engine"));
    EXPECT_GE(type("engine")->currentPosition(), 1500);
    EXPECT_LT(type("engine")->currentPosition(), 2200);

    manager->stopSound("engine");
    // The stop has dropped the 0.9 of the event, so this new start plays at the defined 0.6 again.
    manager->playSound("engine");
    EXPECT_DOUBLE_EQ(heard("t_engine"), 0.6) << "a stop takes the type back to its definition's volume";
}

TEST_F(SoundIdBasicTest, ASingleTypeRestartsItsFileOrAddsAChannelWhenItsPlaysMayOverlap) {
    // The two definitions differ only in their names and in the multi attribute, which lets plays
    // of rain overlap.
    loadReady(sound("knock", "single", "1", {"t_knock"}) + sound("rain", "single", "1", {"t_rain"}, "multi=\"\""));
    manager->playSound("knock");
    manager->playSound("rain");
    host.tick(30);
    // The first play has to be well past 100 ms, or the check below could not tell a restart from
    // a sound that simply went on.
    ASSERT_GT(type("knock")->currentPosition(), 400);

    manager->playSound("knock");
    manager->playSound("rain");
    host.tick();
    EXPECT_LT(type("knock")->currentPosition(), 100) << "restarted from its start";
    EXPECT_EQ(file("t_knock")->extraChannels(), 0u);
    EXPECT_EQ(file("t_rain")->extraChannels(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundIdBasicTest, ARandomTypePlaysOneOfItsFilesAndStopsTheOneItChose) {
    loadReady(sound("alone", "random", "1", {"t_alone"}) +
              sound("steps", "random", "1", {"t_step1", "t_step2", "t_step3"}));
    // A fixed seed makes the draws the same in each run, so the 20 plays below either reach all
    // three files every time or never do.
    platform::core::Random::seed(7);
    for (int play = 0; play < 5; ++play) {
        manager->playSound("alone");
        EXPECT_EQ(type("alone")->currentId, "t_alone");
    }

    std::set<std::string> chosen;
    for (int play = 0; play < 20; ++play) {
        manager->playSound("steps");
        // A play that chose nothing would put an empty name into the set and fail the comparison
        // below.
        chosen.insert(type("steps")->currentId.value_or(""));
        host.tick();
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"t_step1", "t_step2", "t_step3"}));

    // Copied out, since the stop clears currentId and the test still has to ask about that file
    // afterwards.
    const std::string last = *type("steps")->currentId;
    host.tick();
    ASSERT_TRUE(sounding(last));
    manager->stopSound("steps");
    EXPECT_FALSE(sounding(last));
    EXPECT_EQ(type("steps")->currentId, std::nullopt);
}

TEST_F(SoundIdBasicTest, ATypeThatNeverPlayedHasNoPositionAndItsStopDoesNothing) {
    loadReady(sound("idle", "single", "0.5", {"t_idle"}));
    const auto idle = type("idle");
    EXPECT_EQ(idle->currentPosition(), -1);
    EXPECT_EQ(idle->length(), -1);
    // The stop after this leaves 0.2 in place. A stop after a play would have gone back to the
    // defined 0.5.
    idle->volume(0.2);
    idle->stop();
    EXPECT_EQ(idle->volume(), 0.2) << "nothing was started, nothing is reset";
    EXPECT_TRUE(errors.empty());

    idle->play();
    EXPECT_EQ(idle->length(), TONE_MS);
}

TEST_F(SoundIdBasicTest, AVolumeEventReachesTheSoundingFileAtOnceTimesTheMasterVolume) {
    loadReady(sound("fan", "single", "1", {"t_fan"}));
    manager->playSound("fan");
    SoundManager::getInstance().generalVolume(0.5);
    SoundEventData quieter = event("fan", SoundTypesManager::VOLUME);
    quieter.volumeModifier = 0.3;
    manager->soundEvent(quieter, 0);
    // The event's 0.3 times the general volume of 0.5. The channel changes without a new play or a
    // tick.
    EXPECT_DOUBLE_EQ(heard("t_fan"), 0.15);
    // The sound manager is one instance for the process, so a general volume left at 0.5 would
    // halve what later tests hear.
    SoundManager::getInstance().generalVolume(1);
}

// Every way a volume comes in passes one check: -1 is "no volume given" where an entry
// may leave it out; anything not finite is reported and changes nothing; anything else
// outside 0..1 is reported and clamped.
TEST_F(SoundIdBasicTest, VolumesOutside0To1NeverReachAFile) {
    struct Case {
        double given;
        double expected;
        bool reported;
    };
    // Each row gives the volume sent, the volume then expected and whether it is reported. A
    // rejected or absent volume leaves the 0.7 set before each case; -1 does so silently, while
    // -0.5 and -5 are clamped to 0 with a report.
    const std::vector<Case> cases{
        {0.3, 0.3, false},      {0, 0, false},           {1, 1, false},  {-1, 0.7, false}, {kNaN, 0.7, true},
        {kInfinity, 0.7, true}, {-kInfinity, 0.7, true}, {1.5, 1, true}, {-0.5, 0, true},  {-5, 0, true},
    };
    loadReady(sound("tap", "single", "0.7", {"t_tap"}));
    manager->playSound("tap");
    for (const int action : {SoundTypesManager::VOLUME, SoundTypesManager::PLAY_ACTION, SoundTypesManager::PLAY_SYNC}) {
        for (const auto& c : cases) {
            // Puts back the known start value, so that "changed nothing" reads as 0.7 and not as
            // the result of the case before. The errors are cleared after it, so that they hold
            // the event's reports alone.
            type("tap")->volume(0.7);
            errors.clear();
            SoundEventData data = event("tap", action);
            data.volumeModifier = c.given;
            // Matters to PLAY_SYNC, which reports a target that is not loaded; such a report would
            // be mistaken for one about the volume.
            data.syncTo = "tap";
            manager->soundEvent(data, 0);
            const std::string what = "action " + std::to_string(action) + " volume " + std::to_string(c.given);
            EXPECT_EQ(type("tap")->volume(), c.expected) << what;
            EXPECT_EQ(errors.empty(), !c.reported) << what;
            EXPECT_DOUBLE_EQ(heard("t_tap"), c.expected) << what;
        }
    }

    type("tap")->volume(0.7);
    errors.clear();
    // The property is recognised, hence true, although its value is refused: the answer tells
    // whether the name is known, not whether the volume was taken.
    EXPECT_TRUE(type("tap")->setNumericProperty("volume", kNaN));
    EXPECT_EQ(type("tap")->volume(), 0.7);
    EXPECT_EQ(errors.messages(), Messages{"sound volume not a finite number for tap: NaN"});
}

TEST_F(SoundIdBasicTest, ADefinitionsVolumeOutside0To1IsReportedWhenItsTypeIsMade) {
    struct Case {
        std::string volume;
        double base;
        std::string report;
        // What the list's reader says of it first.
        std::string read = "";
    };
    // Each row holds the text in the definition, the volume the type ends up with, the type's own
    // report and the reader's. Text that gives no finite number falls back to 1: "loud" reads as
    // NaN and "1e400" is too large for a double. Finite values go to the nearer bound, 3 to 1 and
    // -0.2 to 0.
    const std::vector<Case> cases{
        {"0.4", 0.4, ""},
        {"", 0, "", "the sound d: \"\" is not a volume (0 to 1)"},
        {"loud", 1, "sound volume not a finite number for d: NaN", "the sound d: \"loud\" is not a volume (0 to 1)"},
        {"1e400", 1, "sound volume not a finite number for d: Infinity",
         "the sound d: \"1e400\" is not a volume (0 to 1)"},
        {"3", 1, "sound volume out of range for d: 3", "the sound d: \"3\" is not a volume (0 to 1)"},
        {"-0.2", 0, "sound volume out of range for d: -0.2", "the sound d: \"-0.2\" is not a volume (0 to 1)"},
    };
    for (const auto& c : cases) {
        errors.clear();
        // Parsed after the errors are cleared, so the reader's report is caught too. The
        // definition names no files, which adds the same last report to every row and keeps the
        // registry out of it.
        const auto data = parse(sound("d", "single", c.volume, {})).getSoundDataById("d");
        const auto made = SoundIdBasic::create(data);
        EXPECT_EQ(made->baseVolume(), c.base) << c.volume;
        EXPECT_EQ(made->volume(), c.base) << c.volume;
        Messages expected;
        // The order is that of the events: the reader speaks while parsing, the type when it is
        // created. An empty entry stands for no report.
        for (const std::string& report : {c.read, c.report}) {
            if (!report.empty()) expected.push_back(report);
        }
        expected.push_back("sound type without files d");
        EXPECT_EQ(errors.messages(), expected) << c.volume;
        // A type without files must get through a play and a disposal as well; what they report is
        // not compared.
        made->play();
        made->dispose();
    }
}

TEST_F(SoundIdBasicTest, ALoopSynchronisedToAnotherTypeSoundsFromItsPositionAndThenLoopsFromItsOffset) {
    loadReady(sound("music", "single", "1", {"t_music"}) + sound("drums", "loop", "1", {"t_drums"}, "loop=\"500\""));
    manager->playSound("music");
    host.tick(72);
    const int position = type("music")->currentPosition();
    // Music must be well past the 500 ms offset of drums, so that a start at the copied position
    // cannot be taken for a start at the offset.
    ASSERT_GT(position, 1150);

    SoundEventData sync = event("drums", SoundTypesManager::PLAY_SYNC);
    sync.syncTo = "music";
    sync.volumeModifier = 0.4;
    manager->soundEvent(sync, 0);
    host.tick();
    EXPECT_NEAR(type("drums")->currentPosition(), type("music")->currentPosition(), 20);
    EXPECT_DOUBLE_EQ(heard("t_drums"), 0.4);

    // Both files last 3000 ms and run side by side, so both reach their end in these ticks. Music
    // stays silent, while drums begins again at 500.
    host.tick(120);  // the music file ends; the loop goes on from its offset
    EXPECT_FALSE(sounding("t_music"));
    EXPECT_TRUE(sounding("t_drums"));
    EXPECT_GE(type("drums")->currentPosition(), 500);
    EXPECT_LT(type("drums")->currentPosition(), 1500);

    // The same event is sent a second time with music ended. A new start would fall back to the
    // 500 ms offset, below this position.
    const int drums = type("drums")->currentPosition();
    manager->soundEvent(sync, 0);
    host.tick();
    EXPECT_GT(type("drums")->currentPosition(), drums) << "a sounding loop is not synchronised again";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundIdBasicTest, ASynchronisedStartWithoutAPositionToCopyStartsAtTheFilesOffset) {
    loadReady(sound("silent", "single", "1", {"t_silent"}) + sound("hum", "loop", "1", {"t_hum"}, "loop=\"800\"") +
              sound("beep", "single", "1", {"t_beep"}));
    struct Case {
        std::string id;
        std::optional<std::string> syncTo;
        Messages reports;
    };
    // The type silent is loaded but never played, so it has no position to give and that is no
    // error. A target that is unknown or not given is reported, the latter as "null". In each case
    // the sound still starts, hum at its 800 ms and beep at 0.
    const std::vector<Case> cases{
        {"hum", "silent", {}},
        {"hum", "nobody", {"sync to missing sound type nobody for hum"}},
        {"hum", std::nullopt, {"sync to missing sound type null for hum"}},
        {"beep", "nobody", {"sync to missing sound type nobody for beep"}},
    };
    for (const auto& c : cases) {
        errors.clear();
        SoundEventData sync = event(c.id, SoundTypesManager::PLAY_SYNC);
        sync.syncTo = c.syncTo;
        manager->soundEvent(sync, 0);
        host.tick();
        EXPECT_EQ(errors.messages(), c.reports) << c.id << " " << c.syncTo.value_or("null");
        EXPECT_TRUE(sounding(c.id == "hum" ? "t_hum" : "t_beep"));
        const int offset = c.id == "hum" ? 800 : 0;
        EXPECT_GE(type(c.id)->currentPosition(), offset);
        EXPECT_LT(type(c.id)->currentPosition(), offset + 100);
        // A sounding loop ignores a further synchronised start, so hum has to be silent before the
        // next case.
        manager->stopSound(c.id);
    }
}

TEST_F(SoundIdBasicTest, APlayFromAPositionUsesTheTypesVolumeAfterAFadeThatStopped) {
    loadReady(sound("music", "loop", "0.8", {"t_music2"}));
    manager->playSound("music");
    manager->soundEvent(fade("music", SoundTypesManager::FADE_STOP, 5, 0), 0);
    // A fade of 5 frames completes on the sixth update, and its stop follows in the same one.
    host.tick(6);
    ASSERT_FALSE(sounding("t_music2"));

    type("music")->playOnMillisecond(1000);
    host.tick();
    EXPECT_TRUE(sounding("t_music2"));
    EXPECT_GE(type("music")->currentPosition(), 1000);
    // The fade had brought the volume down to 0. The stop at its end restores the defined 0.8,
    // which a start from a position must use like any other.
    EXPECT_DOUBLE_EQ(heard("t_music2"), 0.8);
}

TEST_F(SoundIdBasicTest, DisposingATypeStopsItAndReleasesItsFiles) {
    const auto& set = load(sound("crowd", "random", "1", {"t_crowd1", "t_crowd2"}));
    manager->playSound("crowd");
    host.tick();
    // This pointer keeps the type alive past its disposal, so that the calls further down reach a
    // disposed type.
    const auto crowd = type("crowd");
    const std::string chosen = *crowd->currentId;
    // A running effect makes the disposal interrupt something: 20 frames are asked for and 3 have
    // passed.
    manager->soundEvent(fade("crowd", SoundTypesManager::FADE, 20, 0), 0);
    host.tick(3);

    manager->disposeSounds(set);
    EXPECT_EQ(file("t_crowd1"), nullptr);
    EXPECT_EQ(file("t_crowd2"), nullptr);
    EXPECT_EQ(crowd->currentId, std::nullopt);
    // False means there is no effect left to run. The play, the event and the second dispose that
    // follow must likewise do nothing and report nothing.
    EXPECT_FALSE(crowd->update());
    crowd->play();
    crowd->soundEvent(fade("crowd", SoundTypesManager::FADE, 20, 0), 0);
    crowd->dispose();
    host.tick(3);
    EXPECT_TRUE(errors.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
