#include "playthrough/RunSyncs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;

// Each of the main thread's syncs counts where it fell, before the first frame, in a
// frame (which answers its own) or at the stop, once; another thread's count nowhere.
TEST(RunSyncsTest, EachMainThreadSyncCountsOnceWhereItFell) {
    const fs::path folder = test_support::scratchFolder("RunSyncs");
    fs::create_directories(folder);
    const int fd = ::open((folder / "file").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const auto syncs = [fd](int times) {
        for (int i = 0; i < times; ++i) ::fsync(fd);
    };
    const auto elsewhere = [fd] { std::thread([fd] { ::fdatasync(fd); }).join(); };

    syncs(1);  // before the count begins: the program's own, not the run's
    playthrough::RunSyncs run;
    syncs(2);
    elsewhere();
    run.framesBegin();
    EXPECT_EQ(run.inFrame([&] { syncs(3); }), 3);
    EXPECT_EQ(run.inFrame(elsewhere), 0);
    EXPECT_EQ(run.inFrame([] {}), 0);
    EXPECT_EQ(run.inFrame([&] { syncs(1); }), 1);
    syncs(5);  // between the frames and the stop: neither's
    run.stop([&] {
        syncs(1);
        elsewhere();
    });
    ::close(fd);

    EXPECT_EQ(run.beforeFirstFrame(), 2);
    EXPECT_EQ(run.inFrames(), 4);
    EXPECT_EQ(run.atStop(), 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
