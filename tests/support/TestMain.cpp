#include <gtest/gtest.h>

#include "platform/core/Singletons.h"
#include "support/ScriptedDisk.h"
#include "support/TestOutput.h"

namespace {

// After every test, passed or not, every shared instance and static value goes back to
// what a fresh process has, so that a test program run whole, in any order, gives each
// test what it would have alone. GoogleTest has destroyed the test's fixture by then.
class ResetSingletonsAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        platform::core::Singletons::resetAll();
        // The reset waited for the syncs the test asked for to run; the storage layer must
        // count them finished too, or every later settle and stop would wait for them in
        // vain. A test that passed without settling them itself fails here, within seconds.
        if (!test.result()->Failed() && !test_support::syncsSettled()) {
            ADD_FAILURE() << "the storage layer's syncs of the test were not settled within "
                          << test_support::SETTLE_BOUND.count() << " s of its end";
        }
    }
};

class ScratchFoldersPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { test_support::beginScratchTest(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetSingletonsAfterEachTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchFoldersPerTest);
    return RUN_ALL_TESTS();
}
