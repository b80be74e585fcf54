/*
 * Loads sounds from URLs and checks what each load tells its listeners and leaves in the Sound. A
 * test writes its files into a scratch folder, starts a load and then runs the main EventQueue,
 * where the outcome arrives and is noted in `events_` as text. Decoding can also be started ahead
 * into a shared store, or be taken in when a worker finishes, in which case the tests tick until
 * something is heard. The queue, the store and the delivery mode outlive a single test, so the
 * fixture clears the queue on both sides and puts the delivery mode back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/media/DecodedSounds.h"
#include "platform/media/PcmData.h"
#include "platform/media/Sound.h"
#include "support/Mp3Writer.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Event;
using platform::core::EventQueue;
using platform::core::UncaughtError;
using platform::core::UncaughtErrors;
using platform::library::IOErrorEvent;
using platform::media::PcmData;
using platform::media::Sound;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventQueue::main().clear();
        // Made absolute because a URL built from a relative path is refused.
        folder_ = std::filesystem::absolute(test_support::scratchFolder("sound-load"));
        tonePath_ = folder_ / "tone.mp3";
        // One second of stereo: later expectations of 1000 ms and of 44100 * 2 samples rest on
        // this.
        test_support::writeMp3(tonePath_, test_support::sineWave(440, 1000, 2), 2);
    }
    void TearDown() override {
        EventQueue::main().clear();
        // One test changes this mode; restoring it here also covers a test that leaves early
        // through a failed ASSERT.
        platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::AtNextTick);
    }

    // Ticks until `done` holds, a millisecond apart, as a real-time host does.
    static void tickUntil(const std::function<bool()>& done) {
        // Bounded, so a load that never answers ends in a failed expectation after some seconds
        // instead of hanging the run.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EventQueue::main().deliverDue();
        }
    }

    static std::string urlOf(const std::filesystem::path& path) { return "file://" + path.generic_string(); }

    void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Records what the sound dispatches.
    void listen(Sound& sound) {
        // The listeners write into the fixture, not into the sound, so the events can still be
        // compared when the sound is gone.
        sound.addEventListener(Sound::COMPLETE, [this](Event&) { events_.push_back("complete"); });
        sound.addEventListener(IOErrorEvent::IO_ERROR, [this](Event& event) {
            // The cast is unchecked and relies on IO_ERROR events being IOErrorEvent objects.
            events_.push_back("ioError: " + static_cast<IOErrorEvent&>(event).text());
        });
    }

    std::filesystem::path folder_;
    std::filesystem::path tonePath_;
    std::vector<std::string> events_;
};

TEST_F(SoundTest, LoadsOnTheNextDeliveryAndCompletesOnce) {
    Sound sound;
    listen(sound);
    sound.load(urlOf(tonePath_));
    // Until the queue runs, the sound acts as if nothing had been asked of it: no event, no
    // length, and no channel from play().
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_EQ(sound.length(), 0);
    EXPECT_EQ(sound.play(), nullptr);

    EventQueue::main().deliverDue();
    EXPECT_EQ(events_, (std::vector<std::string>{"complete"}));
    EXPECT_TRUE(sound.isLoaded());
    EXPECT_DOUBLE_EQ(sound.length(), 1000.0);

    // A further delivery shows that the completion is not repeated.
    EventQueue::main().deliverDue();
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(SoundTest, AFileDecodedAheadIsKeptAndEveryLoadSharesItsSamples) {
    // The wait below ends at the first nonzero count and the total is compared exactly, so the
    // shared store has to be empty when this test begins.
    auto& store = platform::media::DecodedSounds::shared();
    Sound::decodeAhead(urlOf(tonePath_));
    // The worker tells nobody when it is done.
    for (int i = 0; i < 5000 && store.keptBytes() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // 44100 frames of two 16-bit samples: 176400 bytes.
    EXPECT_EQ(store.keptBytes(), 44100u * 2 * sizeof(std::int16_t));

    Sound first;
    Sound second;
    first.load(urlOf(tonePath_));
    second.load(urlOf(tonePath_));
    EventQueue::main().deliverDue();
    ASSERT_TRUE(first.isLoaded());
    EXPECT_EQ(first.pcm(), second.pcm());
    // Unchanged after two loads: neither added samples of its own to the store.
    EXPECT_EQ(store.keptBytes(), 44100u * 2 * sizeof(std::int16_t));
}

TEST_F(SoundTest, AReadySoundIsLoadedAtOnce) {
    const std::vector<std::int16_t> samples(44100, 0);
    Sound sound(PcmData::view(samples, 1));
    EXPECT_TRUE(sound.isLoaded());
    EXPECT_DOUBLE_EQ(sound.length(), 1000.0);
    // No completion is queued, as there was no load to complete.
    EXPECT_EQ(EventQueue::main().pending(), 0u);
}

// Every way a file can fail to be a sound gives one "ioError" with the stream error's
// text, the URL and why, and leaves the sound silent.
TEST_F(SoundTest, AFileThatIsNoSoundGivesAnIoErrorWithTheUrlAndTheReason) {
    // Opening a named pipe for reading normally blocks until a writer comes, so the load has to
    // refuse it without waiting; the last expectation of this test checks that.
    test_support::StuckFifo pipe(folder_ / "pipe.mp3");
    std::filesystem::create_directories(folder_ / "folder.mp3");
    writeFile(folder_ / "empty.mp3", {});
    writeFile(folder_ / "text.mp3", std::vector<std::uint8_t>(4000, 'x'));
    const auto huge = folder_ / "huge.mp3";
    writeFile(huge, {});
    // Growing the file sets its size without writing the content, and one byte over is the
    // smallest size beyond the limit.
    std::filesystem::resize_file(huge, static_cast<std::uintmax_t>(Sound::MAX_FILE_BYTES) + 1);
    const auto bytes = test_support::encodeMp3(test_support::sineWave(440, 500, 1), 1);
    // The start of a real encoding: it begins as an MP3 does, yet has to be refused.
    writeFile(folder_ / "headerOnly.mp3", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 300));

    struct Case {
        std::string url;
        // Left empty where the wording is not pinned down; the length check below still demands
        // that some reason is given.
        std::string reason;
    };
    const std::vector<Case> cases = {
        {urlOf(folder_ / "missing.mp3"), "No such file or directory"},
        {urlOf(pipe.path()), ""},
        {urlOf(folder_ / "folder.mp3"), "Is a directory"},
        {urlOf(folder_ / "empty.mp3"), "the file is empty"},
        {urlOf(folder_ / "text.mp3"), ""},
        {urlOf(huge), "the file is larger than the limit"},
        {urlOf(folder_ / "headerOnly.mp3"), ""},
        {"file://relative/tone.mp3", "not an absolute path"},
        {"http://example.org/tone.mp3", "not a file URL"},
    };
    for (const Case& c : cases) {
        events_.clear();
        Sound sound;
        listen(sound);
        sound.load(c.url);
        EventQueue::main().deliverDue();
        ASSERT_EQ(events_.size(), 1u) << c.url;
        const std::string prefix = "ioError: Error #2032: Stream Error. URL: " + c.url + " (";
        EXPECT_TRUE(events_[0].starts_with(prefix)) << events_[0];
        EXPECT_TRUE(events_[0].ends_with(c.reason + ")")) << events_[0];
        // With an empty reason the text would be the prefix and ")", exactly prefix.size() + 1
        // long, so anything longer holds at least one character of a reason.
        EXPECT_GT(events_[0].size(), prefix.size() + 1) << "a reason is given: " << events_[0];
        EXPECT_FALSE(sound.isLoaded()) << c.url;
        EXPECT_EQ(sound.length(), 0) << c.url;
    }
    EXPECT_FALSE(pipe.rescuedAReader());
}

TEST_F(SoundTest, AnIoErrorNobodyHearsIsUncaught) {
    std::vector<UncaughtError> uncaught;
    const auto previous = UncaughtErrors::setHandler([&](const UncaughtError& error) { uncaught.push_back(error); });
    Sound sound;
    sound.load(urlOf(folder_ / "missing.mp3"));
    EventQueue::main().deliverDue();
    // The handler refers to the local `uncaught`, so it has to be replaced before that vector
    // goes, and before an ASSERT can leave the test.
    UncaughtErrors::setHandler(previous);

    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_EQ(uncaught[0].kind, UncaughtError::Kind::ErrorEvent);
    EXPECT_TRUE(uncaught[0].text.starts_with("Error #2032: Stream Error. URL: file:///")) << uncaught[0].text;
}

// Neither a closed load nor one of a sound that is gone may deliver anything later.
TEST_F(SoundTest, CloseOrDestructionCancelsAPendingLoad) {
    Sound closed;
    listen(closed);
    closed.load(urlOf(tonePath_));
    closed.close();
    {
        // Leaving this scope destroys the sound while its load is still in progress.
        auto destroyed = std::make_unique<Sound>();
        listen(*destroyed);
        destroyed->load(urlOf(tonePath_));
    }
    // Cancelling takes the work out of the queue; it does not leave an entry behind that later
    // finds nothing to do.
    EXPECT_EQ(EventQueue::main().pending(), 0u);
    EventQueue::main().deliverDue();
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(closed.isLoaded());

    closed.close();  // nothing in progress: nothing happens
    // A closed sound can be loaded again and keeps its listeners. The single "complete" belongs to
    // this load, not to the cancelled one.
    closed.load(urlOf(tonePath_));
    EventQueue::main().deliverDue();
    EXPECT_EQ(events_, (std::vector<std::string>{"complete"}));
}

TEST_F(SoundTest, ASecondLoadReplacesTheOneInProgress) {
    const auto shortTone = folder_ / "short.mp3";
    test_support::writeMp3(shortTone, test_support::sineWave(440, 250, 1), 1);
    Sound sound;
    listen(sound);
    // This load would end in an ioError, so a lone "complete" and a length of 250 ms can come only
    // from the second one.
    sound.load(urlOf(folder_ / "missing.mp3"));
    sound.load(urlOf(shortTone));
    EventQueue::main().deliverDue();
    EXPECT_EQ(events_, (std::vector<std::string>{"complete"}));
    EXPECT_DOUBLE_EQ(sound.length(), 250.0);
}

// The registry above releases a sound from inside its own completion.
TEST_F(SoundTest, AListenerMayReleaseTheSoundItHears) {
    auto sound = std::make_shared<Sound>();
    std::weak_ptr<Sound> watched = sound;
    int calls = 0;
    // Drops the only strong reference while the sound is still dispatching.
    const auto release = [&](Event&) {
        ++calls;
        sound.reset();
    };
    sound->addEventListener(Sound::COMPLETE, release);
    // Still called after the release, so the dispatch has to keep the sound alive until its last
    // listener has run; `watched` then shows that nothing holds it afterwards.
    sound->addEventListener(Sound::COMPLETE, [&](Event&) { ++calls; });
    sound->load(urlOf(tonePath_));
    EventQueue::main().deliverDue();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(watched.expired());
}

// Decoded on a worker and taken in at whichever tick follows its end, a load tells the
// same as one taken in at the next tick; a sound gone before then hears nothing.
TEST_F(SoundTest, TakenInWhenFinishedALoadGivesTheSameEvents) {
    using Delivery = platform::core::BackgroundJobs::Delivery;
    writeFile(folder_ / "text.mp3", std::vector<std::uint8_t>(4000, 'x'));
    const std::vector<std::string> urls{urlOf(tonePath_), urlOf(folder_ / "missing.mp3"), urlOf(folder_ / "text.mp3"),
                                        "file://relative/tone.mp3"};
    // Indexed by the delivery mode: 0 for AtNextTick, 1 for WhenFinished.
    std::vector<std::vector<std::string>> told[2];
    std::vector<double> lengths[2];
    for (const Delivery delivery : {Delivery::AtNextTick, Delivery::WhenFinished}) {
        platform::core::BackgroundJobs::main().setDelivery(delivery);
        for (const std::string& url : urls) {
            events_.clear();
            const auto sound = std::make_shared<Sound>();
            listen(*sound);
            sound->load(url);
            // The number of ticks a worker needs is not fixed, so this waits for the first event,
            // not for a given tick.
            tickUntil([this] { return !events_.empty(); });
            told[delivery == Delivery::WhenFinished].push_back(events_);
            lengths[delivery == Delivery::WhenFinished].push_back(sound->length());
        }
    }
    EXPECT_EQ(told[0], told[1]);
    EXPECT_EQ(lengths[0], lengths[1]);
    ASSERT_EQ(told[1].size(), urls.size());
    EXPECT_EQ(told[1][0], (std::vector<std::string>{"complete"}));
    EXPECT_EQ(told[1][3], (std::vector<std::string>{"ioError: Error #2032: Stream Error. URL: file://relative/tone.mp3 "
                                                    "(not an absolute path)"}));

    events_.clear();
    // The mode is still WhenFinished here, left by the last round of the loop above.
    for (const bool destroyed : {false, true}) {
        auto sound = std::make_shared<Sound>();
        listen(*sound);
        sound->load(urlOf(tonePath_));
        if (destroyed) {
            sound.reset();
        } else {
            sound->close();
        }
        tickUntil([] { return EventQueue::main().pending() == 0; });
        // Gives a worker that is still decoding time to finish, so that the delivery below would
        // bring out a late event.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EventQueue::main().deliverDue();
        EXPECT_TRUE(events_.empty()) << (destroyed ? "destroyed" : "closed");
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
