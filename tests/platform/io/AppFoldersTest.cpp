#include <gtest/gtest.h>

#include "platform/io/AppFolders.h"

using platform::io::AppFolders;

namespace {

TEST(AppFoldersTest, GamePathsStayInsideTheirFolder) {
    AppFolders::setApplicationFolder("/app");
    AppFolders::setStorageFolder("/store");
    EXPECT_EQ(AppFolders::inApplicationFolder("/commons/parts.swf"), std::filesystem::path("/app/commons/parts.swf"));
    EXPECT_EQ(AppFolders::inApplicationFolder("levels//a/./lev"), std::filesystem::path("/app/levels/a/lev"));
    EXPECT_EQ(AppFolders::inStorageFolder("/level"), std::filesystem::path("/store/level"));
    for (const char* bad : {"", "/", "../secret", "/levels/../../etc/passwd", "C:/x", "a\\..\\b"}) {
        EXPECT_FALSE(AppFolders::inApplicationFolder(bad).has_value()) << bad;
    }
}

}  // namespace
