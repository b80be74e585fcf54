/*
 * Checks that a path is joined to the application or storage folder, or accepted as already inside
 * it, only when it names something below that folder. A refusal is an empty optional. Both folders
 * are static state that outlasts a test, so each test first sets those it asks about.
 */
#include <gtest/gtest.h>

#include "platform/io/AppFolders.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::AppFolders;

TEST(AppFoldersTest, GamePathsStayInsideTheirFolder) {
    AppFolders::setApplicationFolder("/app");
    AppFolders::setStorageFolder("/store");
    EXPECT_EQ(AppFolders::inApplicationFolder("/commons/parts.swf"), std::filesystem::path("/app/commons/parts.swf"));
    EXPECT_EQ(AppFolders::inApplicationFolder("levels//a/./lev"), std::filesystem::path("/app/levels/a/lev"));
    EXPECT_EQ(AppFolders::inStorageFolder("/level"), std::filesystem::path("/store/level"));
    // The first two name no file, and the next two climb out, one of them only after stepping into
    // levels. The drive letter and the backslashes are refused on every system.
    for (const char* bad : {"", "/", "../secret", "/levels/../../etc/passwd", "C:/x", "a\\..\\b"}) {
        EXPECT_FALSE(AppFolders::inApplicationFolder(bad).has_value()) << bad;
    }
}

TEST(AppFoldersTest, AFolderNotSetHoldsNoFile) {
    AppFolders::setApplicationFolder({});
    AppFolders::setStorageFolder({});
    EXPECT_FALSE(AppFolders::inApplicationFolder("/commons/parts.swf").has_value());
    EXPECT_FALSE(AppFolders::inStorageFolder("level").has_value());
    EXPECT_FALSE(AppFolders::alreadyInStorageFolder("level").has_value());
    // An unset folder must not come to mean the working directory.
    EXPECT_FALSE(AppFolders::alreadyInStorageFolder(std::filesystem::current_path().string() + "/level").has_value());
}

TEST(AppFoldersTest, AFullPathIsTakenAsItStandsOnlyWhenItLeadsIntoTheFolder) {
    AppFolders::setApplicationFolder("/app");
    EXPECT_EQ(AppFolders::alreadyInApplicationFolder("/app/levels/a/x.swf"),
              std::filesystem::path("/app/levels/a/x.swf"));
    EXPECT_EQ(AppFolders::alreadyInApplicationFolder("/app/levels/../commons/x.swf"),
              std::filesystem::path("/app/commons/x.swf"));
    // "/application" begins with the letters of "/app", so a plain text prefix check would wrongly
    // accept it.
    for (const char* other : {"/commons/x.swf", "/app", "/app/../etc/passwd", "/application/x.swf", "", "x.swf"}) {
        EXPECT_FALSE(AppFolders::alreadyInApplicationFolder(other).has_value()) << other;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
