#include <gtest/gtest.h>

#include "platform/core/Singletons.h"
#include "support/TestOutput.h"

namespace {

// After every test, passed or not, every shared instance and static value goes back to
// what a fresh process has, so that a test program run whole, in any order, gives each
// test what it would have alone. GoogleTest has destroyed the test's fixture by then.
class ResetSingletonsAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { platform::core::Singletons::resetAll(); }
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
