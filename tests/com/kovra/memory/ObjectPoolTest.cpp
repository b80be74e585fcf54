/*
 * Pins down the order in which a pool lends, takes back, grows and purges its objects. The
 * fixture's factory numbers objects as they are made, so a list of serials shows both the order
 * and whether an object is old or fresh. Weak pointers to them tell whether the pool has let an
 * object go, provided the test holds no strong pointer of its own. Tests therefore follow a fixed
 * path: fill, lend, give back, then compare serials and counters.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/memory/ObjectPool.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::memory::ObjectPool;
using platform::core::ErrorCapture;

// Numbered in the order the pool makes them.
struct Thing {
    int serial = -1;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void fill(ObjectPool<Thing>& pool, double size) {
        // The pool calls this factory again when it grows or tops up, so made keeps rising past
        // the first fill and a fresh object is recognised by its higher serial.
        pool.allocate("test::Thing", size, [this] {
            auto thing = std::make_shared<Thing>();
            thing->serial = made++;
            everMade.push_back(thing);
            return thing;
        });
    }
    // The serials of `count` lends in a row; -1 for nothing lent.
    static std::vector<int> lend(ObjectPool<Thing>& pool, int count,
                                 std::vector<std::shared_ptr<Thing>>* keep = nullptr) {
        std::vector<int> serials;
        for (int i = 0; i < count; ++i) {
            auto thing = pool.object();
            serials.push_back(thing ? thing->serial : -1);
            // Without keep the pointer is dropped here, but the pool still counts the object as
            // used: only setObject gives it back.
            if (keep && thing) keep->push_back(thing);
        }
        return serials;
    }
    static void expectCounts(const ObjectPool<Thing>& pool, int size, int used) {
        EXPECT_EQ(pool.size(), size);
        EXPECT_EQ(pool.usedCount(), used);
        EXPECT_EQ(pool.unusedCount(), size - used);
    }

    int made = 0;
    // Weak, so that this record does not itself keep a dropped object alive.
    std::vector<std::weak_ptr<Thing>> everMade;  // by serial
    ErrorCapture errors;
};

TEST_F(ObjectPoolTest, LendsFromTheObjectMadeLastAndReportsExhaustion) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    expectCounts(pool, 3, 0);
    std::vector<std::shared_ptr<Thing>> out;
    EXPECT_EQ(lend(pool, 3, &out), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(pool.object(), nullptr);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"'test::Thing' object pool exhausted"}));
    expectCounts(pool, 3, 3);

    pool.setObject(out[1]);
    expectCounts(pool, 3, 2);
    // The other two are still out, so the object just given back is the only one to lend.
    EXPECT_EQ(pool.object(), out[1]);
}

TEST_F(ObjectPoolTest, GivenBackObjectsWaitBehindTheOnesWaitingBeforeThem) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 2, &out);  // 2 and 1; 0 still waits
    pool.setObject(out[0]);
    // 2 went behind 0, and 1 is still out, so the third lend finds nothing.
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{0, 2, -1}));
}

TEST_F(ObjectPoolTest, GivingBackWhileNothingIsLentChangesNothing) {
    ObjectPool<Thing> pool;
    fill(pool, 2);
    auto stray = std::make_shared<Thing>();
    pool.setObject(stray);
    // With a used count of 0 the stray is not taken in; otherwise it would turn up among the lends
    // below.
    expectCounts(pool, 2, 0);
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{1, 0, -1}));
}

TEST_F(ObjectPoolTest, AnObjectIsNeverLentTwiceAtOnce) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 2, &out);  // 2 and 1
    pool.setObject(out[0]);
    errors.clear();

    // 1 is still out, so the used count is 1 and this return is not covered by the rule for a pool
    // with nothing lent. It has to be recognised as a repeat.
    pool.setObject(out[0]);  // given back twice
    pool.setObject(nullptr);
    EXPECT_EQ(errors.messages().size(), 2u);
    expectCounts(pool, 3, 1);

    // 0 and 2 wait once each: three lends give 0, 2 and then nothing, never 2 again.
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{0, 2, -1}));
}

TEST_F(ObjectPoolTest, AnObjectFromElsewhereIsTakenInLikeOneOfItsOwn) {
    ObjectPool<Thing> pool;
    fill(pool, 2);
    lend(pool, 2);
    auto stray = std::make_shared<Thing>();
    stray->serial = 99;
    // Both of the pool's own objects are out, so the stray fills one of the two places and the
    // used count falls from 2 to 1.
    pool.setObject(stray);
    expectCounts(pool, 2, 1);
    EXPECT_EQ(pool.object(), stray);
}

TEST_F(ObjectPoolTest, AGrowingPoolAddsItsInitialSizeWhenEverythingIsOut) {
    ObjectPool<Thing> pool(true);
    fill(pool, 2);
    // The third lend finds both objects out and adds 2 and 3. Added objects are lent in the order
    // they were made, unlike those of the first fill.
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{1, 0, 2}));
    expectCounts(pool, 4, 3);
    // 3 still waits; the next lend adds 4 and 5, the initial size again and not a doubling.
    EXPECT_EQ(lend(pool, 2), (std::vector<int>{3, 4}));
    expectCounts(pool, 6, 5);
    EXPECT_TRUE(errors.empty());
}

// The pool is a ring of nodes (ObjNode), each holding one object or standing empty.
TEST_F(ObjectPoolTest, PurgeWithNothingLentKeepsTheFirstNodesFromTheHead) {
    ObjectPool<Thing> pool(true);
    fill(pool, 2);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 3, &out);  // 1, 0, then 2 from the growth; 3 waits
    for (auto& thing : out) pool.setObject(thing);
    // The test's own pointers must go, or the expiry checks below would fail whatever the pool
    // did.
    out.clear();
    expectCounts(pool, 4, 0);

    // The waiting order is now 3, 1, 0, 2, yet the purge keeps 1 and 0: the place in the ring
    // decides, not the time of waiting.
    pool.purge();
    expectCounts(pool, 2, 0);
    EXPECT_TRUE(everMade[2].expired());
    EXPECT_TRUE(everMade[3].expired());
    // The pool still grows from its initial size.
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{1, 0, 4}));
    expectCounts(pool, 4, 3);
}

TEST_F(ObjectPoolTest, PurgeWithObjectsOutKeepsTheirPlacesAndDropsTheWaitingOnes) {
    ObjectPool<Thing> pool(true);
    fill(pool, 2);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 3, &out);  // 1, 0, 2; 3 waits
    pool.setObject(out[1]);
    // Lets go of 0, so that only the pool can still hold it.
    out.erase(out.begin() + 1);  // 1 and 2 stay out
    expectCounts(pool, 4, 2);

    pool.purge();
    expectCounts(pool, 2, 2);
    EXPECT_TRUE(everMade[0].expired());
    EXPECT_TRUE(everMade[3].expired());

    // Everything is out: the next lend grows by fresh objects, never a dropped one.
    EXPECT_EQ(lend(pool, 1), (std::vector<int>{4}));
    expectCounts(pool, 4, 3);
    // The lent objects come back into the places kept for them, behind 5.
    pool.setObject(out[0]);
    pool.setObject(out[1]);
    expectCounts(pool, 4, 1);
    // After 5, 1 and 2 everything is out again, so the fourth lend grows the pool and gives 6.
    EXPECT_EQ(lend(pool, 4), (std::vector<int>{5, 1, 2, 6}));
}

TEST_F(ObjectPoolTest, PurgeTopsAFixedPoolUpToItsInitialSize) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 1, &out);  // 2; 1 and 0 wait
    // The waiting 1 and 0 are dropped and replaced by 3 and 4; with 2 still out that makes the
    // initial 3.
    pool.purge();
    expectCounts(pool, 3, 1);
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{3, 4, -1}));
    pool.setObject(out[0]);
    EXPECT_EQ(pool.object(), out[0]);
}

TEST_F(ObjectPoolTest, PurgeOfAPoolAtItsInitialSizeChangesNothing) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 2, &out);
    for (auto& thing : out) pool.setObject(thing);
    pool.purge();
    expectCounts(pool, 3, 0);
    // 0 waited all along, then 2 and 1 came back in that order; the purge leaves this order alone.
    EXPECT_EQ(lend(pool, 3), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(made, 3);
}

TEST_F(ObjectPoolTest, InitializeReachesEveryObjectFromTheHead) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    std::vector<int> seen;
    pool.initialize([&seen](Thing& thing) { seen.push_back(thing.serial); });
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
}

TEST_F(ObjectPoolTest, DeconstructDropsTheObjectsAndKeepsTheCounters) {
    ObjectPool<Thing> pool;
    fill(pool, 3);
    std::vector<std::shared_ptr<Thing>> out;
    lend(pool, 1, &out);  // 2
    pool.deconstruct();
    // Size 3 and used 1 are now mere numbers: nothing can be lent, and giving 2 back below does
    // not lower the used count.
    expectCounts(pool, 3, 1);
    EXPECT_TRUE(everMade[0].expired());
    EXPECT_TRUE(everMade[1].expired());
    EXPECT_EQ(pool.object(), nullptr);
    pool.setObject(out[0]);
    expectCounts(pool, 3, 1);

    // Filling again starts afresh.
    fill(pool, 2);
    expectCounts(pool, 2, 0);
    EXPECT_EQ(lend(pool, 2), (std::vector<int>{4, 3}));
}

TEST_F(ObjectPoolTest, SizesBelowOneLendNothing) {
    // The size is a double, so NaN can reach allocate as well as zero and negative values.
    for (double size : {0.0, std::numeric_limits<double>::quiet_NaN(), -2.0}) {
        for (bool grow : {false, true}) {
            ObjectPool<Thing> pool(grow);
            fill(pool, size);
            // Leaves just the report of the lend below to be counted.
            errors.clear();
            EXPECT_EQ(pool.object(), nullptr) << size << " " << grow;
            EXPECT_EQ(errors.messages().size(), 1u) << size << " " << grow;
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
