/*
 * Exercises the life cycle of the one game data object that SharedObjectData holds in static
 * state: open, change in memory, save, close and reopen. Each test starts from an emptied storage
 * folder, and ErrorCapture collects the messages that failing calls report. The tests expect a set
 * value to stay off the disk until a save call, and a failed read to leave in place whatever was
 * open before.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "com/kovra/utils/SharedObjectData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/SharedObject.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::SharedObjectData;
using platform::core::ErrorCapture;
using platform::io::AmfValue;
using platform::io::AppFolders;

namespace fs = std::filesystem;

class SharedObjectDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage_ = test_support::scratchFolder("SharedObjectDataTest") / "storage";
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        AppFolders::setStorageFolder(storage_);
        // The opened object is static and outlives a test, so it is dropped here as well as in
        // TearDown; otherwise values from an earlier test could still be read although the folder
        // was emptied.
        SharedObjectData::closeGameData();
    }
    void TearDown() override { SharedObjectData::closeGameData(); }

    fs::path file() const { return storage_ / "GameData_Kovra.io.sol"; }
    fs::path storage_;
};

TEST_F(SharedObjectDataTest, NothingIsSavedBeforeTheObjectIsOpened) {
    ErrorCapture capture;
    // With nothing open, the two calls report one message each, in call order, and must not create
    // a file.
    SharedObjectData::saveData("key", AmfValue(1));
    SharedObjectData::saveGameData();
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"There is no data to be saved.", "trying to save sharedObject and failed"}));
    EXPECT_TRUE(SharedObjectData::getGameDataValue("key").isNull());
    EXPECT_TRUE(fs::is_empty(storage_));
}

TEST_F(SharedObjectDataTest, ValuesSurviveARestartOnceSaved) {
    ErrorCapture capture;
    SharedObjectData::readGameData();
    ASSERT_TRUE(SharedObjectData::gameData());
    EXPECT_TRUE(SharedObjectData::getGameDataValue("levelsInformation").isNull());

    auto levels = std::make_shared<AmfValue::Dictionary>();
    levels->entries = {{AmfValue("A"), AmfValue::anonymous({{"status", AmfValue(1)}})},
                       {AmfValue("B"), AmfValue::anonymous({{"status", AmfValue(2)}})}};
    SharedObjectData::setGameDataValue("levelsInformation", AmfValue(levels));
    EXPECT_FALSE(fs::exists(file()));  // in memory only until saved
    SharedObjectData::saveGameData();
    // No saveGameData follows this call, yet "extra" has to be there after the reopen below.
    SharedObjectData::saveData("extra", AmfValue("x"), SharedObjectData::DEBUG_DATA);
    EXPECT_FALSE(fs::exists(storage_ / "SharedDebugData.sol"));  // always the opened object

    SharedObjectData::closeGameData();
    SharedObjectData::readGameData();
    const AmfValue stored = SharedObjectData::getGameDataValue("levelsInformation");
    ASSERT_TRUE(stored.asDictionary());
    EXPECT_EQ(stored.get("A")->get("status")->asInt(), 1);
    EXPECT_EQ(stored.get("B")->get("status")->asInt(), 2);
    EXPECT_EQ(*SharedObjectData::getGameDataValue("extra").asString(), "x");
    EXPECT_TRUE(capture.empty());
}

// The store's file and the cause come before the design's report, whether the file is no
// store or cannot be read.
TEST_F(SharedObjectDataTest, ABrokenStoreKeepsTheObjectOpenedBeforeAndSaysWhy) {
    const struct {
        std::string name;
        std::function<void()> damage;
        std::string cause;
    } cases[] = {
        {"no store", [this] { std::ofstream(file(), std::ios::binary) << "not a store file"; },
         " in " + file().string()},
        {"too large",
         [this] {
             // The stream is a temporary that closes at the end of this statement, so a one-byte
             // file exists before resize_file, which fails on a missing path, grows it to 67108864
             // bytes.
             std::ofstream(file(), std::ios::binary) << "x";
             fs::resize_file(file(), 64u * 1024u * 1024u);
         },
         "Cannot read shared object " + file().string() + ": " + std::to_string(EFBIG) + " " + std::strerror(EFBIG)},
    };
    for (const auto& [name, damage, cause] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(file());
        // The order matters: an object is first opened while no file exists, then the file is
        // damaged, and only then is it read again. The capture starts after the damage, so it
        // holds just the messages of that second read.
        SharedObjectData::closeGameData();
        SharedObjectData::readGameData();
        const auto before = SharedObjectData::gameData();
        ASSERT_NE(before, nullptr);
        damage();
        ErrorCapture capture;
        SharedObjectData::readGameData();
        // This has to be an ASSERT, since the checks after it index both messages.
        ASSERT_EQ(capture.messages().size(), 2u) << testing::PrintToString(capture.messages());
        EXPECT_NE(capture.messages()[0].find(cause), std::string::npos) << capture.messages()[0];
        EXPECT_EQ(capture.messages()[1], "trying to read sharedObject and failed");
        EXPECT_EQ(SharedObjectData::gameData(), before);

        // Closing first leaves nothing to fall back on, so the same broken file now yields a null
        // object.
        SharedObjectData::closeGameData();
        SharedObjectData::readGameData();
        EXPECT_EQ(SharedObjectData::gameData(), nullptr);
        fs::remove_all(file());
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
