/*
 * Exercises the DecodedLibraries store, which keeps decoded libraries by file and hands loads
 * their own copy. The tests follow the bytes kept, the identity of the returned objects and the
 * number of decodings run, since these show whether a result was shared, copied or decoded again.
 * One test uses a roomy store, one a store too small for two copies, and one lets two threads meet
 * in the same decoding.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/library/DecodedLibraries.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::library::DecodedLibraries;
using platform::library::LibraryData;

class DecodedLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = test_support::scratchFolder("decoded-libraries"); }

    std::filesystem::path file(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A decoding of one image of `pixels` pixels, each `colour`, that counts how often it ran.
    DecodedLibraries::Decode decodeOf(int pixels, std::uint32_t colour = 0xFF102030) {
        return [this, pixels, colour] {
            ++decodes_;
            auto data = std::make_shared<LibraryData>();
            data->images.emplace_back(pixels, 1, colour);
            return data;
        };
    }

    std::filesystem::path folder_;
    // Atomic because a decoding may run on a thread started by a test.
    std::atomic<int> decodes_ = 0;
};

TEST_F(DecodedLibrariesTest, ADecodingAheadMakesItsLoadACountedCopyThatTheLoadTakesOver) {
    DecodedLibraries store(1 << 20);
    const auto path = file("a.swf", "a");
    store.decodeAhead(path, decodeOf(4));
    EXPECT_EQ(store.keptBytes(), 32u) << "the decoding and the copy made for its load";
    // The path is spelled differently from the one decoded ahead, yet must find the same entry.
    const std::shared_ptr<LibraryData> loaded = store.obtainForLoad(folder_ / "." / "a.swf", decodeOf(4));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(store.keptBytes(), 16u);
    const auto kept = store.obtain(path, decodeOf(4));
    EXPECT_NE(loaded.get(), kept.get());
    EXPECT_EQ(loaded->images.at(0).pixels, kept->images.at(0).pixels);

    // The load changes its own pixels; the next load gets the file's as they were.
    loaded->images.at(0).pixels.assign(4, 0);
    const auto next = store.obtainForLoad(path, decodeOf(4));
    EXPECT_EQ(next->images.at(0).pixels, std::vector<std::uint32_t>(4, 0xFF102030));
    // The copy made ahead served the first load and was not replaced, so none is waiting.
    EXPECT_EQ(store.takeLoadCopy(path), nullptr);
    EXPECT_EQ(decodes_, 1);
}

TEST_F(DecodedLibrariesTest, ALibraryTooLargeToHoldTwiceIsDecodedAheadOnceAndHandedToItsLoad) {
    DecodedLibraries store(100);
    const auto title = file("title.swf", "title");
    // Holding this twice would take 120 bytes of the 100 allowed, so only the 60 bytes of the
    // decoding are kept.
    store.decodeAhead(title, decodeOf(15));
    EXPECT_EQ(store.keptBytes(), 60u);
    EXPECT_LE(store.keptBytes(), store.capacity());
    const auto loaded = store.obtainForLoad(title, decodeOf(15));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded.use_count(), 1) << "the decoding itself, no copy";
    EXPECT_EQ(store.keptBytes(), 0u);
    EXPECT_FALSE(store.holds(title));
    EXPECT_EQ(decodes_, 1);

    // Loaded without a decoding ahead, it is not kept beside the load's copy either.
    const auto again = store.obtainForLoad(title, decodeOf(15));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again.use_count(), 1);
    EXPECT_EQ(store.keptBytes(), 0u);
}

TEST_F(DecodedLibrariesTest, ADecodingAheadThatJoinsALoadUnderWayMakesNoCopy) {
    DecodedLibraries store(1 << 20);
    const auto path = file("a.swf", "a");
    // These two promises hold the load inside its decoding, so that the call to decodeAhead is
    // sure to arrive while it is under way.
    std::promise<void> decodingStarted;
    std::promise<void> mayFinish;
    auto load = std::async(std::launch::async, [&] {
        return store.obtainForLoad(path, [&] {
            decodingStarted.set_value();
            mayFinish.get_future().wait();
            return decodeOf(4)();
        });
    });
    decodingStarted.get_future().wait();
    // Part of the load, it leaves at once: nothing awaits a later load.
    auto ahead = std::async(std::launch::async, [&] { store.decodeAhead(path, decodeOf(4)); });
    // This has to be EXPECT: returning here would destroy the futures, whose destructors wait for
    // threads that cannot end until mayFinish is set.
    EXPECT_EQ(ahead.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    mayFinish.set_value();
    ahead.get();
    ASSERT_NE(load.get(), nullptr);
    EXPECT_EQ(store.keptBytes(), 16u) << "the kept decoding alone";
    EXPECT_EQ(store.takeLoadCopy(path), nullptr);
    EXPECT_EQ(decodes_, 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
