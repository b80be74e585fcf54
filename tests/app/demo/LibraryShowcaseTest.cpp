#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/LibraryShowcase.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/io/AppFolders.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

using app::demo::LibraryShowcase;
using platform::io::AppFolders;

namespace {

namespace fs = std::filesystem;

// The demo's common files in a folder of their own, where a test may spoil one.
class LibraryShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = test_support::scratchFolder("LibraryShowcaseTest") / "app";
        fs::remove_all(app_);
        fs::create_directories(app_);
        fs::copy(fs::path(PELAGRIN_DEMO_APP) / "commons", app_ / "commons", fs::copy_options::recursive);
        fs::remove(app_ / "commons" / "parts");
        AppFolders::setApplicationFolder(app_);
        previousHandler_ = platform::core::UncaughtErrors::setHandler(
            [this](const platform::core::UncaughtError& error) { uncaught_.push_back(error.text); });
    }
    void TearDown() override { platform::core::UncaughtErrors::setHandler(std::move(previousHandler_)); }

    // Starts a showcase, lets its libraries come in and answers whether it came up.
    bool runShowcase() {
        auto showcase = std::make_shared<LibraryShowcase>(nullptr, 1365, 854);
        showcase->start();
        for (int i = 0; i < 4; ++i) platform::core::EventQueue::main().deliverDue();
        const bool ready = showcase->ready();
        showcase->dispose();
        return ready;
    }

    fs::path app_;
    std::vector<std::string> uncaught_;
    platform::core::UncaughtErrors::Handler previousHandler_;
};

// A parts list that is a pipe or a folder is reported as a file that cannot be read;
// the showcase goes on without parts, never waiting for a writer nor failing the load.
TEST_F(LibraryShowcaseTest, APartsListThatIsNoRegularFileIsReported) {
    const fs::path parts = app_ / "commons" / "parts";
    for (const bool pipe : {true, false}) {
        std::unique_ptr<test_support::StuckFifo> fifo;
        if (pipe) {
            fifo = std::make_unique<test_support::StuckFifo>(parts);
        } else {
            fs::create_directories(parts);
        }
        platform::core::ErrorCapture reports;
        runShowcase();
        EXPECT_TRUE(reports.contains("Error reading data " + parts.string() + " " +
                                     std::to_string(pipe ? EINVAL : EISDIR) + " " +
                                     (pipe ? "Not a regular file" : "Is a directory")))
            << ::testing::PrintToString(reports.messages());
        EXPECT_TRUE(uncaught_.empty()) << uncaught_.front();
        EXPECT_FALSE(fifo && fifo->rescuedAReader());
        fifo.reset();
        fs::remove_all(parts);
        uncaught_.clear();
    }
}

}  // namespace
