#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "program/BackgroundRun.h"
#include "support/FolderFiles.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A run stopped by SIGTERM or SIGINT, as a script or a terminal stops it.

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_program::BackgroundRun;
using test_support::fileBytes;

// Far more than the run can play before the test stops it.
const std::string ENDLESS = "100000000";

// Asks until `done` says so, up to a minute: a busy machine starts a program slowly.
bool withinAMinute(const std::function<bool()>& done) {
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; !done();) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::vector<std::string> linesStarting(const std::string& text, const std::string& start) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
}

class StopSignalRunTest : public ::testing::Test {
protected:
    // A run's options, on a storage folder of its own, emptied; headless unless `window`.
    static std::vector<std::string> endlessOn(const fs::path& storage, bool window = false) {
        fs::remove_all(storage);
        std::vector<std::string> options{"--frames", ENDLESS, "--storage", storage.string()};
        if (!window) options.insert(options.begin(), "--headless");
        return options;
    }
    // Once its progress database is open and the log begun (before the first frame), a
    // signal finds the log to take in.
    static bool began(const BackgroundRun& run, const fs::path& storage) {
        return run.started() && withinAMinute([&] { return fs::exists(storage / "status.db-wal"); });
    }
    static fs::path output(const fs::path& storage) { return storage.string() + ".txt"; }

    fs::path folder_ = test_support::scratchFolder("StopSignalRun");
};

// The signal runs the stop a closed window runs, headless or in a window: the progress
// database closed, its log taken in, nothing said of the disk; the status is 128 and the
// signal's number, so that a script tells the run from one that finished.
TEST_F(StopSignalRunTest, ASignalRunsTheStopAndEndsWithItsOwnStatus) {
    // A window nobody sees, drawn without the system's GL stack, with no sound card.
    const std::vector<std::string> unseen = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (const bool window : {false, true}) {
        for (const int signal : {SIGTERM, SIGINT}) {
            const fs::path storage = folder_ / ((window ? "window-" : "headless-") + std::to_string(signal));
            BackgroundRun run(endlessOn(storage, window), output(storage),
                              window ? unseen : std::vector<std::string>{});
            ASSERT_TRUE(began(run, storage)) << storage << ": the run never began: " << fileBytes(output(storage));
            run.signal(signal);
            EXPECT_EQ(run.exitStatus(60s), 128 + signal) << storage << "\n" << fileBytes(output(storage));
            EXPECT_TRUE(fs::exists(storage / "status.db")) << storage;
            EXPECT_FALSE(fs::exists(storage / "status.db-wal")) << storage << ": the log was not taken in";
            EXPECT_FALSE(fs::exists(storage / "status.db-shm")) << storage;
            const std::string said = fileBytes(output(storage));
            EXPECT_EQ(said.find("has not yet kept"), std::string::npos) << said;
            EXPECT_EQ(said.find("running headless"), std::string::npos) << said;
        }
    }
}

// With the disk holding up the storage folder's syncs, the stop waits its bound and says
// in one line what the disk has not kept, the database's file among it, which keeps its
// log for the next start; the status is the signal's all the same.
TEST_F(StopSignalRunTest, AStopOnADiskThatHoldsItsSyncsSaysWhatTheDiskHasNotKept) {
    const fs::path storage = folder_ / "held";
    BackgroundRun run(
        endlessOn(storage), output(storage),
        {"LD_PRELOAD=" + std::string(PELAGRIN_HELD_SYNCS), "PELAGRIN_HOLD_SYNCS_UNDER=" + storage.string()});
    ASSERT_TRUE(began(run, storage)) << "the run never began: " << fileBytes(output(storage));
    run.signal(SIGTERM);
    EXPECT_EQ(run.exitStatus(60s), 128 + SIGTERM) << fileBytes(output(storage));
    const std::vector<std::string> told =
        linesStarting(fileBytes(output(storage)), "pelagrin: the disk has not yet kept ");
    ASSERT_EQ(told.size(), 1u) << fileBytes(output(storage));
    EXPECT_NE(told[0].find((storage / "status.db").string()), std::string::npos) << told[0];
    EXPECT_TRUE(told[0].ends_with(" after 5 s: a power loss before it does may lose them")) << told[0];
    EXPECT_TRUE(fs::exists(storage / "status.db-wal")) << "the log went before the file was kept";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
