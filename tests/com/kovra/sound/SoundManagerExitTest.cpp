#include <gtest/gtest.h>

#include <cstdlib>

#include "com/kovra/sound/SoundFolder.h"
#include "com/kovra/sound/SoundManager.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The registry lives until the program ends, and so do the platform's queues. A sound
// still loading when the program ends cancels its load as the registry goes: whatever
// was made first, the queue must still be there then. Run in a fresh process, so that
// the registry is the first of them to be made (the sanitizer build sees a freed queue).
TEST(SoundManagerExitTest, AProgramEndingWhileASoundLoadsEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            sound_test::SoundFolder folder;
            com::kovra::sound::SoundManager::getInstance().loadSound("tone", 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
