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

#include "app/ProgramRun.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The folders the program is given, by whatever names, as a user gives them: the one
// folder each name reaches, and the one spelling every message names it by.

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
// gives it), and so is a game's folder that is a folder of the storage folder, and a
// folder of either bound onto a folder of the other: the start stops with status 2, and
// no folder of either gets a file. Where this test may not mount, it is skipped; the
// same comparison is tested by ProgramSetupTest through names the system is told are one.
TEST_F(FolderNamesRunTest, AStorageFolderBoundOntoTheGamesFolderStopsTheStart) {
    const fs::path holder = fs::weakly_canonical(folder_) / "holder";
    const fs::path game = holder / "game";
    const fs::path store = holder / "store";
    const fs::path point = fs::weakly_canonical(folder_) / "point";
    fs::create_directories(game / "levels" / "x");
    fs::create_directories(game / "commons");
    fs::create_directories(store / "gameService");
    fs::create_directories(point);
    for (const fs::path& held : {game, store / "cloud"}) {
        fs::create_directories(held / "mainMenu");
        std::ofstream(held / "mainMenu" / "menuData") << "<menu/>";
    }
    if (withBindMount(game, point, "true", "probe") != 0) {
        GTEST_SKIP() << "bind mounts are not allowed here: " << fileText(folder_ / "probe-err.txt");
    }
    const std::string saves = ": saved progress would change the game's own files\n";
    const struct {
        fs::path bound;  // seen at `target` too
        fs::path target;
        fs::path gameFolder;
        fs::path storage;
        std::string why;
    } cases[] = {
        {game, point, game, point, " is the application folder" + saves},
        {game, point, game, point / "saves", " lies inside the application folder " + game.string() + saves},
        {holder, point, game, point, " holds the application folder " + game.string() + saves},
        {game / "levels", point, game, point, " lies inside the application folder " + game.string() + saves},
        {store / "cloud", point, point, store, " holds the application folder " + point.string() + saves},
        {game / "mainMenu", store / "cloud", game, store,
         " lies inside the application folder " + game.string() + saves},
        {game / "commons", store / "gameService", game, store,
         " lies inside the application folder " + game.string() + saves},
        {store / "cloud", game / "levels" / "x", game, store,
         " lies inside the application folder " + game.string() + saves},
    };
    const std::vector<fs::path> before = everythingUnder(holder);
    for (const auto& [bound, target, gameFolder, storage, why] : cases) {
        const int status = withBindMount(bound, target,
                                         "\"" PELAGRIN_PROGRAM "\" --headless --frames 1 --app \"" +
                                             gameFolder.string() + "\" --storage \"" + storage.string() + "\"",
                                         "bound");
        EXPECT_EQ(status, 2) << storage;
        EXPECT_EQ(fileText(folder_ / "bound-err.txt"), "pelagrin: the storage folder " + storage.string() + why);
        EXPECT_EQ(everythingUnder(holder), before) << storage;
    }
    EXPECT_TRUE(fs::is_empty(point)) << "a mount left behind";
}

// Each folder is named in one spelling in every message: "." and ".." folded, no
// separator doubled or at the end, however it was written.
TEST_F(FolderNamesRunTest, EveryMessageNamesAFolderInOneTidySpelling) {
    const fs::path base = fs::weakly_canonical(folder_);
    fs::create_directories(base / "x");
    const fs::path game = base / "game";
    fs::create_directories(game / "mainMenu");
    std::ofstream(game / "mainMenu" / "menuData") << "<menu/>";
    const auto messy = [&base](const std::string& below) { return base.string() + "/x/..//./" + below + "/"; };
    std::ofstream(base / "a-file") << "not a folder";
    const fs::path saves = base / "saves";
    fs::remove_all(saves);
    fs::create_directories(saves);
    fs::create_symlink(base / "a-file", saves / "level");
    const struct {
        std::string options;
        std::string told;
    } cases[] = {
        {"--frames 60 --app \"" + messy("game") + "\" --storage \"" + messy("game/.//saves") + "\"",
         "pelagrin: the storage folder " + (game / "saves").string() + " lies inside the application folder " +
             game.string() + ": saved progress would change the game's own files\n"},
        {"--frames 60 --storage \"" + messy("saves") + "\" --screenshot \"" + messy("a-file/shots") + "\"",
         "pelagrin: --screenshot: the folder " + (base / "a-file" / "shots").string() +
             " cannot be made (Not a directory)\n"},
        {"--frames 1000 --verbose --storage \"" + messy("saves") + "\"",
         (saves / "level").string() + " is a symbolic link, not followed"},
    };
    for (const auto& [options, told] : cases) {
        const auto done = test_app::ProgramRun::of(folder_, "tidy", "--headless " + options);
        EXPECT_NE(done.err.find(told), std::string::npos) << options << "\n" << done.err;
        for (std::size_t at = done.err.find(base.string()); at != std::string::npos;
             at = done.err.find(base.string(), at + 1)) {
            const std::string named = done.err.substr(at, done.err.find_first_of(":\n", at) - at);
            for (const char* untidy : {"/./", "//", "/../", "/ "}) {
                EXPECT_EQ(named.find(untidy), std::string::npos) << named;
            }
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
