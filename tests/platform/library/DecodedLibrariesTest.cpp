#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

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

    // A decoding of `pixels` pixels that counts how often it ran.
    DecodedLibraries::Decode decodeOf(int pixels) {
        return [this, pixels] {
            ++decodes_;
            auto data = std::make_shared<LibraryData>();
            data->images.emplace_back(pixels, 1);
            return std::shared_ptr<const LibraryData>(std::move(data));
        };
    }

    std::filesystem::path folder_;
    int decodes_ = 0;
};

TEST_F(DecodedLibrariesTest, AnUnchangedFileIsDecodedOnceAndAChangedOneAgain) {
    DecodedLibraries store(1 << 20);
    const auto path = file("a.swf", "one");
    EXPECT_FALSE(store.holds(path));
    const auto first = store.obtain(path, decodeOf(4));
    EXPECT_EQ(store.obtain(folder_ / "." / "a.swf", decodeOf(4)), first);
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(store.keptBytes(), 16u);
    EXPECT_TRUE(store.holds(folder_ / "." / "a.swf"));

    // Rewritten whole, as the content tools and the atomic writes do.
    const auto replacement = file("a.swf.new", "other");
    std::filesystem::rename(replacement, path);
    EXPECT_FALSE(store.holds(path)) << "what is kept is of the file as it was";
    EXPECT_NE(store.obtain(path, decodeOf(2)), first);
    EXPECT_EQ(decodes_, 2);
    EXPECT_EQ(store.keptBytes(), 8u);
}

TEST_F(DecodedLibrariesTest, AFailedDecodingOrAMissingFileIsNeverKept) {
    DecodedLibraries store(1 << 20);
    const auto path = file("bad.swf", "bad");
    int failures = 0;
    const DecodedLibraries::Decode fail = [&failures] {
        ++failures;
        return std::shared_ptr<const LibraryData>();
    };
    EXPECT_EQ(store.obtain(path, fail), nullptr);
    EXPECT_EQ(store.obtain(path, fail), nullptr);
    EXPECT_EQ(store.obtain(folder_ / "missing.swf", fail), nullptr);
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(store.keptBytes(), 0u);
    EXPECT_FALSE(store.holds(path));
}

TEST_F(DecodedLibrariesTest, OverCapacityTheLeastRecentlyUsedGoesAndAFileDecodedAheadOnlyOnceLoaded) {
    DecodedLibraries store(100);
    const auto a = file("a.swf", "a");
    const auto b = file("b.swf", "b");
    const auto c = file("c.swf", "c");
    store.obtain(a, decodeOf(10));
    store.obtain(b, decodeOf(10));
    store.obtain(a, decodeOf(10));
    store.obtain(c, decodeOf(10));  // 120 bytes: b, the oldest use, goes
    EXPECT_EQ(decodes_, 3);
    EXPECT_EQ(store.keptBytes(), 80u);
    store.obtain(a, decodeOf(10));
    store.obtain(c, decodeOf(10));
    EXPECT_EQ(decodes_, 3);
    store.obtain(b, decodeOf(10));  // a goes
    EXPECT_EQ(decodes_, 4);

    // Decoded ahead, a file is passed over while it waits for its load; loaded, it ages.
    const auto ahead = file("ahead.swf", "ahead");
    store.decodeAhead(ahead, decodeOf(10));  // c goes
    store.obtain(b, decodeOf(10));
    store.obtain(a, decodeOf(10));  // b goes, not the older one decoded ahead
    store.obtain(ahead, decodeOf(10));
    EXPECT_EQ(decodes_, 6);
    store.obtain(a, decodeOf(10));
    store.obtain(b, decodeOf(10));  // the loaded one goes
    store.obtain(ahead, decodeOf(10));
    EXPECT_EQ(decodes_, 8);

    // One file larger than the whole store is still kept, alone.
    store.obtain(file("big.swf", "big"), decodeOf(50));
    EXPECT_EQ(store.keptBytes(), 200u);

    // Files decoded ahead beyond the whole store: the oldest of them goes too.
    DecodedLibraries small(30);
    small.decodeAhead(a, decodeOf(5));
    small.decodeAhead(b, decodeOf(5));
    EXPECT_EQ(small.keptBytes(), 20u);
    small.obtain(b, decodeOf(5));
    EXPECT_EQ(decodes_, 11);
    small.obtain(a, decodeOf(5));
    EXPECT_EQ(decodes_, 12);
}

TEST_F(DecodedLibrariesTest, ADecodingAheadMakesItsLoadACopyOfItsOwnOnce) {
    DecodedLibraries store(1 << 20);
    const auto path = file("a.swf", "a");
    EXPECT_EQ(store.takeLoadCopy(path), nullptr);
    store.decodeAhead(path, decodeOf(4));
    const std::shared_ptr<LibraryData> copy = store.takeLoadCopy(folder_ / "." / "a.swf");
    ASSERT_NE(copy, nullptr);
    const auto kept = store.obtain(path, decodeOf(4));
    EXPECT_NE(copy.get(), kept.get());
    EXPECT_EQ(copy->images.at(0).pixels, kept->images.at(0).pixels);
    EXPECT_EQ(store.takeLoadCopy(path), nullptr);
    EXPECT_EQ(decodes_, 1);

    // A file changed since is decoded again, and has no copy.
    store.decodeAhead(path, decodeOf(4));
    const auto replacement = file("a.swf.new", "other");
    std::filesystem::rename(replacement, path);
    EXPECT_EQ(store.takeLoadCopy(path), nullptr);
}

TEST_F(DecodedLibrariesTest, AThreadAskingForAFileBeingDecodedWaitsForThatDecoding) {
    DecodedLibraries store(1 << 20);
    const auto path = file("a.swf", "a");
    std::promise<void> decodingStarted;
    std::promise<void> mayFinish;
    std::atomic<int> decodes = 0;
    const DecodedLibraries::Decode slow = [&] {
        ++decodes;
        decodingStarted.set_value();
        mayFinish.get_future().wait();
        return std::shared_ptr<const LibraryData>(std::make_shared<LibraryData>());
    };
    auto first = std::async(std::launch::async, [&] { return store.obtain(path, slow); });
    decodingStarted.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return store.obtain(path, slow); });
    // Time for the second thread to find the decoding under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mayFinish.set_value();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(decodes.load(), 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
