#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DecodedFileStore.h"
#include "platform/io/FileStamp.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A decoding: `size` bytes, and which file content it came from.
struct Blob {
    std::size_t size = 0;
    std::string content;
};
using Store = platform::core::DecodedFileStore<Blob, platform::io::FileStamp>;

// The store's own allocations, failing while `failing` is set.
template <class T>
struct FailingAllocator {
    using value_type = T;
    explicit FailingAllocator(const std::atomic<bool>* failingNow) : failing(failingNow) {}
    template <class U>
    FailingAllocator(const FailingAllocator<U>& other) : failing(other.failing) {}
    T* allocate(std::size_t n) {
        if (failing->load()) throw std::bad_alloc();
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    template <class U>
    bool operator==(const FailingAllocator<U>& other) const {
        return failing == other.failing;
    }
    const std::atomic<bool>* failing;
};
using FaultyStore = platform::core::DecodedFileStore<Blob, platform::io::FileStamp, FailingAllocator<std::byte>>;

// A decoding that says when it has started and finishes once let go.
struct HeldDecoding {
    std::promise<void> started;
    std::promise<void> release;
    Store::Decode of(Store::Decode decode) {
        return [this, decode] {
            started.set_value();
            release.get_future().wait();
            return decode();
        };
    }
};

class DecodedFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = test_support::scratchFolder("decoded-file-store"); }

    // Without copies, the store makes no spare.
    Store store(std::size_t capacity, bool copies = true) {
        Store::Copy copy = [this](const Blob& blob) {
            ++copies_;
            return std::make_shared<Blob>(blob);
        };
        return Store(
            capacity, [](const Blob& blob) { return blob.size; }, copies ? std::move(copy) : nullptr);
    }

    std::filesystem::path file(const std::string& name, const std::string& content) {
        const auto path = folder_ / name;
        std::ofstream(path.string() + ".new", std::ios::binary) << content;
        // Replaced whole, as the content tools and the atomic writes do.
        std::filesystem::rename(path.string() + ".new", path);
        return path;
    }

    // A decoding of `size` bytes that reads the file's content and counts how often it ran.
    Store::Decode decodeOf(const std::filesystem::path& path, std::size_t size) {
        return [this, path, size] {
            ++decodes_;
            std::ifstream in(path, std::ios::binary);
            return std::make_shared<Blob>(Blob{size, std::string(std::istreambuf_iterator<char>(in), {})});
        };
    }

    std::filesystem::path folder_;
    std::atomic<int> decodes_ = 0;
    std::atomic<int> copies_ = 0;
};

TEST_F(DecodedFileStoreTest, AFileIsDecodedOnceUnderOneNameUntilItChangesAndAFailureIsNeverKept) {
    Store kept = store(1000);
    const auto path = file("a.swf", "one");
    EXPECT_FALSE(kept.holds(path));
    const auto first = kept.obtain(path, decodeOf(path, 4));
    EXPECT_EQ(kept.obtain(folder_ / "." / "a.swf", decodeOf(path, 4)), first);
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(kept.keptBytes(), 4u);
    EXPECT_TRUE(kept.holds(folder_ / "." / "a.swf"));

    file("a.swf", "other");
    EXPECT_FALSE(kept.holds(path)) << "what is kept is of the file as it was";
    EXPECT_EQ(kept.obtain(path, decodeOf(path, 2))->content, "other");
    EXPECT_EQ(decodes_, 2);
    EXPECT_EQ(kept.keptBytes(), 2u);

    int failures = 0;
    const Store::Decode fail = [&failures] {
        ++failures;
        return std::shared_ptr<Blob>();
    };
    const auto bad = file("bad.swf", "bad");
    EXPECT_EQ(kept.obtain(bad, fail), nullptr);
    EXPECT_EQ(kept.obtainOwn(bad, fail), nullptr);
    kept.obtainAhead(bad, fail);
    EXPECT_EQ(kept.obtain(folder_ / "missing.swf", fail), nullptr);
    EXPECT_EQ(failures, 4) << "a faulty file is decoded at every use, so that its reasons come every time";
    EXPECT_FALSE(kept.holds(bad));
    EXPECT_EQ(kept.keptBytes(), 2u);
}

TEST_F(DecodedFileStoreTest, PastItsCapacityTheLeastRecentlyUsedGoAndWhatAwaitsAUseLast) {
    Store kept = store(100, false);
    const auto a = file("a", "a");
    const auto b = file("b", "b");
    const auto c = file("c", "c");
    kept.obtain(a, decodeOf(a, 40));
    kept.obtain(b, decodeOf(b, 40));
    kept.obtain(a, decodeOf(a, 40));
    kept.obtain(c, decodeOf(c, 40));  // b, the oldest use, goes
    EXPECT_EQ(kept.keptBytes(), 80u);
    EXPECT_FALSE(kept.holds(b));
    EXPECT_TRUE(kept.holds(a) && kept.holds(c));

    // Decoded ahead, a file is passed over until its use.
    const auto ahead = file("ahead", "ahead");
    kept.obtainAhead(ahead, decodeOf(ahead, 40));  // a goes
    kept.obtain(b, decodeOf(b, 40));               // c goes, though used after the one ahead
    EXPECT_TRUE(kept.holds(ahead));
    EXPECT_FALSE(kept.holds(c));
    EXPECT_EQ(decodes_, 5);
    kept.obtain(ahead, decodeOf(ahead, 40));
    kept.obtain(c, decodeOf(c, 40));  // used, it ages like the others: b goes
    kept.obtain(a, decodeOf(a, 40));  // and then the one once ahead
    EXPECT_FALSE(kept.holds(ahead));
    EXPECT_EQ(kept.keptBytes(), 80u);
    EXPECT_EQ(decodes_, 7);

    // Ahead beyond the whole store, the oldest of those ahead goes too.
    kept.obtainAhead(b, decodeOf(b, 40));
    kept.obtainAhead(ahead, decodeOf(ahead, 40));
    kept.obtainAhead(c, decodeOf(c, 40));
    EXPECT_FALSE(kept.holds(b));
    EXPECT_LE(kept.keptBytes(), 100u);

    // One larger than the whole store is handed over and not kept.
    const auto big = file("big", "big");
    const auto handed = kept.obtain(big, decodeOf(big, 101));
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->content, "big");
    EXPECT_FALSE(kept.holds(big));
    EXPECT_EQ(kept.keptBytes(), 80u);
    EXPECT_EQ(kept.obtainOwn(big, decodeOf(big, 101)).use_count(), 1) << "not kept, the decoding is the use's own";

    // Asked whether a copy was made ahead for it, a file is not used: the oldest still goes.
    Store asked = store(100, false);
    asked.obtain(a, decodeOf(a, 40));
    asked.obtain(b, decodeOf(b, 40));
    EXPECT_FALSE(asked.holdsSpare(a));
    asked.obtain(c, decodeOf(c, 40));
    EXPECT_FALSE(asked.holds(a));
    EXPECT_TRUE(asked.holds(b));
}

TEST_F(DecodedFileStoreTest, ADecodingAheadLeavesItsUseACountedCopyOrWhereNoneFitsItself) {
    Store kept = store(100);
    const auto a = file("a", "a");
    kept.obtainAhead(a, decodeOf(a, 30));
    EXPECT_EQ(copies_, 1);
    EXPECT_EQ(kept.keptBytes(), 60u) << "the copy counts";
    const auto own = kept.obtainOwn(folder_ / "." / "a", decodeOf(a, 30));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->content, "a");
    EXPECT_EQ(kept.keptBytes(), 30u) << "taken over, the copy is the use's";
    const auto shared = kept.obtain(a, decodeOf(a, 30));
    EXPECT_NE(shared.get(), own.get());
    // A later use copies the kept decoding; one ahead of a later use makes its copy again.
    EXPECT_NE(kept.obtainOwn(a, decodeOf(a, 30)).get(), shared.get());
    EXPECT_EQ(copies_, 2);
    kept.obtainAhead(a, decodeOf(a, 30));
    EXPECT_EQ(copies_, 3);
    EXPECT_TRUE(kept.holdsSpare(a));
    EXPECT_NE(kept.takeSpare(a), nullptr);
    EXPECT_FALSE(kept.holdsSpare(a));
    EXPECT_EQ(kept.takeSpare(a), nullptr);
    EXPECT_EQ(decodes_, 1);

    // Too large for two: held once, as its use's own, and gone once taken.
    const auto large = file("large", "large");
    kept.obtainAhead(large, decodeOf(large, 60));
    EXPECT_EQ(copies_, 3);
    EXPECT_TRUE(kept.holds(a)) << "nothing went for a copy that could not fit";
    EXPECT_EQ(kept.keptBytes(), 90u);
    const auto taken = kept.obtainOwn(large, decodeOf(large, 60));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken.use_count(), 1);
    EXPECT_FALSE(kept.holds(large));
    EXPECT_EQ(kept.keptBytes(), 30u);

    // Decoded for a use of its own, it is that use's alone too.
    const auto alone = kept.obtainOwn(large, decodeOf(large, 60));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone.use_count(), 1);
    EXPECT_FALSE(kept.holds(large));

    // A plain use of one held that way keeps it for every use.
    kept.obtainAhead(large, decodeOf(large, 60));
    const auto plain = kept.obtain(large, decodeOf(large, 60));
    EXPECT_EQ(kept.obtain(large, decodeOf(large, 60)), plain);
    EXPECT_EQ(kept.keptBytes(), 90u);
    EXPECT_EQ(decodes_, 4);
    EXPECT_EQ(copies_, 3);

    // A file changed since has nothing made for it.
    kept.obtainAhead(a, decodeOf(a, 10));
    file("a", "changed");
    EXPECT_EQ(kept.takeSpare(a), nullptr);
    EXPECT_EQ(kept.obtainOwn(a, decodeOf(a, 10))->content, "changed");
}

TEST_F(DecodedFileStoreTest, ADecodingAheadThatJoinsAUseUnderWayMakesNoCopy) {
    Store kept = store(100);
    const auto path = file("a", "a");
    HeldDecoding held;
    auto use = std::async(std::launch::async, [&] { return kept.obtainOwn(path, held.of(decodeOf(path, 30))); });
    held.started.get_future().wait();
    kept.obtainAhead(path, decodeOf(path, 30));
    held.release.set_value();
    ASSERT_NE(use.get(), nullptr);
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(copies_, 1) << "the use's own copy, no other";
    EXPECT_EQ(kept.keptBytes(), 30u);
    EXPECT_EQ(kept.takeSpare(path), nullptr);
}

TEST_F(DecodedFileStoreTest, AUseWaitsForADecodingUnderWayAndForTheCopyBeingMadeForIt) {
    std::promise<void> copyStarted;
    std::promise<void> mayCopy;
    Store kept(
        100, [](const Blob& blob) { return blob.size; },
        [&](const Blob& blob) {
            ++copies_;
            copyStarted.set_value();
            mayCopy.get_future().wait();
            return std::make_shared<Blob>(blob);
        });
    const auto path = file("a", "a");
    HeldDecoding held;
    const Store::Decode slow = held.of(decodeOf(path, 30));
    auto first = std::async(std::launch::async, [&] { return kept.obtain(path, slow); });
    held.started.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return kept.obtain(path, slow); });
    // Time for the second thread to find the decoding under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held.release.set_value();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(decodes_, 1);

    const auto other = file("b", "b");
    auto ahead = std::async(std::launch::async, [&] { kept.obtainAhead(other, decodeOf(other, 30)); });
    copyStarted.get_future().wait();
    auto use = std::async(std::launch::async, [&] { return kept.obtainOwn(other, decodeOf(other, 30)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mayCopy.set_value();
    ahead.get();
    ASSERT_NE(use.get(), nullptr);
    EXPECT_EQ(copies_, 1) << "the use took over the copy made for it";
    EXPECT_EQ(kept.keptBytes(), 60u);
}

TEST_F(DecodedFileStoreTest, AFailedDecodingIsNotKeptAndATakerWaitingForItDecodesForItself) {
    Store kept = store(100);
    const auto path = file("a", "a");
    std::promise<void> decodingStarted;
    std::promise<void> mayFail;
    auto failing = std::async(std::launch::async, [&] {
        kept.obtain(path, [&]() -> std::shared_ptr<Blob> {
            decodingStarted.set_value();
            mayFail.get_future().wait();
            throw std::runtime_error("unreadable");
        });
    });
    decodingStarted.get_future().wait();
    auto waiting = std::async(std::launch::async, [&] { return kept.obtainOwn(path, decodeOf(path, 30)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mayFail.set_value();
    EXPECT_THROW(failing.get(), std::runtime_error);
    ASSERT_NE(waiting.get(), nullptr);
    EXPECT_EQ(decodes_, 1);
    EXPECT_TRUE(kept.holds(path));
}

// Whatever fails in the course of a decoding, the bytes held stay counted and a later use
// of the file (which waits for a decoding under way) decodes it for itself.
TEST_F(DecodedFileStoreTest, ADecodingThatFailsAnywhereLeavesTheStoreAsItWasAndLetsTheNextUseDecode) {
    enum class Failing { Decode, Measure, SpareOfADecodingAhead, SpareOfAKeptDecoding };
    struct Case {
        const char* name;
        Failing failing;
    };
    for (const Case& c : {Case{"the decoding", Failing::Decode}, Case{"measuring it", Failing::Measure},
                          Case{"a decoding ahead's spare", Failing::SpareOfADecodingAhead},
                          Case{"the spare of one kept", Failing::SpareOfAKeptDecoding}}) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> measureFails = false;
        std::atomic<bool> allocationFails = false;
        FaultyStore kept(
            100,
            [&](const Blob& blob) {
                if (measureFails) throw std::runtime_error("measure");
                return blob.size;
            },
            [](const Blob& blob) { return std::make_shared<Blob>(blob); },
            FailingAllocator<std::byte>(&allocationFails));
        const auto other = file("other", "other");
        kept.obtain(other, decodeOf(other, 20));
        const auto path = file("a", "a");
        std::size_t held = 20;
        if (c.failing == Failing::SpareOfAKeptDecoding) {
            kept.obtain(path, decodeOf(path, 30));
            held += 30;
        }
        const Store::Decode fails = []() -> std::shared_ptr<Blob> { throw std::runtime_error("decode"); };
        switch (c.failing) {
            case Failing::Decode: EXPECT_THROW(kept.obtain(path, fails), std::runtime_error); break;
            case Failing::Measure:
                measureFails = true;
                EXPECT_THROW(kept.obtain(path, decodeOf(path, 30)), std::runtime_error);
                measureFails = false;
                break;
            case Failing::SpareOfADecodingAhead:
            case Failing::SpareOfAKeptDecoding:
                allocationFails = true;
                EXPECT_THROW(kept.obtainAhead(path, decodeOf(path, 30)), std::bad_alloc);
                allocationFails = false;
                break;
        }
        EXPECT_EQ(kept.keptBytes(), held);
        EXPECT_EQ(kept.holds(path), c.failing == Failing::SpareOfAKeptDecoding);

        auto use = std::async(std::launch::async, [&] { return kept.obtainOwn(path, decodeOf(path, 30)); });
        if (use.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the use waits for a decoding that will never settle";
            // Lets it go: with the entry gone, it decodes for itself.
            while (use.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) kept.clear();
            continue;
        }
        const auto own = use.get();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->content, "a");
        EXPECT_TRUE(kept.holds(path));
        EXPECT_EQ(kept.keptBytes(), c.failing == Failing::SpareOfAKeptDecoding ? held : held + 30);
    }
}

// Many threads using, decoding ahead and clearing a few files at once: every answer is
// of its file, the store never holds more than its capacity, and what it counts once
// they stop (at the end of each of a few spells) is what it holds.
TEST_F(DecodedFileStoreTest, UnderConcurrentUseTheStoreKeepsToItsCapacity) {
    constexpr std::size_t CAPACITY = 100;
    constexpr int ROUNDS = 40;
    // A copy that gives way once, so that uses come while a spare is being made.
    Store kept(
        CAPACITY, [](const Blob& blob) { return blob.size; },
        [](const Blob& blob) {
            std::this_thread::yield();
            return std::make_shared<Blob>(blob);
        });
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 5; ++i) files.push_back(file("f" + std::to_string(i), "content " + std::to_string(i)));
    const std::size_t sizes[] = {20, 30, 45, 60, 110};
    std::atomic<bool> wrong = false;
    std::atomic<std::size_t> mostKept = 0;
    for (int spell = 0; spell < 8; ++spell) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&, t, spell] {
                for (int round = spell * ROUNDS; round < (spell + 1) * ROUNDS; ++round) {
                    const std::size_t i = static_cast<std::size_t>(t + round) % files.size();
                    const auto& path = files[i];
                    const std::string expected = "content " + std::to_string(i);
                    const Store::Decode decode = decodeOf(path, sizes[i]);
                    switch ((t + round * 7) % 5) {
                        case 0: {
                            const auto value = kept.obtain(path, decode);
                            if (value == nullptr || value->content != expected) wrong = true;
                            break;
                        }
                        case 1:
                        case 2: {
                            const auto value = kept.obtainOwn(path, decode);
                            if (value == nullptr || value->content != expected) wrong = true;
                            // Changed as a library changes its pixels: the kept decoding must not see it.
                            if (value != nullptr) value->content = "changed";
                            break;
                        }
                        case 3: kept.obtainAhead(path, decode); break;
                        default:
                            if (round % ROUNDS == 0) kept.clear();
                            kept.takeSpare(path);
                            break;
                    }
                    std::size_t seen = kept.keptBytes();
                    std::size_t most = mostKept;
                    while (seen > most && !mostKept.compare_exchange_weak(most, seen)) {
                    }
                }
            });
        }
        for (auto& thread : threads) thread.join();
        SCOPED_TRACE("spell " + std::to_string(spell));
        const std::size_t counted = kept.keptBytes();
        std::size_t spares = 0;
        std::size_t decodings = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!kept.holds(files[i])) continue;
            // Taking the spare leaves the kept decoding, where there is one beside it.
            if (kept.takeSpare(files[i]) != nullptr) spares += sizes[i];
            if (kept.holds(files[i])) decodings += sizes[i];
        }
        EXPECT_EQ(counted, spares + decodings);
        EXPECT_EQ(kept.keptBytes(), decodings) << "the spares taken, the kept decodings alone";
    }
    EXPECT_FALSE(wrong);
    EXPECT_LE(mostKept.load(), CAPACITY);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto value = kept.obtain(files[i], decodeOf(files[i], sizes[i]));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->content, "content " + std::to_string(i));
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
