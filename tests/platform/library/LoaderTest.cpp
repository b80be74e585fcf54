/*
 * Runs Loader against real files in a scratch folder and checks the events it sends, the content
 * it then holds and the errors it reports. The fixture writes the sample library before each test;
 * a test calls load(), which only starts the work, then ticks EventQueue::main() to receive the
 * outcome and compares the strings that listen() gathered. The event queue and the background job
 * delivery are shared between tests, so the fixture clears the first on both sides of a test and
 * resets the second afterwards.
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

#include "SampleLibrary.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/MovieClip.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/library/Library.h"
#include "platform/library/Loader.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventQueue;
using platform::core::UncaughtError;
using platform::core::UncaughtErrors;
using platform::display::MovieClip;
using platform::library::IOErrorEvent;
using platform::library::LibraryWriter;
using platform::library::Loader;

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue outlives a single test: an event left over from an earlier one would be
        // delivered here and count in pending().
        EventQueue::main().clear();
        folder_ = test_support::scratchFolder("library-loader");
        samplePath_ = folder_ / "sample.swf";
        ASSERT_TRUE(sample::writer().writeFile(samplePath_));
    }
    void TearDown() override {
        EventQueue::main().clear();
        // Reset in teardown so that it happens even when an assertion ends a test early. Tests
        // that expect their result after a single deliverDue() depend on AtNextTick.
        platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::AtNextTick);
    }

    // Ticks until `done` holds, a millisecond apart, as a real-time host does.
    static void tickUntil(const std::function<bool()>& done) {
        // Gives up after 5000 rounds, at least five seconds of sleeping, without failing; the
        // caller's next expectation has to show the timeout. `done` is asked before the first
        // sleep, so a condition that already holds costs no tick.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EventQueue::main().deliverDue();
        }
    }

    // Records what the loader dispatches.
    void listen(Loader& loader) {
        // Every loader passed here writes into the same events_, and the strings do not tell which
        // one sent them.
        loader.addEventListener(Event::COMPLETE, [this](Event&) { events_.push_back("complete"); });
        loader.addEventListener(Loader::IO_ERROR, [this](Event& event) {
            events_.push_back("ioError: " + static_cast<IOErrorEvent&>(event).text());
        });
    }

    std::filesystem::path folder_;
    std::filesystem::path samplePath_;
    std::vector<std::string> events_;
};

TEST_F(LoaderTest, CompletesOnceOnALaterDelivery) {
    Loader loader;
    listen(loader);
    loader.load(samplePath_);
    // Even for a file that is ready on disk, load() itself neither dispatches nor exposes content;
    // both arrive with the tick below.
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(loader.content(), nullptr);
    EXPECT_EQ(loader.library(), nullptr);

    EventQueue::main().deliverDue();
    EXPECT_EQ(events_, (std::vector<std::string>{"complete"}));
    EventQueue::main().deliverDue();
    EXPECT_EQ(events_.size(), 1u);

    ASSERT_NE(loader.content(), nullptr);
    EXPECT_EQ(loader.content()->getChildAt(0)->name(), "hero");
    // The sample's root places "hero" before "blink", so this list does not follow the order on
    // the root.
    EXPECT_EQ(loader.classNames(), (std::vector<std::string>{"Blink", "Hero"}));
    const auto instance = std::dynamic_pointer_cast<MovieClip>(loader.createInstance("Blink"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->totalFrames(), 3);
    EXPECT_EQ(loader.createInstance("Missing"), nullptr);
    // Compares pointers: the exported asset is the very clip on the root, not another instance of
    // its class.
    EXPECT_EQ(loader.library()->asset("blink"), loader.content()->getChildByName("blink"));
}

// A pipe or a folder in the library's place is no file to load: the load neither
// waits for a writer nor reads it.
TEST_F(LoaderTest, AFileDecodedAheadOrLoadedBeforeGivesEachLoadItsOwnLibraryAndANewFileItsNewContent) {
    Loader::prefetch(samplePath_);
    Loader first;
    Loader second;
    listen(first);
    listen(second);
    first.load(samplePath_);
    EventQueue::main().deliverDue();
    second.load(samplePath_);
    EventQueue::main().deliverDue();
    ASSERT_EQ(events_, (std::vector<std::string>{"complete", "complete"}));
    ASSERT_NE(first.library(), nullptr);
    // Separate libraries mean separate clips; with a shared one, unloading the first loader would
    // stop the second one's clips too.
    EXPECT_NE(first.library(), second.library());
    EXPECT_EQ(first.classNames(), second.classNames());

    auto changed = sample::writer();
    LibraryWriter::Symbol extra;
    extra.className = "Extra";
    changed.addSymbol(extra);
    // Written beside the old file and renamed over it, so the same path now leads to a different
    // file. A load that reused earlier decoded data by path alone would lack "Extra".
    const auto replacement = folder_ / "sample.new";
    ASSERT_TRUE(changed.writeFile(replacement));
    std::filesystem::rename(replacement, samplePath_);
    Loader third;
    listen(third);
    third.load(samplePath_);
    EventQueue::main().deliverDue();
    EXPECT_NE(third.createInstance("Extra"), nullptr);
}

TEST_F(LoaderTest, AMissingFileOrOneThatIsNoRegularFileGivesAnIoErrorWithTheUrl) {
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang the load here.
    test_support::StuckFifo pipe(folder_ / "pipe.swf");
    std::filesystem::create_directories(folder_ / "folder.swf");
    for (const auto& path : {folder_ / "missing.swf", pipe.path(), folder_ / "folder.swf"}) {
        events_.clear();
        Loader loader;
        listen(loader);
        loader.load(path);
        EventQueue::main().deliverDue();
        EXPECT_EQ(events_, (std::vector<std::string>{"ioError: Error #2035: URL Not Found. URL: file://" +
                                                     std::filesystem::absolute(path).generic_string()}));
        EXPECT_EQ(loader.content(), nullptr);
    }
    EXPECT_FALSE(pipe.rescuedAReader());
}

TEST_F(LoaderTest, AnIoErrorNobodyHearsIsUncaught) {
    std::vector<UncaughtError> uncaught;
    const auto previous = UncaughtErrors::setHandler([&](const UncaughtError& error) { uncaught.push_back(error); });
    Loader loader;
    loader.load(folder_ / "missing.swf");
    EventQueue::main().deliverDue();
    // The handler refers to the local `uncaught`, so it must be replaced before the first ASSERT,
    // which can return from the test.
    UncaughtErrors::setHandler(previous);

    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_EQ(uncaught[0].kind, UncaughtError::Kind::ErrorEvent);
    EXPECT_TRUE(uncaught[0].text.starts_with("Error #2035: URL Not Found. URL: file:///")) << uncaught[0].text;
    EXPECT_TRUE(uncaught[0].text.ends_with("/missing.swf")) << uncaught[0].text;
}

TEST_F(LoaderTest, AMalformedFileIsReportedAndLoadsNothing) {
    std::vector<std::uint8_t> bytes = sample::writer().bytes();
    // Images come last in the format and the sample has one, so losing the final byte leaves the
    // manifest whole and cuts image 0, as the report below says.
    bytes.resize(bytes.size() - 1);
    const auto path = folder_ / "cut.swf";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // load() reads the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Loader loader;
    listen(loader);
    ErrorCapture errors;
    loader.load(path);
    EventQueue::main().deliverDue();
    EXPECT_EQ(events_, (std::vector<std::string>{"ioError: Error #2124: Loaded file is an unknown type."}));
    // The event carries only the general text; the file and the exact cause go to the error
    // report.
    EXPECT_TRUE(errors.contains("malformed library " + path.string() + ": the file ends inside image 0"))
        << (errors.empty() ? "" : errors.messages().front());
    EXPECT_EQ(loader.content(), nullptr);
}

TEST_F(LoaderTest, UnloadStopsEveryClipOfTheLibraryAndDropsIt) {
    Loader loader;
    loader.load(samplePath_);
    EventQueue::main().deliverDue();
    ASSERT_NE(loader.library(), nullptr);
    // Held separately because the loader's own pointer is null after unload(), while the clips are
    // still to be checked.
    const auto library = loader.library();
    const auto hero = library->asset("hero");
    const auto glow = std::dynamic_pointer_cast<MovieClip>(hero->getChildByName("Glow"));
    // This instance is given no parent, so stopping only what hangs below the root would miss it.
    const auto made = std::dynamic_pointer_cast<MovieClip>(loader.createInstance("Hero"));
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(made, nullptr);
    for (const auto& clip : {loader.content(), hero, glow, made}) EXPECT_TRUE(clip->isPlaying());

    loader.unload();
    EXPECT_EQ(loader.content(), nullptr);
    EXPECT_EQ(loader.library(), nullptr);
    EXPECT_TRUE(loader.classNames().empty());
    for (const auto& clip : {library->root(), hero, glow, made}) EXPECT_FALSE(clip->isPlaying());
    // Clips the stopped ones still make start stopped as well.
    hero->gotoAndStop(3);
    // "Glow" is placed on frames 1-2 and again on 4. Passing through frame 3 removes it, so frame
    // 4 has to make a new clip.
    hero->gotoAndStop(4);
    const auto newGlow = std::dynamic_pointer_cast<MovieClip>(hero->getChildByName("Glow"));
    ASSERT_NE(newGlow, nullptr);
    EXPECT_NE(newGlow, glow);
    EXPECT_FALSE(newGlow->isPlaying());
}

TEST_F(LoaderTest, ALoadThatCannotCompleteAnyMoreNeverCompletes) {
    {
        Loader loader;
        listen(loader);
        loader.load(samplePath_);
    }
    Loader unloaded;
    listen(unloaded);
    unloaded.load(samplePath_);
    unloaded.unload();
    EventQueue::main().deliverDue();
    EXPECT_TRUE(events_.empty());
    // Also rules out a completion that was merely put off to a later tick.
    EXPECT_EQ(EventQueue::main().pending(), 0u);

    // A second load replaces the first: one completion, for the second file.
    Loader twice;
    listen(twice);
    // On its own this load would end in an ioError, so a lone "complete" shows that it was
    // dropped.
    twice.load(folder_ / "missing.swf");
    twice.load(samplePath_);
    EventQueue::main().deliverDue();
    EXPECT_EQ(events_, (std::vector<std::string>{"complete"}));
}

// Decoded on a worker and taken in at whichever tick follows its end, a load tells the
// same as one taken in at the next tick; a loader gone before then hears nothing.
TEST_F(LoaderTest, TakenInWhenFinishedALoadGivesTheSameEventsAndReports) {
    using Delivery = platform::core::BackgroundJobs::Delivery;
    std::vector<std::uint8_t> bytes = sample::writer().bytes();
    bytes.resize(bytes.size() - 1);
    const auto cut = folder_ / "cut.swf";
    std::ofstream(cut, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::vector<std::filesystem::path> paths{samplePath_, folder_ / "missing.swf", cut};
    // Index 0 holds the AtNextTick results and 1 the WhenFinished ones, with one entry per path.
    std::vector<std::vector<std::string>> told[2];
    for (const Delivery delivery : {Delivery::AtNextTick, Delivery::WhenFinished}) {
        platform::core::BackgroundJobs::main().setDelivery(delivery);
        for (const auto& path : paths) {
            events_.clear();
            ErrorCapture errors;
            Loader loader;
            listen(loader);
            loader.load(path);
            // The number of ticks is not fixed under WhenFinished. Each path ends in either a
            // completion or an ioError, so the first event is enough to wait for.
            tickUntil([this] { return !events_.empty(); });
            std::vector<std::string> all = events_;
            // Reports are appended after the events, so the comparison ignores how the two
            // interleaved.
            all.insert(all.end(), errors.messages().begin(), errors.messages().end());
            told[delivery == Delivery::WhenFinished].push_back(all);
        }
    }
    EXPECT_EQ(told[0], told[1]);
    ASSERT_EQ(told[1].size(), 3u);
    EXPECT_EQ(told[1][0], (std::vector<std::string>{"complete"}));
    EXPECT_TRUE(told[1][1].at(0).starts_with("ioError: Error #2035: URL Not Found. URL: file:///"));
    EXPECT_EQ(told[1][2].at(0), "ioError: Error #2124: Loaded file is an unknown type.");

    events_.clear();
    {
        Loader gone;
        listen(gone);
        // Delivery is still WhenFinished from the loop's last round, so the loader goes away while
        // its load may be running on a worker.
        gone.load(samplePath_);
    }
    tickUntil([] { return EventQueue::main().pending() == 0; });
    // An empty queue does not prove that nothing will follow, so a late completion gets 20 ms and
    // one more tick to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EventQueue::main().deliverDue();
    EXPECT_TRUE(events_.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
