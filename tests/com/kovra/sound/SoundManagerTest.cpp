/*
 * Checks the registry that keeps sounds by id: which folder a file is looked for in, what is
 * reported for unknown ids and missing files, how operations on one sound differ from those on
 * all, and what disposing lets go of. Most tests write the manifest and files first, then build a
 * registry of their own, load sounds, tick once so that the loads complete, and act by id. Two
 * tests use the single instance instead, with ids of their own because it outlives them. Results
 * are read from the sounds, the captured messages and the mixer's busy voices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundFolder.h"
#include "com/kovra/sound/SoundManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/SoundChannel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundManager;
using platform::core::ErrorCapture;
using platform::media::AudioEngine;
using sound_test::SoundFolder;

class SoundManagerTest : public ::testing::Test {
protected:
    // A registry of its own, built over the folder as it is now (the single instance
    // reads its manifest only once per run).
    std::unique_ptr<SoundManager> registry() {
        // Building a second registry is reported as a breach of the singleton rule, though the
        // object still works. This inner capture takes that report, so errors_ stays empty for the
        // test itself.
        ErrorCapture constructing;
        auto made = std::make_unique<SoundManager>(nullptr);
        EXPECT_TRUE(constructing.contains("this is a Singleton"));
        return made;
    }
    // Gives the volume of the sound's main channel, or -1 when the id is unknown or nothing is
    // playing. Real volumes lie between 0 and 1, so -1 cannot be mistaken for silence.
    double heardVolume(SoundManager& sounds, const std::string& id) {
        const auto sound = sounds.getSoundById(id);
        return sound && sound->mainChannel() ? sound->mainChannel()->soundTransform().volume : -1;
    }
    int voicesAfterFade() {
        // Stopped channels fade before they leave the count, and two ticks are enough for that.
        host_.tick(2);
        return AudioEngine::main().mixer().busyVoices();
    }

    // Built first, so the folder is already the application folder when a test creates its
    // registry and the manifest is looked up.
    SoundFolder folder_;
    platform::host::HeadlessHost host_{{.width = 32, .height = 18}};
    ErrorCapture errors_;
};

// The manifest is split at commas and the first ".mp3" is cut from each name, with nothing else
// tidied. So "bell.mp3.mp3" registers "bell.mp3", and a line end at the close of the text makes
// the last name "step\n", which leaves "step" itself in fx2. Names are matched with their case, so
// "Door" is not "door".
TEST_F(SoundManagerTest, TheManifestSendsTheFilesItNamesToTheFxFolder) {
    struct Case {
        std::string name;
        std::optional<std::string> manifest;
        std::vector<std::string> inFx;
        std::vector<std::string> inFx2;
    };
    const std::vector<Case> cases = {
        {"two names", "door.mp3,step.mp3", {"door", "step"}, {"music", "door.mp3", "Door"}},
        {"a line end stays on the last name", "door.mp3,step.mp3\n", {"door", "step\n"}, {"step"}},
        {"only the first extension is taken off", "bell.mp3.mp3", {"bell.mp3"}, {"bell"}},
        {"nothing is trimmed", " door.mp3, step", {" door", " step"}, {"door", "step"}},
        {"empty", "", {}, {"door", ""}},
        {"missing", std::nullopt, {}, {"door"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the last case's manifest must go, or "missing" would find
        // the empty file written just before it.
        std::filesystem::remove(folder_.path() / "sounds" / "fx" / "data");
        if (c.manifest) folder_.writeText("/sounds/fx/data", *c.manifest);
        // Made after the manifest is written, and anew for each case, because a registry does not
        // read the file again.
        const auto sounds = registry();
        const std::string base = "file://" + folder_.path().string();
        for (const std::string& id : c.inFx) EXPECT_EQ(sounds->filePath(id), base + "/sounds/fx/" + id + ".mp3");
        for (const std::string& id : c.inFx2) EXPECT_EQ(sounds->filePath(id), base + "/sounds/fx2/" + id + ".mp3");
    }
    EXPECT_EQ(AudioEngine::main().playbackMode(), "ambient");
}

// The manifest names "door", so its file has to be in fx, while "long" is not named and comes from
// fx2. Both plays are asked for before the tick and held until the loads complete.
TEST_F(SoundManagerTest, ARegisteredFileLoadsFromItsFolderAndPlaysById) {
    folder_.writeText("/sounds/fx/data", "door.mp3");
    folder_.copyTone("/sounds/fx/door.mp3");
    const auto sounds = registry();
    sounds->loadSound("door", 0.5);
    sounds->loadSound("long", 1);
    sounds->playSoundById("door");
    sounds->playSoundByIdOnPos("long", 3000);
    host_.tick();
    EXPECT_EQ(sounds->getLength("door"), SoundFolder::TONE_MS);
    EXPECT_EQ(sounds->getLength("long"), SoundFolder::LONG_MS);
    EXPECT_GE(sounds->getPosition("door"), 0);
    EXPECT_LT(sounds->getPosition("door"), 100);
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "door"), 0.5);

    // The held play of "long" started from its start offset, not from 3000.
    EXPECT_LT(sounds->getPosition("long"), 100);
    sounds->playSoundByIdOnPos("long", 3000);
    // The sound is loaded now, so the position is honoured, and it is exact because no tick has
    // passed.
    EXPECT_EQ(sounds->getPosition("long"), 3000);

    sounds->pauseSoundById("door");
    EXPECT_TRUE(sounds->getSoundById("door")->isPaused());
    sounds->stopSoundById("long");
    EXPECT_FALSE(sounds->getSoundById("long")->isPlaying());
    EXPECT_TRUE(errors_.empty());
}

// An operation on an unknown id makes exactly one report, compared in full, so the uneven spacing
// in these texts is part of what is checked. The questions answer -1 or null without a report, and
// setting a volume does nothing.
TEST_F(SoundManagerTest, AnIdThatIsNotRegisteredIsReportedOrAnsweredWithMinusOne) {
    const auto sounds = registry();
    const std::vector<std::pair<std::function<void()>, std::string>> reported = {
        {[&] { sounds->playSoundById("ghost"); }, " play by id missing soundghost"},
        {[&] { sounds->playSoundByIdOnPos("ghost", 10); }, " play by id missing soundghost"},
        {[&] { sounds->pauseSoundById("ghost"); }, "pause by id missing soundghost"},
        {[&] { sounds->stopSoundById("ghost"); }, "stop by id missing soundghost"},
        {[&] { sounds->disposeSoundById("ghost"); }, "dispose by idmissing sound ghost"},
    };
    for (const auto& [operation, report] : reported) {
        errors_.clear();
        operation();
        EXPECT_EQ(errors_.messages(), std::vector<std::string>{report});
    }
    errors_.clear();
    EXPECT_EQ(sounds->getPosition("ghost"), -1);
    EXPECT_EQ(sounds->getLength("ghost"), -1);
    sounds->volume("ghost", 0.5);
    EXPECT_EQ(sounds->getSoundById("ghost"), nullptr);
    EXPECT_TRUE(errors_.empty());
}

// The file is found missing inside loadSound, before a tick. The id stays registered all the same,
// so the length reads 0 and not the -1 of an unknown id, and a play makes no sound.
TEST_F(SoundManagerTest, AMissingFileStaysRegisteredAndSilent) {
    const auto sounds = registry();
    sounds->loadSound("absent", 1);
    // The first message is the report about the sound and the second is the notice to the player,
    // which is listed in messages and notices alike.
    ASSERT_EQ(errors_.messages().size(), 2u) << "the report, and the player told";
    EXPECT_EQ(errors_.messages()[0], "error sound path file://" + folder_.path().string() + "/sounds/fx2/absent.mp3");
    EXPECT_EQ(errors_.notices(), std::vector<std::string>{errors_.messages()[1]});
    sounds->playSoundById("absent");
    host_.tick(3);
    ASSERT_NE(sounds->getSoundById("absent"), nullptr);
    EXPECT_FALSE(sounds->getSoundById("absent")->isPlaying());
    EXPECT_EQ(sounds->getLength("absent"), 0);
    EXPECT_EQ(voicesAfterFade(), 0);
}

// The manifest chooses the folder a sound's file is looked for in: a file that is not
// there is told with what the manifest says of it, so that a file lying in the other
// folder leads to the manifest, not to a folder it was never meant to be in.
TEST(SoundManagerTellTest, AFileThatIsNotThereIsToldWithWhatTheManifestSaysOfIt) {
    const struct {
        std::string name;
        std::optional<std::string> manifest;
        std::string id;
        std::string looked;
        std::string said;
    } cases[] = {
        {"named, not in its folder", "door.mp3,bell.mp3", "door", "fx", " names door"},
        {"in the first folder, not named", "bell.mp3", "door", "fx2", " does not name door"},
        {"no manifest", std::nullopt, "door", "fx2", " cannot be read: No such file or directory"},
    };
    for (const auto& [name, manifest, id, looked, said] : cases) {
        SCOPED_TRACE(name);
        // Each case a run of its own: the player is told once a run.
        platform::core::Singletons::resetAll();
        const SoundFolder folder;
        // Puts the file in the folder that will not be searched: in fx2 when the manifest sends
        // the id to fx, otherwise in fx. The load therefore fails although the file exists, and
        // the notice has to point to the manifest.
        folder.copyTone("/sounds/" + std::string(looked == "fx" ? "fx2/" : "fx/") + id + ".mp3");
        if (manifest) folder.writeText("/sounds/fx/data", *manifest);
        ErrorCapture errors;
        auto sounds = std::make_unique<SoundManager>(nullptr);
        sounds->loadSound(id, 1);
        const std::string root = folder.path().string();
        // Compares the whole notice. For "door" named in the manifest it gives the path under fx
        // and ends in "names door", and without a manifest it ends in the system's reason for not
        // reading it.
        EXPECT_EQ(errors.notices(),
                  std::vector<std::string>{"the game plays without some of its sounds: the sound file " + root +
                                           "/sounds/" + looked + "/" + id +
                                           ".mp3 cannot be played (no such file in the application folder; the sound "
                                           "manifest " +
                                           root + "/sounds/fx/data" + said + ")"});
    }
}

// A second load under the same id is reported, and from then on the id leads to the new sound. The
// first stays among those the operations on all sounds go through, so stopAll can still silence
// it.
TEST_F(SoundManagerTest, RegisteringAnIdTwiceReplacesItButTheAllSoundOperationsReachBoth) {
    const auto sounds = registry();
    sounds->loadSound("long", 1);
    const auto first = sounds->getSoundById("long");
    sounds->loadSound("long", 1);
    EXPECT_EQ(errors_.messages(), std::vector<std::string>{"sound already loaded long"});
    const auto second = sounds->getSoundById("long");
    ASSERT_NE(first, second);
    host_.tick();

    first->play();
    second->play();
    // By id only the second sound is reached, so the first plays on.
    sounds->stopSoundById("long");
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());

    // The second was stopped above and is started again, so that pauseAll finds both sounding.
    second->play();
    sounds->pauseAll();
    EXPECT_TRUE(first->isPaused());
    EXPECT_TRUE(second->isPaused());
    sounds->resumeAll();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    sounds->stopAll();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(voicesAfterFade(), 0);
}

// The sound's own volume is 0.5, so a master of 0.5 gives 0.25 and muting gives 0. Unmuting sets
// the master to 1 and not back to 0.5, which is why 0.5 is heard afterwards.
TEST_F(SoundManagerTest, MasterVolumeAndMute) {
    const auto sounds = registry();
    sounds->loadSound("long", 0.5);
    host_.tick();
    sounds->playSoundById("long");
    EXPECT_FALSE(sounds->mute());

    sounds->generalVolume(0.5);
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "long"), 0.25);
    sounds->mute(true);
    EXPECT_TRUE(sounds->mute());
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "long"), 0);
    sounds->mute(false);
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "long"), 0.5);

    // A master that is not a number is reported and the old one stays. The 3 further down is
    // clamped to 1 without changing what is heard.
    sounds->generalVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(errors_.contains("master volume is not a finite number"));
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "long"), 0.5);
    sounds->generalVolume(3);
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "long"), 0.5);

    sounds->volume("long", 0.2);
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "long"), 0.2);
    // Muting also covers sounds loaded later: "tone" is registered while the registry is mute and
    // starts at 0.
    sounds->mute(true);
    sounds->loadSound("tone", 1);
    host_.tick();
    sounds->playSoundById("tone");
    EXPECT_DOUBLE_EQ(heardVolume(*sounds, "tone"), 0);
}

TEST_F(SoundManagerTest, ADisposedIdIsForgottenAndMayBeRegisteredAgain) {
    const auto sounds = registry();
    sounds->loadSound("tone", 1);
    host_.tick();
    sounds->playSoundById("tone");
    // This reference keeps the object alive after the registry has dropped it, so its state can
    // still be looked at.
    const auto disposed = sounds->getSoundById("tone");
    sounds->disposeSoundById("tone");
    EXPECT_EQ(sounds->getSoundById("tone"), nullptr);
    EXPECT_FALSE(disposed->isPlaying());
    EXPECT_EQ(voicesAfterFade(), 0);
    EXPECT_TRUE(errors_.empty());

    sounds->disposeSoundById("tone");
    EXPECT_EQ(errors_.messages(), std::vector<std::string>{"dispose by idmissing sound tone"});
    errors_.clear();
    // No "sound already loaded" report may come here, which shows that disposing freed the id.
    sounds->loadSound("tone", 1);
    EXPECT_TRUE(errors_.empty());

    // The registry's operations on all sounds no longer reach the disposed one.
    sounds->resumeAll();
    sounds->generalVolume(0.5);
    EXPECT_FALSE(disposed->isPlaying());
    EXPECT_EQ(voicesAfterFade(), 0);
}

// A place's sets are registered on the way in and disposed on the way out, visit after
// visit: the registry must let go of what it disposed.
TEST_F(SoundManagerTest, ADisposedSoundIsLetGoAndRepeatedVisitsHoldNoMore) {
    const auto sounds = registry();
    sounds->loadSound("long", 1);
    for (int visit = 0; visit < 3; ++visit) {
        sounds->loadSound("tone", 1);
        host_.tick();
        EXPECT_EQ(sounds->numSounds(), 2u);
        // A weak pointer, since a shared one would itself keep the sound alive and the check for
        // expiry could not succeed.
        const std::weak_ptr<com::kovra::sound::SoundBasic> disposed = sounds->getSoundById("tone");
        sounds->disposeSoundById("tone");
        // The sound has until the next tick to be let go, so a reference held for that long does
        // not fail the test.
        host_.tick();
        EXPECT_EQ(sounds->numSounds(), 1u) << "visit " << visit + 1;
        EXPECT_TRUE(disposed.expired()) << "visit " << visit + 1;
    }
    EXPECT_TRUE(errors_.empty());
}

// The play is held because the load is unfinished, and disposing must drop both. Three ticks are
// more than the load would have needed, so a late start would be heard. The id carries the test's
// name because the single instance is shared with other tests.
TEST_F(SoundManagerTest, ASoundDisposedWhileItsLoadRunsNeverPlays) {
    folder_.copyTone("/sounds/fx2/SoundManagerTest-held.mp3");
    auto& sounds = SoundManager::getInstance();
    errors_.clear();  // the first call of the run reads the manifest, which is missing here
    sounds.loadSound("SoundManagerTest-held", 1);
    sounds.playSoundById("SoundManagerTest-held");
    sounds.disposeSoundById("SoundManagerTest-held");
    host_.tick(3);
    EXPECT_EQ(voicesAfterFade(), 0);
    EXPECT_TRUE(errors_.empty());
}

// The listener removes the sound from the registry while its channel is still dispatching the
// completion. The registry and the sound must both get through that, and the endless sound must
// not start its next repeat.
TEST_F(SoundManagerTest, DisposingFromInsideAChannelCompletionIsSafe) {
    const std::string id = "SoundManagerTest-complete";
    folder_.copyTone("/sounds/fx2/" + id + ".mp3");
    auto& sounds = SoundManager::getInstance();
    // With overlapping plays a synchronised pass of an endless sound ends with a
    // completion, after which the sound would start again.
    sounds.loadSound(id, 1, true);
    host_.tick();
    sounds.getSoundById(id)->loops = -1;
    // Starting at 900 leaves 100 ms of the 1000 ms tone, so the completion falls well within the
    // twenty ticks below, which are about 333 ms. The local variables the listener refers to are
    // still alive then.
    sounds.playSoundByIdOnPos(id, 900);
    ASSERT_NE(sounds.getSoundById(id)->mainChannel(), nullptr);
    int completions = 0;
    sounds.getSoundById(id)->mainChannel()->addEventListener(platform::media::SoundChannel::SOUND_COMPLETE,
                                                             [&](platform::core::Event&) {
                                                                 ++completions;
                                                                 sounds.disposeSoundById(id);
                                                             });
    host_.tick(20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sounds.getSoundById(id), nullptr);
    EXPECT_EQ(voicesAfterFade(), 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
