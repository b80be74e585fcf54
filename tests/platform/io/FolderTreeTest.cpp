#include "platform/io/FolderTree.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/io/FolderIdentity.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::FolderIdentity;
using platform::io::FolderTree;
namespace fs = std::filesystem;

class FolderTreeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The test's unreadable folder, given back its bits so that it can be cleared.
        std::error_code ignored;
        fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
    }

    fs::path root_ = fs::weakly_canonical(test_support::scratchFolder("FolderTree")) / "root";
};

// A walk finds what lies within its bound, nearest first, and only there: a link is not
// followed (neither out of the tree nor back to its root), and a folder it may not list
// is passed over quietly while its neighbours are still walked (a privileged user lists
// it anyway; the rows hold either way).
TEST_F(FolderTreeTest, AWalkFindsTheFoldersUnderItsRootWithinItsBoundAndNoFurther) {
    const fs::path outside = root_.parent_path() / "outside";
    const fs::path chain = root_ / "a" / "b" / "c" / "d";
    for (const fs::path& folder : {chain, root_ / "locked" / "inner", root_ / "wide" / "w", outside}) {
        fs::create_directories(folder);
    }
    std::ofstream(root_ / "a-file") << "not a folder";
    fs::create_directory_symlink(outside, root_ / "out");
    fs::create_directory_symlink(root_, root_ / "a" / "b" / "loop");
    fs::permissions(root_ / "locked", fs::perms::none);
    const struct {
        fs::path root;
        fs::path wanted;
        FolderTree::Bound bound;
        bool reached;
    } cases[] = {
        {root_, root_, FolderTree::WALKED, true},
        {root_, chain, FolderTree::WALKED, true},
        {root_, chain, {FolderTree::WALKED.folders, 4}, true},
        {root_, chain, {FolderTree::WALKED.folders, 3}, false},
        {root_ / "a", chain, {4, FolderTree::WALKED.depth}, true},
        {root_ / "a", chain, {3, FolderTree::WALKED.depth}, false},
        {root_, root_ / "wide" / "w", FolderTree::WALKED, true},
        {root_, outside, FolderTree::WALKED, false},
        {root_ / "a", root_, FolderTree::WALKED, false},
        {root_ / "missing", root_ / "missing", FolderTree::WALKED, false},
    };
    for (const auto& [root, wanted, bound, reached] : cases) {
        const auto identity = FolderIdentity::onDisk(wanted);
        EXPECT_EQ(FolderTree::identities(root, bound).contains(identity.value_or(FolderIdentity{})), reached)
            << root << " " << wanted << " " << bound.folders << "/" << bound.depth;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
