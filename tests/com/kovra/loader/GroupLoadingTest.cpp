#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/GroupLoading.h"
#include "com/kovra/loader/LibraryFolder.h"
#include "platform/core/ErrorHook.h"

using com::kovra::loader::AssetsLibrary;
using com::kovra::loader::GroupLoaderItem;
using com::kovra::loader::GroupLoading;
using loader_test::LibraryFolder;
using platform::core::ErrorCapture;

namespace {

// Groups load through the shared registry: every test releases what it loaded.
class GroupLoadingTest : public ::testing::Test {
protected:
    void TearDown() override {
        ErrorCapture quiet;
        AssetsLibrary::getInstance().disposeNonPermanent();
        AssetsLibrary::getInstance().disposeLibraryById("kept");
    }

    ErrorCapture errors;
    LibraryFolder folder;
    int calls = 0;
};

TEST_F(GroupLoadingTest, CallsBackOnceWhenEveryItemIsIn) {
    folder.writeLibrary("/a.swf", {"pa"});
    folder.writeLibrary("/b.swf", {"pb"});
    folder.writeLibrary("/kept.swf", {"pk"});
    AssetsLibrary::getInstance().loadAsset("a", "/a.swf");

    // "a" is registered already and counts at once; the others come later. The group
    // itself need not be kept.
    GroupLoading({{"a", "/a.swf"}, {"b", "/b.swf"}, {"kept", "/kept.swf", false}}, [this] { ++calls; }, "menu");
    EXPECT_EQ(calls, 0);
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("pb"));
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("pk"));

    AssetsLibrary::getInstance().disposeNonPermanent();
    EXPECT_TRUE(AssetsLibrary::getInstance().isLoaded("kept"));
    EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded("b"));
}

TEST_F(GroupLoadingTest, AGroupOfRegisteredItemsCallsBackInsideItsConstructor) {
    folder.writeLibrary("/a.swf", {"pa"});
    AssetsLibrary::getInstance().loadAsset("a", "/a.swf");
    GroupLoading group({GroupLoaderItem("a", "/a.swf"), GroupLoaderItem("a", "/a.swf")}, [this] { ++calls; }, "level");
    EXPECT_EQ(calls, 1);
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
}

TEST_F(GroupLoadingTest, AnEmptyGroupOrOneWithAMissingFileNeverCallsBack) {
    folder.writeLibrary("/a.swf", {"pa"});
    GroupLoading empty({}, [this] { ++calls; }, "level");
    GroupLoading missing({{"a", "/a.swf"}, {"gone", "/gone.swf"}}, [this] { ++calls; }, "level");
    EXPECT_TRUE(errors.contains("file not found: /gone.swf"));
    LibraryFolder::deliver();
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AssetsLibrary::getInstance().isLoaded("a"));
    EXPECT_EQ(folder.uncaught().size(), 1u);
}

}  // namespace
