#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/CommonLevelAssetsLoading.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;

// A scene whose level file names no library: nothing is loaded, and the scene still goes
// on, once, at the next tick.
TEST(CommonLevelAssetsLoadingTest, ASceneWithoutLibrariesGoesOnAtTheNextTick) {
    const auto folder = test_support::scratchFolder("CommonLevelAssetsLoadingBare");
    std::filesystem::create_directories(folder / "levels" / "bare");
    std::ofstream(folder / "levels" / "bare" / "lev") << "<level><files></files><e></e></level>";
    const auto previous = platform::io::AppFolders::applicationFolder();
    platform::io::AppFolders::setApplicationFolder(folder);
    platform::core::EventQueue::main().clear();
    platform::core::ErrorCapture reports;  // the scene's missing inventory and sound set

    MainData::levelData = std::make_shared<orvanta::data::LevelData>("bare");
    int calls = 0;
    const orvanta::levels::CommonLevelAssetsLoading loading([&calls] { ++calls; }, "bare");
    EXPECT_EQ(calls, 0) << "never inside the call";
    platform::core::EventQueue::main().deliverDue();
    EXPECT_EQ(calls, 1);
    platform::core::EventQueue::main().deliverDue();
    EXPECT_EQ(calls, 1);

    MainData::levelData = nullptr;
    MainData::inventoryData = nullptr;
    MainData::soundsLevelData = nullptr;
    platform::io::AppFolders::setApplicationFolder(previous);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
