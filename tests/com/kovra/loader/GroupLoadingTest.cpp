#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/GroupLoading.h"
#include "com/kovra/loader/LibraryFolder.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::loader::AssetsLibrary;
using com::kovra::loader::GroupLoaderItem;
using com::kovra::loader::GroupLoading;
using loader_test::LibraryFolder;
using platform::core::ErrorCapture;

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

    // "a" is registered already and counts at once; the others come later.
    GroupLoading group({{"a", "/a.swf"}, {"b", "/b.swf"}, {"kept", "/kept.swf", false}}, [this] { ++calls; });
    EXPECT_EQ(calls, 0);
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("pb"));
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("pk"));

    AssetsLibrary::getInstance().disposeNonPermanent();
    EXPECT_TRUE(AssetsLibrary::getInstance().isLoaded("kept"));
    EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded("b"));
}

// A group with nothing left to wait for still answers on a later tick, never inside the
// call that asked: the caller may not have finished setting up for the answer.
TEST_F(GroupLoadingTest, AGroupWithNothingToWaitForAnswersOnTheNextTick) {
    folder.writeLibrary("/a.swf", {"pa"});
    AssetsLibrary::getInstance().loadAsset("a", "/a.swf");
    LibraryFolder::deliver();
    const struct {
        const char* name;
        std::vector<GroupLoaderItem> items;
    } cases[] = {
        {"every item registered already", {GroupLoaderItem{"a", "/a.swf"}, GroupLoaderItem{"a", "/a.swf"}}},
        {"no items", {}},
    };
    for (const auto& group : cases) {
        calls = 0;
        GroupLoading loading(group.items, [this] { ++calls; });
        EXPECT_EQ(calls, 0) << group.name;
        LibraryFolder::deliver();
        EXPECT_EQ(calls, 1) << group.name;
        LibraryFolder::deliver();
        EXPECT_EQ(calls, 1) << group.name;
    }
}

// A screen left while its libraries load drops its group: nothing answers it any more,
// whether the group waited for a load or only for the next tick, while the libraries
// still come in.
TEST_F(GroupLoadingTest, ADroppedGroupNeverAnswers) {
    folder.writeLibrary("/a.swf", {"pa"});
    folder.writeLibrary("/b.swf", {"pb"});
    AssetsLibrary::getInstance().loadAsset("a", "/a.swf");
    LibraryFolder::deliver();
    const struct {
        const char* name;
        std::vector<GroupLoaderItem> items;
    } cases[] = {
        {"waiting for a load", {GroupLoaderItem{"b", "/b.swf"}}},
        {"waiting for the next tick", {GroupLoaderItem{"a", "/a.swf"}}},
    };
    for (const auto& group : cases) {
        auto loading = std::make_unique<GroupLoading>(group.items, [this] { ++calls; });
        loading = nullptr;
        LibraryFolder::deliver();
        EXPECT_EQ(calls, 0) << group.name;
    }
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("pb"));
}

// A level names its files by their full paths, built from the application folder.
TEST_F(GroupLoadingTest, ItemsMayNameTheirFilesByTheirFullPaths) {
    folder.writeLibrary("/levels/beach/beach.swf", {"crab"});
    folder.writeLibrary("/levels/beach/parts.swf", {"claw"});
    const std::string levelPath = folder.path().string() + "/levels/beach/";
    GroupLoading group({{"beach_beach.swf", levelPath + "beach.swf"}, {"beach_parts.swf", levelPath + "parts.swf"}},
                       [this] { ++calls; });
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("crab"));
    EXPECT_TRUE(AssetsLibrary::getInstance().hasAsset("claw"));
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// An item that cannot be loaded is reported and counted as done, so the group still
// calls back, once, when the others are in. A full path that leads out of the
// application folder is never opened.
TEST_F(GroupLoadingTest, AnItemThatFailsIsReportedAndCountsAsDone) {
    folder.writeLibrary("/a.swf", {"pa"});
    folder.writeBytes("/broken.swf", "not a library at all");
    const std::filesystem::path outside =
        folder.path().parent_path() / (folder.path().filename().string() + "-out.swf");
    std::filesystem::copy_file(folder.path() / "a.swf", outside, std::filesystem::copy_options::overwrite_existing);

    GroupLoading group({{"a", "/a.swf"}, {"gone", "/gone.swf"}, {"broken", "/broken.swf"}, {"out", outside.string()}},
                       [this] { ++calls; });
    EXPECT_EQ(calls, 0);
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    std::filesystem::remove(outside);

    EXPECT_TRUE(AssetsLibrary::getInstance().isLoaded("a"));
    for (const char* id : {"gone", "broken", "out"}) {
        EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded(id)) << id;
        const std::string failed = std::string("library ") + id + " not loaded: ";
        EXPECT_TRUE(std::ranges::any_of(errors.messages(), [&](const std::string& m) { return m.starts_with(failed); }))
            << id;
    }
    EXPECT_TRUE(errors.contains("file not found: /gone.swf"));
    EXPECT_TRUE(errors.contains("file not found: " + outside.string()));
    // The copy outside would have given "pa" a second time.
    EXPECT_FALSE(errors.contains("trying to add a reference to an already existing asset pa"));
    EXPECT_TRUE(folder.uncaught().empty());
}

// The group's callback may run inside the failure of its last item and release every
// library of the state, the failed one with the others.
TEST_F(GroupLoadingTest, ACallbackInsideAFailureMayReleaseTheFailedLibrary) {
    folder.writeLibrary("/c.swf", {"pc"});
    GroupLoading group({{"c", "/c.swf"}, {"gone", "/gone.swf"}}, [this] {
        ++calls;
        AssetsLibrary::getInstance().disposeNonPermanent();
    });
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AssetsLibrary::getInstance().isLoaded("c"));
    EXPECT_FALSE(AssetsLibrary::getInstance().hasAsset("pc"));
    // The platform's loader of the failed library is let go on the next delivery.
    LibraryFolder::deliver();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
