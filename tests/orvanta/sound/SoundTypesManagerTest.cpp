/*
 * Checks the manager of sound types: building types from a set, finding them by id, reporting ids
 * it lacks, keeping the list of running effects and disposing sets. Tests work through the
 * fixture's shared manager and step effects with frames, without a host. Order counts in many of
 * them, since reports are compared as whole lists and the update list keeps the order in which
 * effects began. Two helper classes build a separate manager whose types dispose their own set
 * from within a stop.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/sound/LoopSound.h"
#include "orvanta/sound/RandomSound.h"
#include "orvanta/sound/SoundTypesFixture.h"
#include "platform/io/XmlDocument.h"
#include "support/NamesHeard.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::sound::SoundData;
using orvanta::data::sound::SoundsData;
using orvanta::sound::LoopSound;
using orvanta::sound::RandomSound;
using orvanta::sound::SoundIdBasic;
using orvanta::sound::SoundTypesManager;
using platform::core::ErrorCapture;
using Messages = std::vector<std::string>;

class SoundTypesManagerTest : public test_support::SoundTypesFixture {
protected:
    // The start's two lists, the permanent one holding walk; answers how a line names them.
    std::string useStartListsWithWalk() {
        using orvanta::data::DamageNotice;
        using orvanta::data::MainData;
        // Walk is needed twice: loaded here, so that the manager can play it, and parsed again
        // below as the list that ids are held against.
        load(sound("walk", "single", "1", {"tm_walk"}));
        MainData::soundsPermanent = std::make_shared<SoundsData>(parse(sound("walk", "single", "1", {"tm_walk"})));
        // An empty list is still a list that was read, so an id missing from both can be told as
        // missing.
        MainData::soundsMenu = std::make_shared<SoundsData>(parse(""));
        return DamageNotice::fileName(MainData::assetsPath() + "/soundData") + " or " +
               DamageNotice::fileName(MainData::assetsPath() + "/mainMenu/soundData");
    }
};

TEST_F(SoundTypesManagerTest, TheOneManagerIsMadeOnceAndPlaysTheTimelinesSoundEvents) {
    EXPECT_EQ(SoundTypesManager::getInstance(), manager);
    EXPECT_TRUE(firstUseRegisteredThePlayer());
    EXPECT_TRUE(errors.empty());

    // Making a second manager is reported, not prevented. The helper manager further down depends
    // on that.
    const SoundTypesManager stray(nullptr);
    EXPECT_EQ(errors.messages(), Messages{"this is a Singleton"});
}

TEST_F(SoundTypesManagerTest, EachTypeNameBuildsItsClassAndAnUnknownOneIsSkipped) {
    load(sound("one", "single", "1", {"tm_one"}) + sound("drum", "drum", "1", {"tm_drum"}) +
         sound("pick", "random", "1", {"tm_pick"}) + sound("hum", "loop", "1", {"tm_hum"}) +
         sound("case", "Single", "1", {"tm_case"}));

    EXPECT_EQ(errors.messages(),
              (Messages{"unknown sound type name drum of drum", "unknown sound type name Single of case"}));
    EXPECT_EQ(type("drum"), nullptr);
    EXPECT_EQ(type("case"), nullptr);
    const SoundIdBasic* single = type("one").get();
    // A null pointer would pass both casts below, so the type's existence has to be settled first.
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(dynamic_cast<const RandomSound*>(single), nullptr);
    EXPECT_EQ(dynamic_cast<const LoopSound*>(single), nullptr);
    EXPECT_NE(dynamic_cast<const RandomSound*>(type("pick").get()), nullptr);
    EXPECT_NE(dynamic_cast<const LoopSound*>(type("hum").get()), nullptr);
}

TEST_F(SoundTypesManagerTest, LoadingAnIdAgainReportsItAndTheIdNamesTheNewType) {
    load(sound("music", "single", "0.5", {"tm_music_a"}));
    // Held here because the id leads to the new type after the next load, and the test must still
    // be able to dispose this one.
    const auto first = type("music");
    load(sound("music", "loop", "0.7", {"tm_music_b"}));

    EXPECT_EQ(errors.messages(), Messages{"already loaded sound typemusic"});
    ASSERT_NE(type("music"), first);
    EXPECT_EQ(type("music")->soundData->soundPaths, Messages{"tm_music_b"});
    EXPECT_EQ(type("music")->volume(), 0.7);
    // The replaced type keeps its files; disposing it is left to whoever still holds it.
    first->dispose();
}

TEST_F(SoundTypesManagerTest, WhatIsNotLoadedIsReportedAndNothingElseHappens) {
    // A plain look-up gives null without a report; the play, the stop and the event that follow
    // add one each.
    EXPECT_EQ(manager->getSoundById("ghost"), nullptr);
    manager->playSound("ghost");
    manager->stopSound("ghost");
    manager->soundEvent(fade("ghost", SoundTypesManager::FADE, 5, 0), 0);
    EXPECT_EQ(errors.messages(), (Messages{"play by code sound ghost", "stop by code sound ghost",
                                           "sound event for missing sound type ghost"}));
    EXPECT_TRUE(manager->updatingSounds().empty());
}

// The game's code plays the sounds of the start's two lists by their ids: one that neither
// list has is told once, however often play asks for it, as a sound the game plays
// without, naming both lists (play cannot know which was to hold it) and the id. Nothing
// is held against a list that was lost, which is told as such.
TEST_F(SoundTypesManagerTest, ASoundTheCodeAsksForThatTheStartsListsLackIsToldOnceNamingThem) {
    using orvanta::data::DamageNotice;
    using orvanta::data::MainData;
    const std::string lists = useStartListsWithWalk();

    manager->playSound("walk");
    EXPECT_EQ(DamageNotice::toldLines(), Messages{});
    manager->playSound("bell");
    manager->playSound("bell");
    manager->stopSound("bell");
    const std::string told =
        "the game plays without its sound bell: the sound list " + lists + " has a damaged record (no sound bell)";
    // Two plays and a stop of bell give one told line, while each of the three calls still leaves
    // its own "by code" report.
    EXPECT_EQ(DamageNotice::toldLines(), Messages{told});
    EXPECT_FALSE(DamageNotice::toldUnplayable());
    EXPECT_EQ(errors.messages(),
              (Messages{told, "play by code sound bell", "play by code sound bell", "stop by code sound bell"}));

    com::kovra::errors::RejectedRecords unread;
    // Built from an empty node, this stands for a menu list that was lost. Horn might have been in
    // it, so nothing is told about horn and the count stays at the one line for bell.
    MainData::soundsMenu = std::make_shared<SoundsData>(platform::io::XmlNode(), unread);
    manager->playSound("horn");
    EXPECT_EQ(DamageNotice::toldLines().size(), 1u);
}

// A recorder of look-ups hears every sound the code asks for, found or not, with the
// lists it is held against: what a sweep takes out, one name at a time.
TEST_F(SoundTypesManagerTest, EverySoundTheCodeLooksUpIsSaidToARecorderFoundOrNot) {
    const std::string lists = useStartListsWithWalk();
    // Made after the lists are set up and before the first call, so that it hears just the two
    // look-ups below.
    const test_support::NamesHeard heard;

    manager->playSound("walk");
    manager->stopSound("bell");
    // Each line holds the kind, the lists and the id. Walk is found by a play and bell is missed
    // by a stop, and both are heard alike.
    EXPECT_EQ(heard.lines(), (Messages{"sound|" + lists + "|walk", "sound|" + lists + "|bell"}));
}

TEST_F(SoundTypesManagerTest, DisposingASetOnlyDisposesWhatIsLoadedAndReportsTheRest) {
    const SoundsData& set = load(sound("door", "single", "1", {"tm_door"}) + sound("bell", "single", "1", {"tm_bell"}) +
                                 sound("door", "single", "1", {"tm_door"}));
    // The set keeps both entries for door, so the disposal below really meets an id that it has
    // already dealt with.
    ASSERT_EQ(set.sounds().size(), 3u);
    errors.clear();  // the second "door" was reported when it was loaded

    // Keeps the type alive after the manager lets go of it, so that its cleared soundData can be
    // seen.
    const auto door = type("door");
    manager->disposeSounds(set);
    EXPECT_TRUE(errors.empty()) << "an id the set names twice is disposed once, without a report";
    EXPECT_EQ(type("door"), nullptr);
    EXPECT_EQ(type("bell"), nullptr);
    EXPECT_EQ(door->soundData, nullptr);

    // Now no id is loaded. There are two reports for three entries, as the repeated door is again
    // taken once.
    manager->disposeSounds(set);
    EXPECT_EQ(errors.messages(), (Messages{"dispose missing sound type door", "dispose missing sound type bell"}));
}

TEST_F(SoundTypesManagerTest, TypesStayInTheUpdateListWhileTheirEffectRunsInTheOrderTheyBegan) {
    load(sound("a", "single", "1", {"tm_a"}) + sound("b", "single", "1", {"tm_b"}) +
         sound("c", "single", "1", {"tm_c"}));
    manager->soundEvent(fade("b", SoundTypesManager::FADE, 3, 0), 0);
    manager->soundEvent(fade("a", SoundTypesManager::FADE, 3, 0), 0);
    manager->soundEvent(fade("c", SoundTypesManager::FADE, 5, 0), 0);
    // A second fade for b while its first has yet to run. It replaces the effect but must neither
    // add b twice nor move it to the end.
    manager->soundEvent(fade("b", SoundTypesManager::FADE, 3, 0.5), 0);
    EXPECT_EQ(manager->updatingSounds(), (Messages{"b", "a", "c"})) << "a restarted effect keeps its place";

    // A fade of 3 frames is still listed after 3 updates and leaves in the fourth.
    frames(3);
    EXPECT_EQ(manager->updatingSounds(), (Messages{"b", "a", "c"}));
    frames(1);
    EXPECT_EQ(manager->updatingSounds(), Messages{"c"}) << "two fades that end in one frame both leave in it";
    // Updates five and six: the fade of c has 5 frames, so it leaves in the sixth.
    frames(2);
    EXPECT_TRUE(manager->updatingSounds().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundTypesManagerTest, ClearingEndsEveryEffectWhereItIsAndKeepsTheTypes) {
    load(sound("wind", "single", "0.8", {"tm_wind"}));
    manager->soundEvent(fade("wind", SoundTypesManager::FADE, 10, 0), 0);
    // Only 4 of the 10 frames, so that clearing meets a fade in progress.
    frames(4);
    const double faded = type("wind")->volume();
    EXPECT_LT(faded, 0.8);

    manager->clearSounds();
    EXPECT_TRUE(manager->updatingSounds().empty());
    EXPECT_EQ(type("wind")->volume(), 0.8) << "its next play uses the definition's volume";
    // Twice the length of the cleared fade, so an effect that had survived would have moved the
    // volume by now.
    frames(20);
    EXPECT_EQ(type("wind")->volume(), 0.8);
    ASSERT_NE(type("wind"), nullptr);

    manager->soundEvent(fade("wind", SoundTypesManager::FADE, 2, 0.2), 0);
    EXPECT_EQ(manager->updatingSounds(), Messages{"wind"}) << "the manager takes effects again";
}

TEST_F(SoundTypesManagerTest, DisposingASetTakesItsIdsOutOfTheUpdateListAndLeavesTheOthers) {
    const SoundsData& birds =
        load(sound("gull", "single", "1", {"tm_gull"}) + sound("crow", "single", "1", {"tm_crow"}));
    load(sound("sea", "single", "1", {"tm_sea"}));
    // Sea starts between the two birds, so the disposal has to take out entries on both sides of
    // it and leave it in place.
    for (const char* id : {"gull", "sea", "crow"}) manager->soundEvent(fade(id, SoundTypesManager::FADE, 30, 0), 0);
    frames(2);

    manager->disposeSounds(birds);
    EXPECT_EQ(manager->updatingSounds(), Messages{"sea"});
    // With the 2 before, this makes 42 updates, enough for the 30 frames of sea to run out.
    frames(40);
    EXPECT_TRUE(manager->updatingSounds().empty());
    EXPECT_TRUE(errors.empty());
}

// A type whose stop sets off the disposal of its own set, as game code reacting to the end
// of a sound may: the fade's completion then ends inside a disposed type.
class SelfDisposingSound : public SoundIdBasic {
public:
    static std::shared_ptr<SelfDisposingSound> create(std::shared_ptr<SoundData> data, SoundTypesManager& manager,
                                                      const SoundsData*& set) {
        // The constructor is private, so make_shared cannot reach it. The call to init comes once
        // the object is complete and owned.
        std::shared_ptr<SelfDisposingSound> sound(new SelfDisposingSound(std::move(data), manager, set));
        sound->init();
        return sound;
    }
    // The base class stops first, so the type is already silent when the disposal begins.
    void stop() override {
        SoundIdBasic::stop();
        // Once for the whole set: its other types stop while it is disposed.
        if (const SoundsData* set = std::exchange(set_, nullptr)) manager_.disposeSounds(*set);
    }

private:
    SelfDisposingSound(std::shared_ptr<SoundData> data, SoundTypesManager& manager, const SoundsData*& set)
        : SoundIdBasic(std::move(data)), manager_(manager), set_(set) {}
    SoundTypesManager& manager_;
    // A reference to the manager's own pointer and not a copy: the first type to stop empties it
    // for every type of that manager.
    const SoundsData*& set_;
};

class SelfDisposingManager : public SoundTypesManager {
public:
    // Made beside the shared manager, so its construction is reported as "this is a Singleton";
    // the test clears that before it compares errors.
    SelfDisposingManager() : SoundTypesManager(nullptr) {}
    // While this is null, a stop is an ordinary stop. The set belongs to the test and has to
    // outlive its disposal.
    const SoundsData* set = nullptr;

protected:
    // Puts the self-disposing type in place of each type the manager builds, whatever type name
    // the definition gives.
    std::shared_ptr<SoundIdBasic> createSound(const std::shared_ptr<SoundData>& soundData) override {
        auto sound = SelfDisposingSound::create(soundData, *this, set);
        return sound;
    }
};

TEST_F(SoundTypesManagerTest, AFadeWhoseEndDisposesItsOwnSetCompletesOnceAndReleasesEverything) {
    SelfDisposingManager own;
    // Parsed without the fixture's load, which would put the types into the shared manager and not
    // into this one.
    const SoundsData set = parse(sound("last", "single", "1", {"tm_last"}) + sound("next", "single", "1", {"tm_next"}));
    own.set = &set;
    own.loadSounds(set);
    // A weak pointer, since a shared one held here would keep the type alive and hide whether
    // everything else released it.
    std::weak_ptr<SoundIdBasic> last = own.getSoundById("last");
    own.soundEvent(fade("next", SoundTypesManager::FADE, 6, 0), 0);
    own.soundEvent(fade("last", SoundTypesManager::FADE_STOP, 2, 0), 0);
    errors.clear();

    // The 2-frame fade of last completes in the third update. Its stop disposes the set while next
    // is only part way through its 6 frames.
    for (int frame = 0; frame < 3; ++frame) own.coreUpdate();
    EXPECT_EQ(own.getSoundById("last"), nullptr);
    EXPECT_EQ(own.getSoundById("next"), nullptr) << "disposed within the same walk, before its turn";
    EXPECT_TRUE(own.updatingSounds().empty());
    EXPECT_TRUE(last.expired());
    // More updates than next had left, so a forgotten effect or a second completion would show up
    // in the errors.
    for (int frame = 0; frame < 10; ++frame) own.coreUpdate();
    EXPECT_EQ(errors.messages(), Messages{});
}

TEST_F(SoundTypesManagerTest, ATypeDisposedDuringItsFadeLeavesTheListQuietly) {
    load(sound("drip", "single", "1", {"tm_drip"}));
    manager->soundEvent(fade("drip", SoundTypesManager::FADE, 10, 0), 0);
    frames(2);
    // Disposed directly and not through the manager, so the id stays known there: the second call
    // still finds the type, and the later event and play are not reported as missing.
    type("drip")->dispose();
    type("drip")->dispose();
    // One update is enough to drop it, although its fade had 8 of its 10 frames to go.
    frames(1);
    EXPECT_TRUE(manager->updatingSounds().empty());
    // The disposed type must not take up a new effect. Three updates are too few for a 10-frame
    // fade to end, so an empty list means that it never began or was dropped at once.
    manager->soundEvent(fade("drip", SoundTypesManager::FADE, 10, 0), 0);
    manager->playSound("drip");
    frames(3);
    EXPECT_TRUE(manager->updatingSounds().empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
