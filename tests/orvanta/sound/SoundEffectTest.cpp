/*
 * Plays sound types through the manager, starts fades and distance effects on them with
 * soundEvent, and steps them one frame at a time. A host tick fires the frame event that runs the
 * manager's update, and the result is read at three depths: the type's own volume, the volume on
 * its channel, and the loudness of the rendered samples. Sounds must be loaded and played before
 * an effect is started. The camera, sound manager, audio engine and entities controller are shared
 * by the whole process, so the fixture sets up the state it needs and lets go of what points into
 * it.
 */
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/IRunningEntities.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/sound/EntityPlaces.h"
#include "orvanta/sound/SoundTypesFixture.h"
#include "platform/core/Event.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundManager;
using com::kovra::view::ViewController;
using orvanta::data::sound::SoundEventData;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::IRunningEntities;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::sound::SoundTypesManager;
using platform::media::AudioEngine;
using Messages = std::vector<std::string>;

// Given as a fade's final volume where the event is to count as having none.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The running level as the distance effect sees it: one entity, at index 0.
class OneEntityLevel : public IRunningEntities {
public:
    int numEntities() const override { return 1; }
    // Null for other indexes, which the place lookup installed by the fixture turns into "no
    // position".
    std::shared_ptr<EntityComposer> entityComposer(int entityId) const override {
        return entityId == 0 ? entity : nullptr;
    }
    std::optional<int> actionForBubble(int) const override { return std::nullopt; }
    std::shared_ptr<const orvanta::data::entity::BubbleData> bubbleData(int) const override { return nullptr; }

    // Public so that a test can move the entity while an effect is running.
    std::shared_ptr<EntityComposer> entity = std::make_shared<EntityComposer>();
};

// The effects of sound types (each sound's SoundEffect), stepped by a headless host whose
// frame loop runs the manager's update, with the game's root view (and so its camera) on
// the host's stage, a level of one entity at (1000, 500), and the audio the host renders
// captured.
class SoundEffectTest : public test_support::SoundTypesFixture {
protected:
    SoundEffectTest() {
        // The host sets the shared clock only when it moves it: back to this host's 0 ms,
        // or loads posted now would wait for an earlier test's time.
        host.advanceTime(0);
        host.stage().addEventListener(platform::core::Event::ENTER_FRAME,
                                      [this](platform::core::Event&) { manager->coreUpdate(); });
        host.stage().addChild(ViewController::getInstance());
        // The fractions show that the effect works with whole coordinates: the exact volumes
        // expected below come out only if the entity counts as standing at (1000, 500).
        level->entity->setX(1000.7);
        level->entity->setY(500.2);
        AppCommunicationHelper::entitiesController = level;
        // As a level's entities install it.
        orvanta::sound::EntityPlaces::install([](int id) -> std::optional<platform::display::Point> {
            const auto entity = AppCommunicationHelper::getEntityComposer(id);
            if (entity == nullptr) return std::nullopt;
            return platform::display::Point{entity->x(), entity->y()};
        });
        // The camera belongs to a shared view and keeps the reference of an earlier test. From
        // here the entity is 200 away across and 50 down, which the distance tests rely on.
        reference(1200, 550);
        AudioEngine::main().captureInto(&captured);
    }
    ~SoundEffectTest() override {
        // The engine outlives the fixture and holds a bare pointer to the captured samples, so it
        // must be detached before that vector is destroyed.
        AudioEngine::main().captureInto(nullptr);
        AppCommunicationHelper::entitiesController.reset();
    }

    // A failed ASSERT returns from this helper only, not from the calling test, which then goes on
    // with the old reference.
    static void reference(int x, int y) {
        const auto& camera = ViewController::getInstance()->cameraController();
        ASSERT_NE(camera, nullptr);
        camera->currentReferenceX = x;
        camera->currentReferenceY = y;
    }
    // Loading finishes in the host's frame loop, so one tick has to pass before the sounds are
    // ready.
    void loadReady(const std::string& soundElements) {
        load(soundElements);
        host.tick();
    }
    // The volume on the channel, so the master volume and mute are already in it. The answer -1
    // means no such sound or no channel, which keeps that case apart from a silent 0.
    static double heard(const std::string& name) {
        const auto sound = SoundManager::getInstance().getSoundById(name);
        return sound && sound->mainChannel() ? sound->mainChannel()->soundTransform().volume : -1;
    }
    // One frame; the loudness (RMS of both channels) of the audio it rendered, measured
    // after the mixer's volume ramp over whole periods of the tone.
    double tickLoudness() {
        // Samples are interleaved in pairs, left and right, so half their number is the count of
        // frames.
        const std::size_t from = captured.size() / 2;
        host.tick();
        const std::size_t period = platform::media::PcmData::SAMPLE_RATE / static_cast<std::size_t>(TONE_HZ);
        const std::size_t start = from + platform::media::Mixer::RAMP_FRAMES + 32;
        const std::size_t end = captured.size() / 2;
        // Too little audio for one period. This also keeps the unsigned subtraction below from
        // wrapping round when the frame ended before the ramp did.
        if (end < start + period) return -1;
        // Rounds down to whole periods, since a part of a wave would shift the mean: with a period
        // of 100 and 730 frames left, 700 are measured.
        const std::size_t frames = (end - start) / period * period;
        double sum = 0;
        for (std::size_t i = start * 2; i < (start + frames) * 2; ++i) sum += captured[i] * captured[i];
        return std::sqrt(sum / static_cast<double>(frames * 2));
    }
    // Plays the type and answers the loudness of a frame of it at its present volume.
    double playAndMeasure(const std::string& id) {
        manager->playSound(id);
        // The frame in which the sound starts is rendered and thrown away; the next one is
        // measured.
        tickLoudness();
        return tickLoudness();
    }

    platform::host::HeadlessHost host{{.width = 64, .height = 36}};
    std::shared_ptr<OneEntityLevel> level = std::make_shared<OneEntityLevel>();
    std::vector<float> captured;
};

// The curve a fade is expected to follow, fast at first and flat at the end. From 1 to 0 over 30
// frames, update 15 has t = 0.5, so three quarters of the way is done and the volume is 0.25.
// Update 0 gives the start value.
double easeOut(double start, double final, int update, int frames) {
    const double t = static_cast<double>(update) / frames;
    return start + (final - start) * (2 * t - t * t);
}

// A fade of N frames takes N + 1 ticks: the first N set the curve at updates 0 to N - 1, so the
// first leaves the start value, and one more sets the exact final value and takes the type off the
// updating list. From 0.2 to 0.9 over 10 frames, update 5 gives 0.2 + 0.7 * 0.75 = 0.725. A fade
// between equal values still runs its full length.
TEST_F(SoundEffectTest, AFadeSetsTheEasedVolumeOnEachOfItsFramesAndEndsAtItsFinalValue) {
    struct Case {
        int frames;
        double start;
        double final;
    };
    const std::vector<Case> cases{{30, 1, 0}, {10, 0.2, 0.9}, {4, 0.5, 0.5}, {1, 0.6, 0.1}};
    loadReady(sound("wave", "single", "1", {"t_wave"}));
    manager->playSound("wave");
    for (const auto& c : cases) {
        // Set before the event, because a fade starts from the volume the type has at that moment.
        type("wave")->volume(c.start);
        manager->soundEvent(fade("wave", SoundTypesManager::FADE, c.frames, c.final), 0);
        for (int update = 0; update < c.frames; ++update) {
            host.tick();
            EXPECT_NEAR(type("wave")->volume(), easeOut(c.start, c.final, update, c.frames), 1e-12)
                << c.frames << " frames, update " << update + 1;
            EXPECT_EQ(manager->updatingSounds(), Messages{"wave"});
        }
        host.tick();
        EXPECT_EQ(type("wave")->volume(), c.final) << c.frames;
        EXPECT_DOUBLE_EQ(heard("t_wave"), c.final) << c.frames;
        EXPECT_TRUE(manager->updatingSounds().empty()) << c.frames;
    }
    EXPECT_TRUE(errors.empty());
}

// Measures the samples instead of the volume fields. Dividing by the loudness at volume 1 makes
// the result comparable with the curve, whatever the level of the tone. The volume set in a tick
// is already heard in the audio of that tick, once the ramp has passed.
TEST_F(SoundEffectTest, TheRenderedFadeFollowsTheEaseOutCurveFrameByFrame) {
    loadReady(sound("tone", "single", "1", {"t_tone"}));
    const double full = playAndMeasure("tone");
    ASSERT_GT(full, 0.2);

    manager->soundEvent(fade("tone", SoundTypesManager::FADE, 30, 0), 0);
    for (int update = 0; update < 30; ++update) {
        EXPECT_NEAR(tickLoudness() / full, easeOut(1, 0, update, 30), 0.02) << "frame " << update + 1;
    }
    EXPECT_LT(tickLoudness() / full, 0.001) << "silent once the fade is over";
}

// After ten ticks the last update on the curve is number 9: t = 0.9 gives 0.99 of the way, so the
// volume is 0.009 and the type still counts as playing. The eleventh tick stops it, and the stop
// also restores the volume, so the next play does not start silent.
TEST_F(SoundEffectTest, AFadeThatStopsStopsOnTheUpdateAfterItsLastFrame) {
    loadReady(sound("horn", "single", "0.9", {"t_horn"}));
    manager->playSound("horn");
    manager->soundEvent(fade("horn", SoundTypesManager::FADE_STOP, 10, 0), 0);
    host.tick(10);
    EXPECT_EQ(type("horn")->currentId, "t_horn");
    EXPECT_NEAR(type("horn")->volume(), easeOut(0.9, 0, 9, 10), 1e-12);
    EXPECT_EQ(manager->updatingSounds(), Messages{"horn"});

    host.tick();
    EXPECT_EQ(type("horn")->currentId, std::nullopt);
    EXPECT_EQ(type("horn")->volume(), 0.9) << "back to the definition's volume";
    EXPECT_FALSE(SoundManager::getInstance().getSoundById("t_horn")->isPlaying());
    EXPECT_TRUE(manager->updatingSounds().empty());
}

// Zero or fewer frames leave nothing to spread the change over: the volume goes to the
// final value at the event, and the fade completes (with its stop) on its first update.
TEST_F(SoundEffectTest, AFadeOfNoFramesJumpsToItsFinalValueAtOnce) {
    loadReady(sound("bell", "single", "0.8", {"t_bell"}));
    for (const int frames : {0, -1, -30}) {
        for (const int action : {SoundTypesManager::FADE, SoundTypesManager::FADE_STOP}) {
            const std::string what = std::to_string(frames) + " frames, action " + std::to_string(action);
            manager->playSound("bell");
            manager->soundEvent(fade("bell", action, frames, 0.3), 0);
            // Checked before the tick: the event itself has already changed both the type and its
            // channel.
            EXPECT_EQ(type("bell")->volume(), 0.3) << what;
            EXPECT_DOUBLE_EQ(heard("t_bell"), 0.3) << what;
            host.tick();
            EXPECT_TRUE(manager->updatingSounds().empty()) << what;
            EXPECT_EQ(type("bell")->currentId.has_value(), action == SoundTypesManager::FADE) << what;
            EXPECT_EQ(type("bell")->volume(), action == SoundTypesManager::FADE ? 0.3 : 0.8) << what;
            // After a plain fade this ends the sound, so that the next round starts afresh. After
            // a fade that stops, the type is already silent, and stopping it again must report
            // nothing, as the check after the loops shows.
            manager->stopSound("bell");
        }
    }
    EXPECT_TRUE(errors.empty());
}

// NaN and infinity fall back to the type's defined 0.6, while a finite value out of range is
// brought to the nearer end, 2 to 1 and -1 to 0. The report comes with the event, and the frames
// that follow add none.
TEST_F(SoundEffectTest, AFadeWithoutAUsableFinalVolumeIsReportedAndGoesToTheTypesOwnVolume) {
    struct Case {
        double final;
        double reached;
        std::string report;
    };
    const std::vector<Case> cases{
        {kNaN, 0.6, "sound fade without final volume for gate"},
        {std::numeric_limits<double>::infinity(), 0.6, "sound volume not a finite number for gate: Infinity"},
        {2, 1, "sound volume out of range for gate: 2"},
        {-1, 0, "sound volume out of range for gate: -1"},
    };
    loadReady(sound("gate", "single", "0.6", {"t_gate"}));
    manager->playSound("gate");
    for (const auto& c : cases) {
        // Differs from the defined 0.6, so that falling back to the definition cannot be mistaken
        // for keeping the current volume.
        type("gate")->volume(0.2);
        errors.clear();
        manager->soundEvent(fade("gate", SoundTypesManager::FADE, 5, c.final), 0);
        EXPECT_EQ(errors.messages(), Messages{c.report});
        for (int update = 0; update < 5; ++update) {
            host.tick();
            // The channel must hold a usable volume on the way as well, not just at the end.
            EXPECT_TRUE(std::isfinite(heard("t_gate")));
            EXPECT_GE(heard("t_gate"), 0);
            EXPECT_LE(heard("t_gate"), 1);
        }
        host.tick();
        EXPECT_EQ(type("gate")->volume(), c.reached) << c.report;
        EXPECT_EQ(errors.messages(), Messages{c.report}) << "one report per fade";
    }
}

// This action drops the volume to 0 and fades up, starting the sound only if the type is not
// sounding yet. The river has played for 30 frames by then, so a restart would show as a position
// smaller than the one noted before the event.
TEST_F(SoundEffectTest, AFadeUpFromSilenceOnASoundingLoopDoesNotRestartIt) {
    loadReady(sound("river", "loop", "0.7", {"t_river"}) + sound("chime", "single", "0.7", {"t_chime"}));
    manager->playSound("river");
    host.tick(30);
    const int position = type("river")->currentPosition();

    for (const char* id : {"river", "chime"})
        manager->soundEvent(fade(id, SoundTypesManager::FADE_PLAY_FROM0, 8, 0.9), 0);
    EXPECT_EQ(heard("t_river"), 0) << "silent at once";
    EXPECT_EQ(type("chime")->currentId, "t_chime") << "a type that was not sounding starts";
    host.tick();
    EXPECT_GT(type("river")->currentPosition(), position) << "the loop goes on";
    // With the tick before it this makes nine: eight for the frames of the fade and one for the
    // final value.
    host.tick(8);
    EXPECT_EQ(type("river")->volume(), 0.9);
    EXPECT_EQ(type("chime")->volume(), 0.9);
    EXPECT_TRUE(manager->updatingSounds().empty());
}

// The share lost is the sum of both axes, each distance divided by its span: 200 / 400 + 50 / 200
// = 0.75, which leaves 0.25 of the base. A sum above 1 gives 0, not a negative volume. An axis
// with a span of 0 or less takes no part.
TEST_F(SoundEffectTest, TheDistanceToTheCameraReferenceAttenuatesTheBaseVolume) {
    struct Case {
        std::string name;
        std::string base;
        int disX;
        int disY;
        int referenceX;
        int referenceY;
        double expected;
        Messages reports;
    };
    const std::vector<Case> cases{
        {"both axes", "1", 400, 200, 1200, 550, 0.25, {}},
        {"either side", "1", 400, 200, 800, 450, 0.25, {}},
        {"at the limit", "1", 400, 200, 1450, 500, 0, {}},
        {"farther: never below 0", "1", 400, 200, 4000, 3000, 0, {}},
        {"the base volume, not the current one", "0.8", 400, 200, 1200, 550, 0.2, {}},
        {"no horizontal span: only the vertical distance counts", "1", 0, 200, 1200, 550, 0.75, {}},
        {"no span at all", "1", 0, 0, 3000, 3000, 1, {}},
        {"a span below 0 is reported and does not attenuate",
         "1",
         -400,
         200,
         1200,
         550,
         0.75,
         {"sound distance below 0 for near: -400"}},
    };
    for (const auto& c : cases) {
        const auto& set = load(sound("near", "single", c.base, {"t_near"}));
        manager->playSound("near");
        // Shows that the base volume is what counts: with base 0.8 the result is 0.2, where the
        // current 0.3 would have given 0.075.
        type("near")->volume(0.3);
        reference(c.referenceX, c.referenceY);
        errors.clear();
        manager->soundEvent(distance("near", c.disX, c.disY), 0);
        host.tick();
        EXPECT_DOUBLE_EQ(type("near")->volume(), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(heard("t_near"), c.expected) << c.name;
        EXPECT_EQ(errors.messages(), c.reports) << c.name;
        // The cases share one type name, so the set must go before the next case loads its own
        // base volume.
        manager->disposeSounds(set);
    }
}

// The volume is worked out on update 1 and next on update 7. The five ticks after the move cover
// updates 2 to 6 and must still show the old 0.25.
TEST_F(SoundEffectTest, TheDistanceIsRecomputedOnEverySixthUpdateAndRunsUntilStopped) {
    loadReady(sound("mill", "loop", "1", {"t_mill"}));
    manager->playSound("mill");
    manager->soundEvent(distance("mill", 400, 200), 0);
    host.tick();
    EXPECT_DOUBLE_EQ(type("mill")->volume(), 0.25);

    // The reference now stands where the entity was when the effect began, so the next calculation
    // gives the full volume. Had the effect followed the entity to 5000, it would give 0.
    reference(1000, 500);
    level->entity->setX(5000);  // read when the effect began, not followed
    host.tick(5);
    EXPECT_DOUBLE_EQ(type("mill")->volume(), 0.25);
    host.tick();
    EXPECT_DOUBLE_EQ(type("mill")->volume(), 1);
    host.tick(100);
    EXPECT_EQ(manager->updatingSounds(), Messages{"mill"});

    manager->stopSound("mill");
    // The type leaves the updating list on the next update after the stop.
    host.tick();
    EXPECT_TRUE(manager->updatingSounds().empty());
}

// Covers both directions: a fade that takes over from a distance, and a distance that takes over
// from a fade. A type has one effect at a time, and the new one begins where the old one left the
// volume.
TEST_F(SoundEffectTest, ANewEffectReplacesTheRunningOne) {
    loadReady(sound("pump", "single", "1", {"t_pump"}) + sound("fan", "single", "1", {"t_fan"}));
    manager->playSound("pump");
    manager->playSound("fan");

    manager->soundEvent(distance("pump", 400, 200), 0);
    host.tick();
    manager->soundEvent(fade("pump", SoundTypesManager::FADE, 10, 1), 0);
    // So far away that a distance effect still at work would bring the volume to 0.
    reference(4000, 4000);
    host.tick();
    EXPECT_DOUBLE_EQ(type("pump")->volume(), 0.25) << "the fade starts from the attenuated volume";
    // Runs past the point where the old effect would have calculated again. Update 6 of 10 is 0.84
    // of the way from 0.25 to 1, which is 0.88.
    host.tick(6);
    EXPECT_NEAR(type("pump")->volume(), easeOut(0.25, 1, 6, 10), 1e-12) << "no attenuation any more";

    reference(1200, 550);
    manager->soundEvent(fade("fan", SoundTypesManager::FADE, 30, 0), 0);
    manager->soundEvent(distance("fan", 400, 200), 0);
    EXPECT_EQ(manager->updatingSounds(), (Messages{"pump", "fan"})) << "listed once";
    // Had the fade gone on instead, its seventh update would have left the volume at 0.64.
    host.tick(7);
    EXPECT_DOUBLE_EQ(type("fan")->volume(), 0.25);
    EXPECT_TRUE(errors.empty());
}

// An effect that finds no position for its entity does not begin, so the type never joins the
// updating list and keeps its volume.
TEST_F(SoundEffectTest, ADistanceWithoutItsEntityIsReportedAndChangesNothing) {
    loadReady(sound("far", "single", "0.5", {"t_far"}));
    manager->playSound("far");
    manager->soundEvent(distance("far", 400, 200), 3);
    EXPECT_EQ(errors.messages(), Messages{"sound distance without entity 3 for far"});
    // Now there is no level at all, so even entity 0, known until here, has no position.
    AppCommunicationHelper::entitiesController.reset();
    manager->soundEvent(distance("far", 400, 200), 0);
    host.tick();
    EXPECT_EQ(type("far")->volume(), 0.5);
    EXPECT_TRUE(manager->updatingSounds().empty());
}

// The same sum as above, heard in the samples: the entity is 0.75 of the span away, so a quarter
// remains. The base of 0.8 cancels out in the ratio.
TEST_F(SoundEffectTest, TheRenderedDistanceAttenuationIsAQuarterOfTheBase) {
    loadReady(sound("stream", "single", "0.8", {"t_stream"}));
    const double base = playAndMeasure("stream");
    ASSERT_GT(base, 0.1);
    manager->soundEvent(distance("stream", 400, 200), 0);
    EXPECT_NEAR(tickLoudness() / base, 0.25, 0.01);
}

// The master volume multiplies what each type has of its own: at 0.5 the channels carry 0.5 and
// 0.25, and the mix falls by the same half.
TEST_F(SoundEffectTest, TheMasterVolumeAndMuteScaleEveryChannel) {
    loadReady(sound("left", "single", "1", {"t_left"}) + sound("right", "single", "0.5", {"t_right"}));
    manager->playSound("left");
    manager->playSound("right");
    tickLoudness();
    const double both = tickLoudness();
    ASSERT_GT(both, 0.2);

    SoundManager::getInstance().generalVolume(0.5);
    EXPECT_NEAR(tickLoudness() / both, 0.5, 0.01);
    EXPECT_DOUBLE_EQ(heard("t_left"), 0.5);
    EXPECT_DOUBLE_EQ(heard("t_right"), 0.25);

    SoundManager::getInstance().mute(true);
    EXPECT_LT(tickLoudness() / both, 0.001);
    // Three frames and the closing update write volumes to a muted type; the channel has to stay
    // at 0 throughout the mute.
    manager->soundEvent(fade("left", SoundTypesManager::FADE, 3, 1), 0);
    host.tick(4);
    EXPECT_EQ(heard("t_left"), 0) << "a fade does not undo the mute";

    SoundManager::getInstance().mute(false);
    type("left")->volume(1);
    // After the unmute the mix is expected at its first loudness, the one measured before the
    // master was set to 0.5.
    EXPECT_NEAR(tickLoudness() / both, 1, 0.01);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
