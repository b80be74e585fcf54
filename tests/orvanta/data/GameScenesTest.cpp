#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/data/GameScenes.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;
using orvanta::data::GameScenes;
using platform::io::AppFolders;

// A scene is there when its level file is, as the scene's loading would read it: a file,
// not a folder of its name nor a folder without it, and inside the game's folder, where a
// name that leads out of it finds nothing.
TEST(GameScenesTest, ASceneIsThereWhenItsLevelFileIsAFileTheGameReads) {
    const fs::path root = fs::absolute(test_support::scratchFolder("GameScenes"));
    const fs::path app = root / "app";
    fs::create_directories(app / "levels" / "pier");
    std::ofstream(app / "levels" / "pier" / "lev") << "<level/>";
    fs::create_directories(app / "levels" / "dock" / "lev");
    fs::create_directories(app / "levels" / "bay");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "elsewhere" / "lev") << "<level/>";
    const fs::path previous = AppFolders::applicationFolder();
    AppFolders::setApplicationFolder(app);

    const struct {
        std::string name;
        bool there;
    } cases[] = {
        {"pier", true}, {"dock", false}, {"bay", false}, {"cove", false}, {"", false}, {"../../elsewhere", false},
    };
    for (const auto& [name, there] : cases) EXPECT_EQ(GameScenes::has(name), there) << name;
    AppFolders::setApplicationFolder(previous);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
