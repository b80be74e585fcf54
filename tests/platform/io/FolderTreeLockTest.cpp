#include "platform/io/FolderTreeLock.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::FolderTreeLock;
using Conflict = FolderTreeLock::Conflict;
namespace fs = std::filesystem;

// Two holders of one tree exclude each other whichever comes first and whichever holds
// the other's folder, by any name of it; holders of folders side by side do not. A take
// refused for a folder held above makes nothing, and a take let go of lets the other in.
TEST(FolderTreeLockTest, HoldersOfOneTreeExcludeEachOtherAndHoldersSideBySideDoNot) {
    const fs::path root = fs::weakly_canonical(test_support::scratchFolder("FolderTreeLock"));
    fs::remove_all(root);
    fs::create_directories(root / "p" / "a");
    fs::create_directory_symlink(root / "p", root / "link");
    const struct {
        fs::path first;
        fs::path second;
        Conflict conflict;  // None: both held
        fs::path above{};
    } cases[] = {
        {root / "p", root / "p", Conflict::Same},
        {root / "p", root / "link", Conflict::Same},
        {root / "p", root / "p" / "cloud", Conflict::Above, root / "p"},
        {root / "p", root / "link" / "a" / "new", Conflict::Above, root / "p"},
        {root / "p" / "a", root / "p", Conflict::Inside},
        {root / "p" / "a" / "deep", root / "link", Conflict::Inside},
        // The folders a take makes on its way are shared as those it found.
        {root / "made" / "on" / "the" / "way", root / "made" / "on", Conflict::Inside},
        {root / "p" / "a", root / "p" / "b", Conflict::None},
    };
    for (const auto& [first, second, conflict, above] : cases) {
        SCOPED_TRACE(first.string() + " then " + second.string());
        const bool secondThere = fs::exists(second);
        FolderTreeLock held = FolderTreeLock::take(first);
        ASSERT_TRUE(held.held()) << held.error();
        EXPECT_TRUE(fs::is_directory(first)) << "made";
        {
            const FolderTreeLock other = FolderTreeLock::take(second);
            EXPECT_EQ(other.conflict(), conflict);
            EXPECT_EQ(other.held(), conflict == Conflict::None);
            EXPECT_EQ(other.above(), above);
            if (conflict == Conflict::Above) {
                EXPECT_EQ(fs::exists(second), secondThere) << "a refused take made it";
            }
        }
        held = FolderTreeLock();
        EXPECT_TRUE(FolderTreeLock::take(second).held()) << "the tree was let go of";
        for (const fs::path& made : {root / "p" / "cloud", root / "p" / "b", root / "p" / "a" / "new",
                                     root / "p" / "a" / "deep", root / "made"}) {
            fs::remove_all(made);
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
