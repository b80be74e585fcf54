/*
 * Checks how a sound loads, starts, overlaps, pauses, repeats and is released by driving a
 * headless host tick by tick and reading back the sound, its channels and the mixer's count of
 * busy voices. The usual path is to build a sound over a file in a temporary application folder,
 * call init, tick so that the load completes, play, tick on and compare positions. The position
 * bounds rest on about 60 ticks a second, so 30 ticks come to roughly 500 ms. Reports go into an
 * ErrorCapture, which many tests require to be empty at the end. One audio engine serves the
 * tests, so voices left over from one sound would spoil the counts of the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundFolder.h"
#include "orvanta/sound/NamesOnLoopSounds.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/Singletons.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/SoundChannel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundBasic;
using platform::core::ErrorCapture;
using platform::media::AudioEngine;
using platform::media::SoundChannel;
using sound_test::SoundFolder;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A sound loads through its SoundLoader part: from the file, completing at the next tick.
class SoundBasicTest : public ::testing::Test {
protected:
    // Builds the sound without loading it, so a test can act before init or between init and the
    // tick that completes the load. The name need not have a file behind it, as the URL is only
    // put together from it.
    std::shared_ptr<SoundBasic> make(const std::string& name, bool overlap = false, double volume = 1,
                                     double generalVolume = 1) {
        return std::make_shared<SoundBasic>(name, folder_.url(name), volume, overlap, generalVolume);
    }
    // Built and loaded (a load completes at the next tick).
    std::shared_ptr<SoundBasic> loaded(const std::string& name, bool overlap = false, double volume = 1,
                                       double generalVolume = 1) {
        auto sound = make(name, overlap, volume, generalVolume);
        sound->init();
        host_.tick();
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(sound->isLoaded());
        return sound;
    }
    // Voices that still sound once stops have faded out.
    int voicesAfterFade() {
        // Two ticks give a stopped channel time to fade out of the count. They also move whatever
        // still plays on by about 33 ms, so positions to be compared exactly are read before this
        // call.
        host_.tick(2);
        return AudioEngine::main().mixer().busyVoices();
    }

    // Members are built in this order and destroyed in reverse, so the application folder is in
    // place before the host is made and is put back only after the host has gone.
    SoundFolder folder_;
    platform::host::HeadlessHost host_{{.width = 32, .height = 18}};
    ErrorCapture errors_;
};

// While a load runs, play requests merge into one held start, which the end of the load carries
// out from initialTime. Overlap is on, so three separate starts would show up as extra channels.
// In the last case 3000 is asked for, yet the position after the tick lies from 2000 up to 2100.
TEST_F(SoundBasicTest, PlaysAskedForBeforeTheLoadCompletesStartOnePassFromTheStartOffset) {
    const std::vector<std::pair<std::string, std::function<void(SoundBasic&)>>> cases = {
        {"three plays",
         [](SoundBasic& sound) {
             sound.play();
             sound.play();
             sound.play(true);
         }},
        {"a stop does not cancel the held play",
         [](SoundBasic& sound) {
             sound.play();
             sound.stop();
         }},
        {"a held play from a position starts from the offset", [](SoundBasic& sound) { sound.playOnPosition(3000); }},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        auto sound = make("long", true);
        sound->initialTime = 2000;
        sound->init();
        before(*sound);
        EXPECT_EQ(sound->mainChannel(), nullptr);
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_EQ(sound->initialTime, 2000);

        host_.tick();
        ASSERT_NE(sound->mainChannel(), nullptr);
        EXPECT_TRUE(sound->isPlaying());
        EXPECT_EQ(sound->extraChannels(), 0u);
        EXPECT_GE(sound->currentPosition(), 2000);
        EXPECT_LT(sound->currentPosition(), 2100);
        EXPECT_EQ(voicesAfterFade(), 1);
        // Silences this case's channel before the next case counts voices, as the mixer is shared
        // between them.
        sound->dispose();
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SoundBasicTest, ACompiledInClipIsReadyAtInitWithoutAFile) {
    // The object is dropped at once, so what matters is what its constructor leaves behind in the
    // shared table. It is built only when the table does not know "wind3" yet.
    if (!orvanta::sound::NamesOnLoopSounds::isLoop("wind3")) orvanta::sound::NamesOnLoopSounds fillTable;
    auto sound = make("wind3");
    sound->init();
    // No tick comes between init and this check, unlike a load from a file. The test folder has no
    // "wind3" file, so the clip cannot have come from there.
    EXPECT_TRUE(sound->isLoaded());
    EXPECT_GT(sound->lengthMilliseconds(), 0);
    sound->play();
    EXPECT_NE(sound->mainChannel(), nullptr);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(errors_.empty());
}

// One play is asked for during the load and another after it has failed, and neither may leave a
// channel or a playing state behind. The length stays 0 for both kinds of failure.
TEST_F(SoundBasicTest, AFileThatIsMissingOrNoSoundIsReportedAndItsPlaysNeverSound) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"absent", "error sound path " + folder_.url("absent")},
        {"broken", "onIOErrorHandler Sound error: "},
    };
    for (const auto& [name, report] : cases) {
        SCOPED_TRACE(name);
        errors_.clear();
        auto sound = make(name);
        sound->init();
        sound->play();
        host_.tick(3);
        sound->play();
        host_.tick(3);
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_EQ(sound->mainChannel(), nullptr);
        EXPECT_EQ(sound->lengthMilliseconds(), 0);
        // Notices to the player are counted among the messages too, and they come once a run, so
        // the first case may hold one where the second does not. Taking them off leaves the one
        // report that each failure makes.
        ASSERT_EQ(errors_.messages().size() - errors_.notices().size(), 1u);
        EXPECT_TRUE(errors_.messages()[0].starts_with(report)) << errors_.messages()[0];
    }
}

// A damaged folder fails every sound alike: the player is told once a run, of the first
// sound with its cause; a verbose run names every one.
TEST(SoundBasicTellTest, ThePlayerIsToldOnceARunThatSoundsCannotBePlayed) {
    // The expected notice is this text, the file's path, ".mp3" and the cause. The cause of
    // "broken" leaves its bracket open because only the beginning of the notice is compared.
    const std::string told = "the game plays without some of its sounds: the sound file ";
    const struct {
        std::string name;
        std::string cause;
    } cases[] = {
        {"broken", " cannot be played (not an MP3 stream"},
        {"absent", " cannot be played (no such file in the application folder)"},
        {"loop", " cannot be played (Too many levels of symbolic links)"},
    };
    for (const auto& [name, cause] : cases) {
        SCOPED_TRACE(name);
        // Each case a run of its own.
        platform::core::Singletons::resetAll();
        const SoundFolder folder;
        // The link points at itself, so opening it fails with the system's own error text, a
        // different cause from a missing file or a file with the wrong contents.
        std::filesystem::create_symlink("loop.mp3", folder.path() / "sounds/fx2/loop.mp3");
        ErrorCapture errors;
        platform::host::HeadlessHost host{{.width = 32, .height = 18}};
        std::vector<std::shared_ptr<SoundBasic>> sounds;
        // The case's own sound comes first, since the notice must name the first failure. Two more
        // failures follow to show that they add no second notice.
        for (const std::string& failing : {name, std::string("broken"), std::string("absent")}) {
            sounds.push_back(std::make_shared<SoundBasic>(failing, folder.url(failing), 1));
            sounds.back()->init();
            host.tick(3);
        }
        ASSERT_EQ(errors.notices().size(), 1u) << testing::PrintToString(errors.messages());
        EXPECT_EQ(errors.notices()[0].rfind(told + (folder.path() / "sounds/fx2" / name).string() + ".mp3" + cause, 0),
                  0u)
            << errors.notices()[0];
        // Three failing sounds make three reports, and the single notice brings the count to four.
        EXPECT_EQ(errors.messages().size(), 4u) << "one report for each sound";
    }
}

// The ".." step leads out of the application folder, and the sound then fails with the same report
// as an absent file, with the URL repeated as it was given.
TEST_F(SoundBasicTest, APathOutsideTheApplicationFolderCountsAsMissing) {
    const std::string outside = "file://" + folder_.path().generic_string() + "/../sound-files/tone.mp3";
    SoundBasic sound("tone", outside, 1);
    sound.init();
    host_.tick();
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_TRUE(errors_.contains("error sound path " + outside));
}

// A pending load must not reach a sound that was disposed or released, and a second init must not
// make the load complete twice. Three ticks are allowed, more than the one a load needs, so a late
// completion would be noticed.
TEST_F(SoundBasicTest, ALoadEndedEarlyNeverCompletesIntoTheSound) {
    {
        SCOPED_TRACE("disposed while loading: no held play starts later");
        auto sound = make("tone", true);
        sound->init();
        sound->play();
        sound->dispose();
        host_.tick(3);
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_EQ(sound->mainChannel(), nullptr);
        EXPECT_EQ(voicesAfterFade(), 0);
    }
    {
        SCOPED_TRACE("released while loading");
        auto sound = make("tone", true);
        sound->init();
        sound->play();
        // This drops the last reference while a play is held, so afterwards only the mixer can
        // tell whether something started.
        sound.reset();
        host_.tick(3);
        EXPECT_EQ(voicesAfterFade(), 0);
    }
    {
        SCOPED_TRACE("loaded a second time while loading: one completion");
        auto sound = make("tone", true);
        sound->init();
        sound->play();
        sound->init();
        host_.tick(3);
        EXPECT_TRUE(sound->isLoaded());
        EXPECT_NE(sound->mainChannel(), nullptr);
        // Overlap is on here, so a second completion that started the held play again would be
        // seen as an extra channel.
        EXPECT_EQ(sound->extraChannels(), 0u);
        EXPECT_EQ(voicesAfterFade(), 1);
    }
    EXPECT_TRUE(errors_.empty());
}

// The newest play is the main channel and earlier ones move to the extras. Seven plays with room
// for six voices push out one, the first. Its position is read once it has faded and must not move
// in the next five ticks.
TEST_F(SoundBasicTest, OverlappingPlaysKeepSixChannelsAndStopTheOldest) {
    auto sound = loaded("long", true);
    sound->play();
    const std::shared_ptr<SoundChannel> first = sound->mainChannel();
    ASSERT_NE(first, nullptr);
    // Play 1 was made above, so this loop makes plays 2 to 7, six more. The tick before each one
    // gives the channels different ages.
    for (int play = 2; play <= 7; ++play) {
        host_.tick();
        sound->play();
    }
    EXPECT_EQ(sound->extraChannels(), SoundBasic::MAX_EXTRA_CHANNELS);
    EXPECT_EQ(voicesAfterFade(), 6);
    const double stoppedAt = first->position();
    host_.tick(5);
    EXPECT_EQ(first->position(), stoppedAt);

    sound->stop();
    EXPECT_EQ(sound->extraChannels(), 0u);
    EXPECT_EQ(voicesAfterFade(), 0);
}

// From 500, thirty ticks lead to about 1000. The second play puts the position back to exactly
// 500, which can be compared without a margin because no tick has passed since, and it leaves one
// voice, not two.
TEST_F(SoundBasicTest, WithoutOverlapASecondPlayRestartsFromTheStartOffset) {
    auto sound = loaded("long");
    sound->initialTime = 500;
    sound->play();
    host_.tick(30);
    EXPECT_GE(sound->currentPosition(), 950);
    sound->play();
    EXPECT_EQ(sound->currentPosition(), 500);
    EXPECT_EQ(sound->extraChannels(), 0u);
    EXPECT_EQ(voicesAfterFade(), 1);
}

// Negative starts and a start that is no number all become 0. The position is exact because it is
// read before the next tick.
TEST_F(SoundBasicTest, AStartBelowZeroStartsAtTheBeginning) {
    const std::vector<std::pair<std::string, std::function<void(SoundBasic&)>>> cases = {
        {"start offset",
         [](SoundBasic& sound) {
             sound.initialTime = -300;
             sound.play();
         }},
        {"position", [](SoundBasic& sound) { sound.playOnPosition(-50); }},
        {"offset not a number",
         [](SoundBasic& sound) {
             sound.initialTime = NaN;
             sound.play();
         }},
    };
    for (const auto& [name, start] : cases) {
        SCOPED_TRACE(name);
        auto sound = loaded("tone");
        start(*sound);
        ASSERT_NE(sound->mainChannel(), nullptr);
        EXPECT_EQ(sound->currentPosition(), 0);
        EXPECT_TRUE(sound->isPlaying());
        sound->dispose();
    }
}

// The tone lasts 1000 ms. Ninety ticks are about 1500 ms, so the same channel has wrapped to about
// 500. The later pass from 700 has 300 ms left, so after thirty ticks it is about 200 ms beyond
// the end and, counted from the start offset 100, stands near 300.
TEST_F(SoundBasicTest, AnEndlessSoundRepeatsAndStartsAgainAfterASynchronisedPass) {
    auto sound = loaded("tone");
    sound->loops = -1;
    sound->play();
    const std::shared_ptr<SoundChannel> endless = sound->mainChannel();
    host_.tick(90);
    EXPECT_EQ(sound->mainChannel(), endless);
    EXPECT_GE(sound->currentPosition(), 450);
    EXPECT_LT(sound->currentPosition(), 600);

    sound->initialTime = 100;
    sound->playOnPosition(700);
    // Playing from a position applies to that one pass and leaves the start offset for the repeats
    // as it was.
    EXPECT_EQ(sound->initialTime, 100);
    const std::shared_ptr<SoundChannel> pass = sound->mainChannel();
    EXPECT_EQ(sound->currentPosition(), 700);
    host_.tick(30);
    // Past the pass the same channel goes on from the start offset.
    EXPECT_EQ(sound->mainChannel(), pass);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_GE(sound->currentPosition(), 100);
    EXPECT_LT(sound->currentPosition(), 400);
    EXPECT_EQ(voicesAfterFade(), 1);
}

// The most frames in a row whose left side is silent.
int longestSilence(const std::vector<float>& audio) {
    int longest = 0;
    int run = 0;
    // The samples are interleaved left and right, so a step of 2 visits the left side only. A sine
    // wave crosses zero, so a single quiet frame is natural, which is why the callers accept a
    // longest run of 1 but not of 2.
    for (std::size_t i = 0; i < audio.size(); i += 2) {
        run = std::fabs(audio[i]) < 1e-4f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

struct EndlessPassCase {
    std::string name;
    // Between ticks: starts one pass of the endless "tone".
    std::function<void(SoundBasic&, platform::host::HeadlessHost&)> startPass;
};

// "tone" repeats endlessly: what sounds around its first seam, from 50 frames before it
// to 2000 after.
std::vector<float> aroundFirstSeam(SoundBasic& sound, platform::host::HeadlessHost& host, const EndlessPassCase& pass) {
    std::vector<float> audio;
    AudioEngine::main().captureInto(&audio);
    sound.loops = -1;
    pass.startPass(sound, host);
    // The pass starts with the next render, at the frame the capture has reached.
    const auto passStart = static_cast<std::ptrdiff_t>(audio.size() / 2);
    if (sound.mainChannel() == nullptr) return {};
    // Turns the pass's start from milliseconds into frames at 44.1 a millisecond, rounded to the
    // nearest frame: 700 ms gives 30870.
    const auto from = static_cast<std::ptrdiff_t>(std::llround(sound.mainChannel()->position() * 44.1));
    // The tone is 1000 * 441 / 10 = 44100 frames long. A pass from 700 ms therefore meets the seam
    // 44100 - 30870 = 13230 frames after its start, while a plain one meets it after the full
    // 44100.
    const std::ptrdiff_t seam = passStart + SoundFolder::TONE_MS * 441 / 10 - from;
    while (static_cast<std::ptrdiff_t>(audio.size() / 2) < seam + 2000) host.tick();
    AudioEngine::main().captureInto(nullptr);
    // Each frame is two floats, hence the factor 2. The window is 2050 frames, or 4100 floats,
    // with the seam at frame 50, so windows of passes that began at different positions can be
    // compared directly.
    return {audio.begin() + 2 * (seam - 50), audio.begin() + 2 * (seam + 2000)};
}

// The file's end joined to its start, as the plain repeats join it (sample for sample),
// after a single pass too: no click of a pass that stops short, no gap before the
// repeats.
TEST_F(SoundBasicTest, AnEndlessSoundGoesOnAfterASynchronisedOrResumedPassAsAfterAPlainOne) {
    const std::vector<float> plain =
        aroundFirstSeam(*loaded("tone"), host_, {"plain", [](SoundBasic& sound, auto&) { sound.play(); }});
    // An empty recording has a longest silence of 0 and equals another empty one, so without this
    // check the test could pass with nothing heard.
    ASSERT_FALSE(plain.empty());
    EXPECT_LT(longestSilence(plain), 2);
    const std::vector<EndlessPassCase> cases = {
        {"synchronised pass", [](SoundBasic& sound, auto&) { sound.playOnPosition(700); }},
        {"resumed pass",
         [](SoundBasic& sound, platform::host::HeadlessHost& host) {
             sound.play();
             host.tick(25);
             sound.pause();
             host.tick(2);
             sound.resume();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> heard = aroundFirstSeam(*loaded("tone"), host_, c);
        EXPECT_LT(longestSilence(heard), 2);
        // Compares sample for sample, which also catches a repeat that joins one frame early or
        // late and leaves no silence to measure.
        EXPECT_TRUE(heard == plain);
    }
}

// Seventy ticks outlast the 1000 ms tone, so its channel has gone and the position reads 0, yet
// isPlaying stays true until something stops the sound. Without a channel, pause does not set the
// paused state and the resume after it starts nothing.
TEST_F(SoundBasicTest, AOneShotThatEndedStillCountsAsPlayingAndCannotBePaused) {
    auto sound = loaded("tone");
    sound->play();
    host_.tick(70);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->mainChannel(), nullptr);
    EXPECT_EQ(sound->currentPosition(), 0);
    sound->pause();
    EXPECT_FALSE(sound->isPaused());
    sound->resume();
    EXPECT_EQ(voicesAfterFade(), 0);
}

// Stop and pause both freeze the position, but only resume goes on from it. The play after the
// stop begins at 0: 270 ticks bring it to about 4500, where carrying on from the stop would give
// about 5000 and miss the upper bound.
TEST_F(SoundBasicTest, StopAndPauseKeepThePositionAndResumeGoesOnFromIt) {
    auto sound = loaded("long");
    sound->play();
    host_.tick(30);
    sound->stop();
    const int stoppedAt = sound->currentPosition();
    EXPECT_GE(stoppedAt, 450);
    host_.tick(10);
    EXPECT_EQ(sound->currentPosition(), stoppedAt);
    EXPECT_FALSE(sound->isPlaying());

    sound->play();
    host_.tick(270);
    sound->pause();
    const int pausedAt = sound->currentPosition();
    EXPECT_GE(pausedAt, 4450);
    EXPECT_LT(pausedAt, 4550);
    EXPECT_TRUE(sound->isPaused());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(voicesAfterFade(), 0);

    sound->resume();
    EXPECT_FALSE(sound->isPaused());
    EXPECT_TRUE(sound->isPlaying());
    // Exact, because resume restores the position at once and time moves on only with the next
    // tick.
    EXPECT_EQ(sound->currentPosition(), pausedAt);
    host_.tick();
    EXPECT_GT(sound->currentPosition(), pausedAt);
}

// A resume at the very end would have nothing left to play, so it starts at 999 of 1000 ms. The
// loop ticks one at a time to catch the moment when the position shows the full length, since the
// position of an ended sound falls back to 0. The limit of 120 ticks keeps a failure from looping
// forever.
TEST_F(SoundBasicTest, APauseAtTheEndResumesOneMillisecondBeforeIt) {
    auto sound = loaded("tone");
    sound->play();
    for (int frame = 0; frame < 120 && sound->currentPosition() < SoundFolder::TONE_MS; ++frame) host_.tick();
    ASSERT_EQ(sound->currentPosition(), SoundFolder::TONE_MS);
    sound->pause();
    sound->resume();
    ASSERT_NE(sound->mainChannel(), nullptr);
    // Within the frame the millisecond falls in.
    EXPECT_NEAR(sound->mainChannel()->position(), SoundFolder::TONE_MS - 1, 0.05);
}

TEST_F(SoundBasicTest, VolumesStayWithinZeroAndOneAndIgnoreWhatIsNoNumber) {
    struct Case {
        std::string name;
        double volume;
        double generalVolume;
        std::function<void(SoundBasic&)> change;
        double heard;
        bool reported;
    };
    const auto none = [](SoundBasic&) {};
    // The heard volume is the sound's own times the master, each held between 0 and 1. A value
    // that is not finite is reported and ignored: at building it counts as 1, so NaN with a master
    // of 0.5 gives 0.5, and later the previous value stays. A finite value out of range is clamped
    // without a report, so 1.5 becomes 1.
    const std::vector<Case> cases = {
        {"own times master", 0.5, 0.5, none, 0.25, false},
        {"built too loud", 1.5, 1, none, 1, false},
        {"built below silence", -0.2, 1, none, 0, false},
        {"built with no number", NaN, 0.5, none, 0.5, true},
        {"built with an endless master", 0.5, INF, none, 0.5, true},
        {"turned to no number", 0.5, 1, [](SoundBasic& s) { s.volume(NaN); }, 0.5, true},
        {"turned too loud", 0.5, 1, [](SoundBasic& s) { s.volume(2); }, 1, false},
        {"turned down", 0.5, 1, [](SoundBasic& s) { s.volume(0.25); }, 0.25, false},
        {"master to minus infinity", 0.5, 1, [](SoundBasic& s) { s.generalVolume(-INF); }, 0.5, true},
        {"master below silence", 0.5, 1, [](SoundBasic& s) { s.generalVolume(-1); }, 0, false},
        {"master halved", 0.5, 1, [](SoundBasic& s) { s.generalVolume(0.5); }, 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the sound is built, because the constructor's own values can already
        // cause the report that is checked below.
        errors_.clear();
        auto sound = loaded("long", false, c.volume, c.generalVolume);
        sound->play();
        c.change(*sound);
        ASSERT_NE(sound->mainChannel(), nullptr);
        EXPECT_DOUBLE_EQ(sound->mainChannel()->soundTransform().volume, c.heard);
        EXPECT_EQ(errors_.contains("sound long "), c.reported);
        sound->dispose();
    }
}

// Channels that have moved to the extras keep the volume they had, here 1, while the main channel
// drops to 0.5 at once. Later plays start with the new master.
TEST_F(SoundBasicTest, AMasterVolumeChangeReachesOnlyTheMainChannelAtOnce) {
    auto sound = loaded("long", true);
    sound->play();
    const auto first = sound->mainChannel();
    sound->play();
    const auto second = sound->mainChannel();
    sound->play();
    const auto main = sound->mainChannel();
    sound->generalVolume(0.5);
    EXPECT_DOUBLE_EQ(main->soundTransform().volume, 0.5);
    EXPECT_DOUBLE_EQ(first->soundTransform().volume, 1);
    EXPECT_DOUBLE_EQ(second->soundTransform().volume, 1);
    sound->play();
    EXPECT_DOUBLE_EQ(sound->mainChannel()->soundTransform().volume, 0.5);
}

// The first play runs from 0, the second from 900 with 100 ms left, and the third becomes the main
// channel. Ten ticks, about 167 ms, end the second alone, so the extras fall from 2 to 1 and must
// still list the first, or the final stop would leave it sounding.
TEST_F(SoundBasicTest, AnExtraChannelThatEndsFirstLeavesTheOlderOnesListed) {
    auto sound = loaded("tone", true);
    sound->play();
    host_.tick(6);
    sound->initialTime = 900;
    sound->play();
    sound->initialTime = 0;
    sound->play();
    EXPECT_EQ(sound->extraChannels(), 2u);
    host_.tick(10);
    EXPECT_EQ(sound->extraChannels(), 1u);
    EXPECT_EQ(voicesAfterFade(), 2);
    sound->stop();
    EXPECT_EQ(voicesAfterFade(), 0);
}

TEST_F(SoundBasicTest, ASoundReleasedWhileItSoundsStopsItsChannels) {
    auto sound = loaded("long", true);
    sound->play();
    sound->play();
    sound.reset();
    EXPECT_EQ(voicesAfterFade(), 0);
}

TEST_F(SoundBasicTest, ASoundReleasedInsideItsOwnChannelsCompletionGoesQuiet) {
    // With overlapping plays a synchronised pass of an endless sound ends with a
    // completion, after which the sound would start again.
    auto sound = loaded("tone", true);
    sound->loops = -1;
    sound->playOnPosition(900);
    // Taken while the sound is alive, as the listener empties the shared pointer. It shows later
    // that nothing else kept the object.
    const std::weak_ptr<SoundBasic> watched = sound;
    int completions = 0;
    // The listener runs inside the channel's dispatch and drops the test's reference there, so the
    // sound must get through the rest of its own completion without starting the next repeat.
    sound->mainChannel()->addEventListener(SoundChannel::SOUND_COMPLETE, [&](platform::core::Event&) {
        ++completions;
        sound->dispose();
        sound.reset();
    });
    // The pass from 900 has 100 ms left, and twenty ticks, about 333 ms, leave time for a wrongly
    // started repeat to show.
    host_.tick(20);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(voicesAfterFade(), 0);
    EXPECT_TRUE(errors_.empty());
}

// A channel that has ended or been stopped is used again by the next play if the sound is its only
// holder. If someone else holds it, the sound takes another, so that the holder's channel keeps
// its final position.
TEST_F(SoundBasicTest, APlayAfterTheLastOneEndedGoesOnTheSameChannelUnlessSomeoneElseHoldsIt) {
    struct Case {
        const char* name;
        bool overlap;
        bool stopped;  // else played to its end
    };
    for (const Case& c : {Case{"played out, overlapping", true, false}, Case{"played out, alone", false, false},
                          Case{"stopped, overlapping", true, true}, Case{"stopped, alone", false, true}}) {
        SCOPED_TRACE(c.name);
        auto sound = loaded("tone", c.overlap);
        sound->initialTime = 900;
        sound->play();
        // A raw pointer on purpose: a shared one would count as another holder and make the next
        // play take a different channel. It is used for comparison only and never dereferenced.
        const SoundChannel* first = sound->mainChannel().get();
        if (c.stopped) {
            sound->stop();
        } else {
            host_.tick(10);
            ASSERT_EQ(sound->mainChannel(), nullptr);
        }
        sound->play();
        ASSERT_EQ(sound->mainChannel().get(), first);
        EXPECT_TRUE(sound->isPlaying());
        // The channel carries on as a new one: its end is told and the sound hears it.
        host_.tick(10);
        EXPECT_EQ(sound->mainChannel(), nullptr);

        sound->play();
        // This shared pointer is the second holder, so the play after the stop must choose another
        // channel and leave this one's position alone.
        const std::shared_ptr<SoundChannel> held = sound->mainChannel();
        sound->stop();
        const double heldAt = held->position();
        sound->play();
        EXPECT_NE(sound->mainChannel(), held);
        host_.tick(3);
        EXPECT_EQ(held->position(), heldAt);
        sound->stop();
        EXPECT_EQ(voicesAfterFade(), 0);
    }
    EXPECT_TRUE(errors_.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
