#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The folders the program is given, by whatever names, as a user gives them.

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> everythingUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class FolderNamesRunTest : public ::testing::Test {
protected:
    // `command` in a mount namespace of its own where `source` is also seen at `target`:
    // the mount is the namespace's alone and ends with it, whatever becomes of the test.
    // A user other than root maps itself to root in a user namespace to mount.
    int withBindMount(const fs::path& source, const fs::path& target, const std::string& command,
                      const std::string& name) const {
        const std::string unshare = ::geteuid() == 0 ? "unshare --mount --propagation private "
                                                     : "unshare --mount --propagation private --map-root-user ";
        const std::string line = unshare + "sh -c 'mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"' bind \"" +
                                 source.string() + "\" \"" + target.string() + "\" " + command + " > \"" +
                                 (folder_ / (name + "-out.txt")).string() + "\" 2> \"" +
                                 (folder_ / (name + "-err.txt")).string() + "\"";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_ = test_support::scratchFolder("FolderNamesRun");
};

// A storage folder that reaches the game's folder through a bind mount is refused as
// every other name of it is (FolderOverlap, by each folder's FolderIdentity as the system
// gives it): the start stops with status 2, and neither the game's folder nor the folder
// holding it gets a file. Where this test may not mount, it is skipped; the same
// comparison is tested by ProgramSetupTest through names the system is told are one.
TEST_F(FolderNamesRunTest, AStorageFolderBoundOntoTheGamesFolderStopsTheStart) {
    const fs::path holder = fs::weakly_canonical(folder_) / "holder";
    const fs::path game = holder / "game";
    const fs::path point = fs::weakly_canonical(folder_) / "point";
    fs::create_directories(game / "mainMenu");
    fs::create_directories(point);
    std::ofstream(game / "mainMenu" / "menuData") << "<menu/>";
    if (withBindMount(game, point, "true", "probe") != 0) {
        GTEST_SKIP() << "bind mounts are not allowed here: " << fileText(folder_ / "probe-err.txt");
    }
    const std::string saves = ": saved progress would change the game's own files\n";
    const struct {
        fs::path bound;  // seen at the mount point too
        fs::path storage;
        std::string why;
    } cases[] = {
        {game, point, " is the application folder" + saves},
        {game, point / "saves", " lies inside the application folder " + game.string() + saves},
        {holder, point, " holds the application folder " + game.string() + saves},
    };
    const std::vector<fs::path> before = everythingUnder(holder);
    for (const auto& [bound, storage, why] : cases) {
        const int status = withBindMount(bound, point,
                                         "\"" PELAGRIN_PROGRAM "\" --headless --frames 1 --app \"" + game.string() +
                                             "\" --storage \"" + storage.string() + "\"",
                                         "bound");
        EXPECT_EQ(status, 2) << storage;
        EXPECT_EQ(fileText(folder_ / "bound-err.txt"), "pelagrin: the storage folder " + storage.string() + why);
        EXPECT_EQ(everythingUnder(holder), before) << storage;
    }
    EXPECT_TRUE(fs::is_empty(point)) << "a mount left behind";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
