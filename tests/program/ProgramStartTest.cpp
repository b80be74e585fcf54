#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

    // A copy of the demo game to damage.
    fs::path gameCopy(const std::string& name) const {
        const auto app = folder_ / name;
        fs::remove_all(app);
        fs::copy(PELAGRIN_DEMO_APP, app, fs::copy_options::recursive);
        return app;
    }

    fs::path folder_ = test_support::scratchFolder("ProgramStart");
};

// Every name under `folder`, with the bytes of each file.
std::vector<std::string> everythingIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        found.push_back(entry.path().string() + (entry.is_directory() ? "/" : ": " + bytes));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The notices of a run ("pelagrin: " lines), and whether each of `told` begins exactly one.
void expectToldOnceEach(const std::string& err, const std::vector<std::string>& told) {
    std::vector<std::string> notices;
    for (const std::string& line : linesOf(err)) {
        if (line.starts_with("pelagrin: ")) notices.push_back(line);
    }
    EXPECT_EQ(notices.size(), told.size()) << err;
    for (const std::string& start : told) {
        EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                                [&start](const std::string& line) { return line.starts_with(start); }),
                  1)
            << start << "\n"
            << err;
    }
}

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

// A run its options stop changes nothing in the storage folder: the folder is not made,
// and what it holds is neither set aside nor swept (a file where the cloud's folder
// belongs, a write's temporary file), whichever check stops the run.
TEST_F(ProgramStartTest, ARunStoppedByItsOptionsChangesNothingInTheStorageFolder) {
    const auto badTouches = folder_ / "bad.touches";
    std::ofstream(badTouches) << "1 10 10 wave\n";
    const std::string cases[] = {
        "--screenshot \"" + (aFile() / "shots").string() + "\"",
        "--screenshot \"" + unwritableFolder().string() + "\"",
        "--touches \"" + badTouches.string() + "\"",
        "--app \"" + (folder_ / "missing").string() + "\"",
    };
    const auto held = folder_ / "stopped-storage";
    const auto missing = folder_ / "stopped-missing";
    for (const std::string& options : cases) {
        fs::remove_all(held);
        fs::create_directories(held);
        std::ofstream(held / "cloud") << "not a folder";
        std::ofstream(held / ".level.tmp-Ab12Cd") << "a write under way";
        const auto before = everythingIn(held);
        for (const fs::path& storage : {held, missing}) {
            const auto done =
                run("stopped", "--headless --frames 30 --storage \"" + storage.string() + "\" " + options);
            EXPECT_EQ(done.status, 2) << options << "\n" << done.err;
        }
        EXPECT_EQ(everythingIn(held), before) << options;
        EXPECT_FALSE(fs::exists(missing)) << options;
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
    // The working folder and the folder as given, put together with any ".." folded.
    const auto full = fs::absolute(storage).lexically_normal();
    EXPECT_NE(done.err.find((full / "level").string() + " is a symbolic link, not followed"), std::string::npos)
        << done.err;
    EXPECT_EQ(done.err.find("Missing file"), std::string::npos) << done.err;
}

// Damage that breaks the game is told in one line each, quiet run or not, naming the file
// and what the player loses: a common library, the sounds (once, however many fail), a
// scene's level file. The game plays on; the headless run ends with the status of a game
// that cannot be played.
TEST_F(ProgramStartTest, DamageThatBreaksTheGameIsToldInOneLineEach) {
    const auto app = gameCopy("damaged-app");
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
        EXPECT_EQ(done.status, 3) << done.err;
        expectToldOnceEach(done.err, told);
        if (verbose.empty()) {
            EXPECT_EQ(linesOf(done.err).size(), told.size()) << done.err;
        }
    }
}

// A file a screen or a scene cannot do without, lost, is told in one line naming it, quiet
// run or not, and the headless run ends with the status of a game that cannot be played:
// otherwise the screen stays black, or the scene never opens, and nothing says why. Each
// row damages one file of a copy of the demo game, on the way the tour takes. A parts list
// that reads but names nothing the libraries hold is lost too (PartsListFault).
TEST_F(ProgramStartTest, AFileAScreenOrASceneNeedsIsToldInOneLineWhenLost) {
    const auto cut = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
    const auto garbage = [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "\x01\x7f garbage"; };
    const auto empty = [](const fs::path& file) { std::ofstream(file, std::ios::trunc); };
    const auto remove = [](const fs::path& file) { fs::remove(file); };
    const struct {
        std::string file;
        std::function<void(const fs::path&)> damage;
        std::string told;
        int frames;
    } cases[] = {
        {"enterState/resources.swf", cut, "the game cannot be played: the title's library", 500},
        {"mainMenu/resources.swf", remove, "the game cannot be played: the menu's library", 1300},
        {"levels/introductionFlashback/flashback.swf", remove,
         "the scene introductionFlashback cannot be played: its library", 800},
        {"levels/introductionFlashback/ground", cut,
         "the scene introductionFlashback cannot be played: its ground file", 800},
        {"levels/introductionFlashback/inventory", garbage,
         "the scene introductionFlashback cannot be played: its inventory", 800},
        {"levels/harbour/popup.swf", garbage, "the place harbour cannot be played: its popup library", 1500},
        {"commons/parts", empty, "the game cannot be played without its hero: the list of common parts", 600},
        {"commons/parts", garbage, "the game cannot be played without its hero: the list of common parts", 600},
    };
    for (const auto& [file, damage, told, frames] : cases) {
        SCOPED_TRACE(file);
        const auto app = gameCopy("needed-app");
        damage(app / file);
        const auto done = run("needed", storageOption("needed") + " --headless --frames " + std::to_string(frames) +
                                            " --app \"" + app.string() + "\"");
        EXPECT_EQ(done.status, 3) << done.err;
        EXPECT_EQ(linesOf(done.err).size(), 1u) << done.err;
        EXPECT_EQ(done.err.rfind("pelagrin: " + told + " " + (app / file).string() + " cannot ", 0), 0u) << done.err;
    }
    // The same way through the game whole tells nothing.
    const auto clean = run("needed", storageOption("needed") + " --headless --frames 1500 --app \"" +
                                         gameCopy("needed-app").string() + "\"");
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

// A record the readers reject in a file a scene needs, or a name in one that leads to no
// item, state, entity or picture, leaves a scene that may never be finished: it is told in
// one line naming the file, and the headless run ends with the status of a game that
// cannot be played; one that costs only a picture is told as well, and the run ends well.
// Each row changes a few bytes of a copy of the demo game, in the menu or the first scene
// of the place the tour reaches.
TEST_F(ProgramStartTest, ADamagedRecordInAFileASceneNeedsIsToldInOneLine) {
    const std::string harbour = "the scene harbour cannot be played: its ";
    const struct {
        std::string file;
        std::string from;
        std::string to;
        // The line up to the file it names, and that file.
        std::string told;
        std::string damaged;
        std::string why;
        int status;
        int frames = 1100;
        // The scene lies past the tour: the whole script plays up to it.
        bool wholeScript = false;
    } cases[] = {
        {"levels/harbour/lev", "####rigging,2,7,,waves#%Board", "rigging,2,7,,waves#%Board", harbour + "level file",
         "levels/harbour/lev", "state record with fewer than 11 fields: Moored", 3},
        {"levels/harbour/inventory", "name=\"key\"", "name=\"k~y\"", harbour + "level file", "levels/harbour/lev",
         "entity crate in state Open gives the item key, which the inventory ", 3},
        {"levels/harbour/lev", "#key,0,1##Crate_Open", "#keys,0,1##Crate_Open", harbour + "level file",
         "levels/harbour/lev", "entity crate in state Open gives the item keys, which the inventory ", 3},
        {"levels/harbour/lev", "0,Empty,,0", "0,Emptied,,0", harbour + "level file", "levels/harbour/lev",
         "entity crate in state Open changes to Emptied, a state it does not have", 3},
        {"levels/harbour/lev", "0,Opening,lever,Down", "0,Opening,lever,Dowm", harbour + "level file",
         "levels/harbour/lev",
         "entity gate in state Shut listens for Dowm of lever, which lever never comes to or sends", 3},
        // The glow is shown or hidden, but no state is changed: nobody hears of it.
        {"levels/harbour/lev", "0,Opening,lever,Down", "0,Opening,lever,ShowGlow", harbour + "level file",
         "levels/harbour/lev",
         "entity gate in state Shut listens for ShowGlow of lever, which lever never comes to or sends", 3},
        {"levels/harbour/inventory", "1,1,gate,Open", "1,1,gate,ShowGlow", harbour + "inventory",
         "levels/harbour/inventory", "the logic of the item ready asks for gate in ShowGlow, a state it does not have",
         3},
        {"levels/harbour/animations", "id=\"WingFlap\" f=\"4\"", "id=\"WingFlap\" f=\"0\"", harbour + "animation list",
         "levels/harbour/animations", "composite animation with layers and no frames: WingFlap", 3},
        // The key is used all the same, through its bubble: the player only does not see it.
        {"levels/harbour/inventory", "asset=\"keyIcon\"", "asset=\"keyIcoX\"",
         "the scene harbour plays without some of its pictures: its inventory", "levels/harbour/inventory",
         "the item key has no picture Icon_keyIcoX in any library", 0},
        {"mainMenu/menuData", "graphic=\"monumentButton\"", "graphic=\"monumentButtOn\"",
         "the game cannot be played: the menu's data", "mainMenu/menuData",
         "the entry monument has no picture monumentButtOn in any library", 3, 700},
        // A number past the largest reads as an infinity: the snake would never sink.
        {"levels/lava/lev", "%Sink1,0,,,,30###", "%Sink1,0,,,,1e309###",
         "the scene lava cannot be played: its level file", "levels/lava/lev",
         "entity Snake in state Sink1: \"1e309\" is not a number", 3, 8200, true},
        // The hero's step is read from the text of the stairs' event: cut, wrapped or none,
        // it would walk the hero the rest of the place at a wrong speed.
        {"levels/harbour/lev", "5,HeroSpeed,1", "1e309,HeroSpeed,1", harbour + "level file", "levels/harbour/lev",
         "entity stairs in state Descend: \"1e309\" is not a forward step (1 to 2147483647)", 3},
        {"levels/harbour/lev", "5,HeroSpeed,1", "99999999999,HeroSpeed,1", harbour + "level file", "levels/harbour/lev",
         "entity stairs in state Descend: \"99999999999\" is not a forward step (1 to 2147483647)", 3},
        // The gate opens unshaken; the lever's achievement, misspelt, could never be had.
        {"levels/harbour/lev", "Shake,Camera", "Shakey,Camera",
         "the scene harbour plays without its camera effect Shakey: its level file", "levels/harbour/lev",
         "no camera effect Shakey", 0},
        {"levels/harbour/lev", "harbourLever,", "harbourLeverX,",
         "the game cannot be played without one of its achievements: the scene harbour's level file",
         "levels/harbour/lev", "no achievement harbourLeverX", 3},
        // The robot has pieces 1 to 4: the extras screen, late in the script, tells it.
        {"mainMenu/menuData", "piece=\"1\"", "piece=\"99\"",
         "the game plays without its robot piece 99: the menu's data", "mainMenu/menuData",
         "no robot piece 99, which the entry harbour needs", 0, 11600, true},
        // The menu lays its entries out by their places: this one lies far off the row.
        {"mainMenu/menuData", "i=\"7\" level=\"lava\"", "i=\"1e9\" level=\"lava\"",
         "the game cannot be played: the menu's data", "mainMenu/menuData",
         "the entry lava is in place 1e9, not one of the menu's places (0 to 10)", 3, 700},
        // An empty number is none, not the 0 its text reads as: the keeper's cheer at no
        // frame never completes the place; the gate drawn at the scene's edge and the waves
        // muted leave it playable.
        {"levels/harbour/lev", "LevelCompleted,Level,20", "LevelCompleted,Level,", harbour + "level file",
         "levels/harbour/lev", "entity keeper in state Cheer: \"\" is not a number", 3},
        {"levels/harbour/lev", "|gate,310,600", "|gate,,600",
         "the scene harbour plays without some of its pictures: its level file", "levels/harbour/lev",
         "entity gate: \"\" is not a number", 0},
        {"levels/harbour/soundData", "id=\"waves\" type=\"loop\" volume=\"0.6\"",
         "id=\"waves\" type=\"loop\" volume=\"\"", "the scene harbour plays without some of its sounds: the sound list",
         "levels/harbour/soundData", "the sound waves: \"\" is not a volume (0 to 1)", 0},
        // Nothing reads a comment: damage to one is no fault of the scene's.
        {"levels/harbour/lev", "what each entity", "wh@t3~ach entity", "", "", "", 0},
    };
    const std::string script = std::string(PELAGRIN_FIXTURES) + "/playthrough/full.touches";
    for (const auto& [file, from, to, told, damaged, why, status, frames, wholeScript] : cases) {
        SCOPED_TRACE(to);
        const auto app = gameCopy("records-app");
        std::string bytes;
        {
            std::ifstream in(app / file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const auto at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        std::ofstream(app / file, std::ios::binary | std::ios::trunc) << bytes;
        const auto done =
            run("records", storageOption("records") + " --headless --frames " + std::to_string(frames) + " --app \"" +
                               app.string() + "\"" + (wholeScript ? " --touches \"" + script + "\"" : ""));
        EXPECT_EQ(done.status, status) << done.err;
        if (told.empty()) {
            EXPECT_EQ(done.err, "");
            continue;
        }
        EXPECT_EQ(linesOf(done.err).size(), 1u) << done.err;
        EXPECT_EQ(
            done.err.rfind("pelagrin: " + told + " " + (app / damaged).string() + " has a damaged record (" + why, 0),
            0u)
            << done.err;
    }
}

// What the game plays on without is told in one line as well, and the run ends well: a
// comic that cannot be read counts as read, a scene plays without its sounds, the
// introduction without its extras or the menu without its first-level panel, and the game
// without its extras data (the harbour, which gives an extra, played on the way).
TEST_F(ProgramStartTest, AFileTheGamePlaysWithoutIsToldInOneLine) {
    const struct {
        std::string file;
        std::string told;
    } cases[] = {
        {"comics/intro/resources.swf", "the game plays without its comic intro: its library"},
        {"mainMenu/InitialPopup.swf", "the game plays without the menu's first-level panel: the menu's popup library"},
        {"levels/introductionFlashback/soundData",
         "the scene introductionFlashback plays without its sounds: the sound list"},
        {"levels/introductionFlashback/extras.swf",
         "the scene introductionFlashback plays without its extras: its extras library"},
        // The harbour gives an extra: the extras data lost is told as such, not as every
        // extra it would have held.
        {"robotConstruction/extraData", "the game plays without its extras: the extras data"},
    };
    for (const auto& [file, told] : cases) {
        SCOPED_TRACE(file);
        const auto app = gameCopy("without-app");
        fs::remove(app / file);
        const auto done =
            run("without", storageOption("without") + " --headless --frames 1500 --app \"" + app.string() + "\"");
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(linesOf(done.err).size(), 1u) << done.err;
        EXPECT_EQ(done.err.rfind("pelagrin: " + told + " " + (app / file).string() + " cannot ", 0), 0u) << done.err;
    }
}

// A name the start's screens look up that leads nowhere, or a file of theirs the game
// goes on without, is told in one line naming the file (and the name), with what it costs:
// the intro video, the headphones splash, the restart dialog's text for the player's
// language and a sound the code plays by its id only cost a look or a sound; a menu entry
// whose level is not there costs that level and every one after it.
TEST_F(ProgramStartTest, ANameOrAFileTheStartsScreensMissIsToldInOneLineWithWhatItCosts) {
    const auto remove = [](const fs::path& file) { fs::remove_all(file); };
    const auto rename = [](const std::string& from, const std::string& to) {
        return [from, to](const fs::path& file) {
            std::string bytes;
            {
                std::ifstream in(file, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
                bytes.replace(at, from.size(), to);
            }
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        };
    };
    const struct {
        std::string file;
        std::function<void(const fs::path&)> damage;
        // The line up to the file it names, that file, and what follows it.
        std::string told;
        std::string named;
        std::string after;
        int status;
    } cases[] = {
        {"enterState/splash.mp4", remove, "the game plays without its intro video: the intro video",
         "enterState/splash.mp4", " cannot be read (", 0},
        {"enterState/headphones.swf", remove, "the game plays without its headphones splash: its library",
         "enterState/headphones.swf", " cannot be loaded", 0},
        {"enterState/resources.swf", rename("RestartTxt_en", "RestartTxX_en"),
         "the game plays without its restart dialog's text: the title's library", "enterState/resources.swf",
         " has a damaged record (no clip RestartTxt_en)", 0},
        {"levels/lava", remove, "the game cannot be played: the menu's data", "mainMenu/menuData",
         " has a damaged record (the entry lava has no level file ", 3},
        // The tour opens this entry's popup, which then looks for nothing of the place.
        {"levels/harbour", remove, "the game cannot be played: the menu's data", "mainMenu/menuData",
         " has a damaged record (the entry harbour has no level file ", 3},
        // The start plays the menu's music by its id: neither list the code's sounds come
        // from holds it now.
        {"mainMenu/soundData", rename("id=\"music\"", "id=\"musiX\""),
         "the game plays without its sound music: the sound list", "soundData", " or ", 0},
    };
    for (const auto& [file, damage, told, named, after, status] : cases) {
        SCOPED_TRACE(file);
        const auto app = gameCopy("missed-app");
        damage(app / file);
        const auto done =
            run("missed", storageOption("missed") + " --headless --frames 1300 --app \"" + app.string() + "\"");
        EXPECT_EQ(done.status, status) << done.err;
        EXPECT_EQ(linesOf(done.err).size(), 1u) << done.err;
        EXPECT_EQ(done.err.rfind("pelagrin: " + told + " " + (app / named).string() + after, 0), 0u) << done.err;
    }
}

// So is a data list the start reads, missing or unreadable: the sound lists, the menu's
// data, the extras data, the list of common parts (the hero's) and the hero's animations.
TEST_F(ProgramStartTest, ADataListWhoseLossBreaksTheGameIsToldInOneLineEach) {
    const auto app = gameCopy("lists-app");
    fs::remove(app / "soundData");
    fs::create_directory(app / "soundData");
    fs::remove(app / "mainMenu" / "soundData");
    // The start checks that the menu's data is there: it is there, and damaged.
    std::ofstream(app / "mainMenu" / "menuData", std::ios::trunc) << "<menu><button";
    fs::remove(app / "robotConstruction" / "extraData");
    fs::remove(app / "commons" / "parts");
    fs::remove(app / "commons" / "animations");
    const auto cannotBeRead = [&app](const std::string& list, const std::string& file) {
        return list + " " + (app / file).string() + " cannot be read (";
    };
    const std::vector<std::string> told = {
        "pelagrin: the game plays without its common sounds: " + cannotBeRead("the sound list", "soundData") +
            "Is a directory)",
        "pelagrin: the game plays without the music and sounds of its menus: " +
            cannotBeRead("the sound list", "mainMenu/soundData") + "No such file or directory)",
        "pelagrin: the game cannot be played without its menu: " + cannotBeRead("the menu's data", "mainMenu/menuData"),
        "pelagrin: the game plays without its extras: " +
            cannotBeRead("the extras data", "robotConstruction/extraData") + "No such file or directory)",
        "pelagrin: the game cannot be played without its hero: " +
            cannotBeRead("the list of common parts", "commons/parts") + "No such file or directory)",
        "pelagrin: the game plays without its hero's animations: " +
            cannotBeRead("the animation list", "commons/animations") + "No such file or directory)",
    };
    for (const std::string verbose : {"", " --verbose"}) {
        const auto done =
            run("lists", storageOption("lists") + " --headless --frames 400 --app \"" + app.string() + "\"" + verbose);
        EXPECT_EQ(done.status, 3) << done.err;
        expectToldOnceEach(done.err, told);
        if (verbose.empty()) {
            EXPECT_EQ(linesOf(done.err).size(), told.size()) << done.err;
        }
    }
}

// With both the title's and the menu's libraries lost, each screen's way out leads to the
// other, lost too: no screen is left to show, and the headless run stops there with the
// two lines and the status of a game that cannot be played, where it played on before a
// black screen to its last frame, whose picture is never written now.
TEST_F(ProgramStartTest, ARunWithNoScreenLeftToShowStopsWithItsLines) {
    const auto app = gameCopy("no-screen-app");
    for (const char* file : {"enterState/resources.swf", "mainMenu/resources.swf"}) {
        std::ofstream(app / file, std::ios::trunc) << "\x01\x7f garbage";
    }
    const auto shots = folder_ / "no-screen-shots";
    fs::remove_all(shots);
    const auto done =
        run("noScreen", storageOption("noScreen") + " --headless --frames 6000 --shots 6000 --screenshot \"" +
                            shots.string() + "\" --app \"" + app.string() + "\"");
    EXPECT_EQ(done.status, 3) << done.err;
    expectToldOnceEach(done.err, {"pelagrin: the game cannot be played: the title's library " +
                                      (app / "enterState" / "resources.swf").string() + " cannot be loaded",
                                  "pelagrin: the game cannot be played: the menu's library " +
                                      (app / "mainMenu" / "resources.swf").string() + " cannot be loaded"});
    EXPECT_EQ(linesOf(done.err).size(), 2u) << done.err;
    EXPECT_FALSE(fs::exists(shots / "frame-06000.png")) << "the run played on to its last frame";
}

// What the status says: a headless run ends with 3 when it told that the game, or a scene
// of it, cannot be played, and with 0 when the game only lost some of what it plays with.
// A window plays on, as its player sees, and ends with 0.
TEST_F(ProgramStartTest, AHeadlessRunWhoseGameCannotBePlayedEndsWithItsOwnStatus) {
    const auto unplayable = gameCopy("unplayable-app");
    std::ofstream(unplayable / "mainMenu" / "menuData", std::ios::trunc) << "<menu";
    // Without its splash the start reads the menu's data at once, in a window too, where
    // the frames keep the real clock's pace.
    fs::remove(unplayable / "enterState" / "splash.mp4");
    fs::remove(unplayable / "enterState" / "splash.swf");
    const auto playable = gameCopy("playable-app");
    fs::remove(playable / "robotConstruction" / "extraData");
    const struct {
        fs::path app;
        std::string options;
        std::string environment;
        int status;
    } cases[] = {
        {unplayable, "--headless --frames 120", "", 3},
        {unplayable, "--frames 120", WINDOW_WITHOUT_SOUND_CARD, 0},
        {playable, "--headless --frames 400", "", 0},
    };
    for (const auto& [app, options, environment, status] : cases) {
        const auto done =
            run("status", storageOption("status") + " " + options + " --app \"" + app.string() + "\"", environment);
        EXPECT_EQ(done.status, status) << app << " " << options << "\n" << done.err;
        EXPECT_NE(done.err.find(app == unplayable ? "the game cannot be played" : "the game plays without its extras"),
                  std::string::npos)
            << done.err;
    }
}

// A storage folder among the game's own files would have its saves, and the file layer's
// setting aside of what it cannot use, change the game for every later run: the start
// stops as for a missing application folder, and the game's folder stays as it was (here
// a game whose sound list is a link to a file of its own, started in its own folder).
TEST_F(ProgramStartTest, AStorageFolderAmongTheGamesOwnFilesStopsTheStart) {
    const auto app = gameCopy("own-app");
    fs::rename(app / "soundData", app / "commons" / "soundList");
    fs::create_symlink("commons/soundList", app / "soundData");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(app)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const auto done = run("own", "--headless --frames 120 --app . --storage .", "-C \"" + app.string() + "\"");
    EXPECT_EQ(done.status, 2) << done.err;
    EXPECT_EQ(done.err, "pelagrin: the storage folder " + app.string() +
                            " is the application folder: saved progress would change the game's own files\n");
    EXPECT_EQ(done.out, "");
    std::vector<fs::path> after;
    for (const auto& entry : fs::recursive_directory_iterator(app)) after.push_back(entry.path());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, files);
    EXPECT_TRUE(fs::is_symlink(app / "soundData"));
}

// Without XDG_DATA_HOME or HOME naming a folder, saves go to a folder in the working
// folder, where they are easily lost: the start says where, once.
TEST_F(ProgramStartTest, WithoutAHomeTheStartNamesTheFolderProgressIsKeptIn) {
    const auto working = folder_ / "no-home";
    const std::string environments[] = {
        "-u HOME -u XDG_DATA_HOME",
        "HOME=relative-home XDG_DATA_HOME=relative-data",
    };
    for (const std::string& environment : environments) {
        fs::remove_all(working);
        fs::create_directories(working);
        const auto done = run("no-home", "--headless --frames 60", "-C \"" + working.string() + "\" " + environment);
        EXPECT_EQ(done.status, 0) << environment << "\n" << done.err;
        EXPECT_EQ(done.err, "pelagrin: neither XDG_DATA_HOME nor HOME names a folder: progress is kept in " +
                                (working / "pelagrin-data").string() + "\n")
            << environment;
        EXPECT_TRUE(fs::is_directory(working / "pelagrin-data")) << environment;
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

// A window writes no pictures, plays no touch script and prints no frame time: on a
// display the environment names, a run that asks for them without --headless stops
// (status 2), naming the option, before it makes anything.
TEST_F(ProgramStartTest, AnOptionOfHeadlessRunsStopsARunThatWouldOpenAWindow) {
    const auto touches = folder_ / "tap.touches";
    std::ofstream(touches) << "1 10 10 begin\n2 10 10 end\n";
    const auto shots = folder_ / "window-shots";
    const auto storage = folder_ / "window-storage";
    const struct {
        std::string options;
        std::string named;
    } cases[] = {
        {"--screenshot \"" + shots.string() + "\"", "--screenshot"},
        {"--screenshot \"" + shots.string() + "\" --shots 5", "--screenshot"},
        {"--touches \"" + touches.string() + "\"", "--touches"},
        {"--stats", "--stats"},
    };
    for (const std::string display : {"-u WAYLAND_DISPLAY DISPLAY=:97", "-u DISPLAY WAYLAND_DISPLAY=pelagrin-none"}) {
        for (const auto& [options, named] : cases) {
            fs::remove_all(shots);
            fs::remove_all(storage);
            const auto done = run("window-options", "--frames 10 --storage \"" + storage.string() + "\" " + options,
                                  "-u SDL_VIDEODRIVER " + display);
            EXPECT_EQ(done.status, 2) << display << " " << options << "\n" << done.err;
            EXPECT_EQ(done.err, "pelagrin: " + named + " goes with --headless: a window would leave it unused\n");
            EXPECT_FALSE(fs::exists(shots)) << options;
            EXPECT_FALSE(fs::exists(storage)) << options;
        }
    }
}

// A display the environment names but that cannot be reached opens no window: the run
// goes on headless and says so in one line, quiet run or not.
TEST_F(ProgramStartTest, AWindowThatCannotOpenIsToldAndTheRunGoesOnHeadless) {
    // The D-Bus library SDL loads keeps a buffer it never frees once the display is not
    // found; leaks are the headless runs' to check.
    const auto done =
        run("no-server", storageOption("no-server") + " --frames 5",
            "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err.rfind("pelagrin: no window could be opened (", 0), 0u) << done.err;
    EXPECT_TRUE(done.err.ends_with("): running headless\n")) << done.err;
    EXPECT_EQ(count(done.err, "\n"), 1u) << done.err;
}

// A storage folder whose lock cannot be taken (here one that may be written but not read;
// a network home folder whose file system wants the lock's file open for writing does the
// same) keeps the progress unguarded, and the player hears, quiet run or not, that a
// second run cannot be kept out.
TEST_F(ProgramStartTest, AStorageFolderThatCannotBeLockedIsToldInOneLine) {
    const auto storage = folder_ / "write-only";
    fs::remove_all(storage);
    fs::create_directories(storage);
    // A privileged user reads past permission bits: its run is made as nobody.
    std::string asNobody;
    if (::geteuid() == 0) {
        if (std::system("setpriv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to run as nobody";
        ASSERT_EQ(::chown(storage.c_str(), 65534, 65534), 0);
        asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    fs::permissions(storage, fs::perms::owner_write | fs::perms::owner_exec);
    const auto done = run("write-only", "--headless --frames 30 --storage \"" + storage.string() + "\"", asNobody);
    fs::permissions(storage, fs::perms::owner_all);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, "pelagrin: a second run of the game cannot be kept out of the storage folder " +
                            storage.string() + " (Permission denied)\n");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
