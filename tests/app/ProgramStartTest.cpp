#include <unistd.h>

#include <algorithm>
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

// What a new user meets when a folder or the sound card is not what the program needs,
// run as a user runs it.

namespace fs = std::filesystem;

// A window without a display, and a sound system that finds no card on any machine:
// ALSA asked for a card that does not exist (and complains about it at length).
// The sound library's plugins are unloaded before the program ends, so under the leak
// checker the configuration they keep for the process shows as leaks with no frame of
// ours: leaks are checked by the headless runs, not this one.
const std::string WINDOW_WITHOUT_SOUND_CARD =
    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa "
    "ALSA_CARD=pelagrin-no-such-card ALSA_PCM_CARD=pelagrin-no-such-card "
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

class ProgramStartTest : public ::testing::Test {
protected:
    test_app::ProgramRun run(const std::string& name, const std::string& options, const std::string& environment = "") {
        return test_app::ProgramRun::of(folder_, name, options, environment);
    }
    std::string storageOption(const std::string& name) const {
        const auto storage = folder_ / (name + "-storage");
        fs::remove_all(storage);
        return "--storage \"" + storage.string() + "\"";
    }
    // A folder in which no file can be made. Permission bits do not bind a privileged
    // user, who gets the kernel's object folder instead, where nobody makes files.
    fs::path unwritableFolder() const {
        const auto folder = folder_ / "read-only";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        if (::access(folder.c_str(), W_OK) != 0) return folder;
        return "/sys";
    }
    // A regular file, where a folder is expected.
    fs::path aFile() const {
        const auto file = folder_ / "a-file";
        std::ofstream(file) << "not a folder";
        return file;
    }

    fs::path folder_ = test_support::scratchFolder("ProgramStart");
};

// The program says why in one line and stops before a window opens (a window would also
// say that it plays without sound).
TEST_F(ProgramStartTest, AnApplicationFolderThatHoldsNoGameStopsTheProgramBeforeAWindowOpens) {
    const auto empty = folder_ / "empty";
    fs::create_directories(empty);
    const struct {
        fs::path folder;
        std::string why;
    } cases[] = {
        {folder_ / "missing", "does not exist"},
        {aFile(), "is not a folder"},
        {empty, "holds no game (no mainMenu/menuData)"},
    };
    for (const auto& [folder, why] : cases) {
        const auto done = run("app", storageOption("app") + " --frames 30 --app \"" + folder.string() + "\"",
                              WINDOW_WITHOUT_SOUND_CARD);
        EXPECT_EQ(done.status, 2) << folder;
        EXPECT_EQ(done.err, "pelagrin: the application folder " + folder.string() + " " + why + "\n");
        EXPECT_EQ(done.out, "");
    }
}

TEST_F(ProgramStartTest, AScreenshotFolderThatCannotBeMadeOrWrittenIsAnError) {
    const struct {
        fs::path folder;
        std::string why;
    } cases[] = {
        {"/proc/pelagrin-no-such-folder", "cannot be made (No such file or directory)"},
        {aFile() / "shots", "cannot be made (Not a directory)"},
        {unwritableFolder(), "cannot be written ("},
    };
    for (const auto& [folder, why] : cases) {
        const auto done = run("shots", "--headless --frames 3 --every 1 " + storageOption("shots") +
                                           " --screenshot \"" + folder.string() + "\"");
        EXPECT_EQ(done.status, 2) << folder;
        EXPECT_EQ(done.err.rfind("pelagrin: --screenshot: the folder " + folder.string() + " " + why, 0), 0u)
            << done.err;
        EXPECT_EQ(count(done.err, "\n"), 1u) << done.err;
    }
}

// A run asked for its pictures: one that could not keep a picture has failed.
TEST_F(ProgramStartTest, AScreenshotThatCannotBeWrittenEndsTheRunWithAnError) {
    const auto shots = folder_ / "blocked-shots";
    fs::remove_all(shots);
    // The second picture's name is taken by a folder.
    fs::create_directories(shots / "frame-00002.png");
    const auto done = run("blocked", "--headless --frames 3 --every 1 " + storageOption("blocked") +
                                         " --screenshot \"" + shots.string() + "\"");
    EXPECT_EQ(done.status, 2);
    EXPECT_EQ(done.err, "pelagrin: --screenshot: could not write " + (shots / "frame-00002.png").string() + "\n");
    EXPECT_TRUE(fs::is_regular_file(shots / "frame-00001.png"));
    EXPECT_FALSE(fs::exists(shots / "frame-00003.png"));
}

// The game plays on without its saves; the player hears of it once, quiet run or not.
TEST_F(ProgramStartTest, AStorageFolderThatCannotBeWrittenIsToldOnceAndTheGamePlays) {
    const struct {
        fs::path folder;
        std::string why;
    } cases[] = {
        {unwritableFolder(), "cannot be written ("},
        {"/proc/pelagrin-no-such-folder", "cannot be made (No such file or directory)"},
    };
    const std::string told = "pelagrin: progress cannot be kept: the storage folder ";
    for (const auto& [folder, why] : cases) {
        for (const std::string verbose : {"", " --verbose"}) {
            const auto done = run("storage", "--headless --frames 120 --storage \"" + folder.string() + "\"" + verbose);
            EXPECT_EQ(done.status, 0) << folder << verbose << done.err;
            EXPECT_EQ(count(done.err, told), 1u) << folder << verbose << done.err;
            EXPECT_NE(done.err.find(told + folder.string() + " " + why), std::string::npos) << done.err;
            if (verbose.empty()) {
                EXPECT_EQ(count(done.err, "\n"), 1u) << done.err;
            }
        }
    }
}

// The window plays without sound and says so once; what the sound system says about the
// missing card stays off the terminal (a verbose run shows it).
TEST_F(ProgramStartTest, WithoutASoundCardTheWindowSaysOnceThatItPlaysWithoutSound) {
    const auto quiet = run("sound", storageOption("sound") + " --frames 30", WINDOW_WITHOUT_SOUND_CARD);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    ASSERT_EQ(count(quiet.err, "\n"), 1u) << quiet.err;
    EXPECT_EQ(quiet.err.rfind("pelagrin: no audio", 0), 0u) << quiet.err;
    EXPECT_NE(quiet.err.find("; playing without sound\n"), std::string::npos) << quiet.err;

    const auto verbose = run("sound", storageOption("sound") + " --frames 30 --verbose", WINDOW_WITHOUT_SOUND_CARD);
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_EQ(count(verbose.err, "playing without sound"), 1u) << verbose.err;
    EXPECT_EQ(count(verbose.err, "ALSA lib"), 0u) << "the library's own printing";
}

// Folders given relative to the working folder are the ones the program started in: the
// sounds play (their reader takes full paths only), and a saved file that is a link out
// of the storage folder is reported as one, by its full path, not as missing.
TEST_F(ProgramStartTest, RelativeFoldersWorkAsFullOnes) {
    const auto storage = fs::relative(folder_ / "relative-storage");
    fs::remove_all(storage);
    fs::create_directories(storage);
    fs::create_symlink(aFile(), storage / "level");
    const auto done =
        run("relative", "--headless --frames 1000 --verbose --app \"" + fs::relative(PELAGRIN_DEMO_APP).string() +
                            "\" --storage \"" + storage.string() + "\"");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err.find("Stream Error"), std::string::npos) << done.err;
    // The working folder and the folder as given, as the program puts them together.
    const auto full = fs::absolute(storage);
    EXPECT_NE(done.err.find((full / "level").string() + " is a symbolic link, not followed"), std::string::npos)
        << done.err;
    EXPECT_EQ(done.err.find("Missing file"), std::string::npos) << done.err;
}

// Damage that breaks the game is told in one line each, quiet run or not, naming the file
// and what the player loses: a common library, the sounds (once, however many fail), a
// scene's level file. The game plays on.
TEST_F(ProgramStartTest, DamageThatBreaksTheGameIsToldInOneLineEach) {
    const auto app = folder_ / "damaged-app";
    fs::remove_all(app);
    fs::copy(PELAGRIN_DEMO_APP, app, fs::copy_options::recursive);
    const auto cut = [](const fs::path& file, std::size_t keep) {
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_GT(bytes.size(), keep) << file;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
    };
    cut(app / "commons" / "resources.swf", 100);
    cut(app / "levels" / "introductionFlashback" / "lev", 200);
    for (const auto& entry : fs::recursive_directory_iterator(app / "sounds")) {
        if (entry.is_regular_file()) std::ofstream(entry.path(), std::ios::trunc) << "no sound";
    }
    const std::vector<std::string> told = {
        "pelagrin: the game cannot be played: the common library " + (app / "commons" / "resources.swf").string() +
            " cannot be loaded (",
        "pelagrin: the game plays without some of its sounds: the sound file " + (app / "sounds").string() + "/",
        "pelagrin: the scene introductionFlashback cannot be played: its level file " +
            (app / "levels" / "introductionFlashback" / "lev").string() + " cannot be read (",
    };
    for (const std::string verbose : {"", " --verbose"}) {
        const auto done = run(
            "damaged", storageOption("damaged") + " --headless --frames 600 --app \"" + app.string() + "\"" + verbose);
        EXPECT_EQ(done.status, 0) << done.err;
        std::vector<std::string> notices;
        for (const std::string& line : linesOf(done.err)) {
            if (line.starts_with("pelagrin: ")) notices.push_back(line);
        }
        EXPECT_EQ(notices.size(), told.size()) << done.err;
        for (const std::string& start : told) {
            EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                                    [&start](const std::string& line) { return line.starts_with(start); }),
                      1)
                << start << "\n"
                << done.err;
        }
        if (verbose.empty()) {
            EXPECT_EQ(linesOf(done.err).size(), told.size()) << done.err;
        }
    }
}

// Without a display the program plays headless, as it does when asked to: it writes the
// pictures it is asked for, and a quiet run prints nothing. A window driver the user names
// that finds no display does the same; what Wayland's library says about it is a detail.
TEST_F(ProgramStartTest, WithoutADisplayTheProgramRunsHeadless) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";
    const struct {
        std::string environment;
        std::string detail;
    } cases[] = {
        {noDisplay, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; running headless\n"},
        {noDisplay + " SDL_VIDEODRIVER=x11", "; running headless\n"},
        // Wayland's library is unloaded before the program ends; leaks are the headless runs' to check.
        {noDisplay + " SDL_VIDEODRIVER=wayland ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "XDG_RUNTIME_DIR"},
    };
    const auto shots = folder_ / "no-display-shots";
    for (const auto& [environment, detail] : cases) {
        SCOPED_TRACE(environment);
        for (const std::string verbose : {"", " --verbose"}) {
            fs::remove_all(shots);
            const auto done = run("no-display",
                                  storageOption("no-display") + " --frames 20 --every 10 --screenshot \"" +
                                      shots.string() + "\"" + verbose,
                                  environment);
            EXPECT_EQ(done.status, 0) << done.err;
            EXPECT_TRUE(fs::is_regular_file(shots / "frame-00010.png")) << done.err;
            EXPECT_TRUE(fs::is_regular_file(shots / "frame-00020.png")) << done.err;
            if (verbose.empty()) {
                EXPECT_EQ(done.err, "");
            } else {
                EXPECT_NE(done.err.find(detail), std::string::npos) << done.err;
            }
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
