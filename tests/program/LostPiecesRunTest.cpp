#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/DamagedCopy.h"
#include "app/ProgramRun.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;

// A piece play asks a library for by name, renamed in a copy of the demo game, and the
// whole scripted playthrough played on it, as a user plays it.
class LostPiecesRunTest : public ::testing::Test {
protected:
    fs::path folder_ = test_support::scratchFolder("LostPiecesRun");
};

// Each miss is one line naming the file that names the piece and the piece, with what it
// costs, and the status follows that cost. A piece the game's code names is told by
// PieceNotice, with the cost and the file PieceSource gives; an entity's animation is told
// against its level file. The completion leads on without its panel, the pause button,
// the pause menu's Back, a locked entry of the menu and the workshop's play button have
// plain stand-ins, an entry unlocks without the lock's opening clip, and a state whose
// animation is lost still takes its time (the lava room's snake keeps its pace), so the
// script still plays the game to its end and its progress is kept; without the level
// popup no place can be entered.
TEST_F(LostPiecesRunTest, APieceNamedInPlayIsToldOnceWithWhatItCosts) {
    const struct {
        fs::path file;
        std::string from;
        std::string to;
        // The line up to the file it names, that file, and the damage it tells there.
        std::string told;
        fs::path named;
        std::string damage;
        int status;
        bool finished;
    } cases[] = {
        {"commons/resources.swf", "Panel_Complete", "Panel_Completx",
         "the game plays without its completion panel: the common library", "commons/resources.swf",
         "no clip Panel_Complete", 0, true},
        // The panel without its button is no way on either.
        {"commons/resources.swf", "\"Btn_Play\"", "\"Btn_Plax\"",
         "the game plays without its completion panel: the common library", "commons/resources.swf",
         "no clip Panel_Complete/Btn_Play", 0, true},
        {"commons/resources.swf", "Back_Button", "Back_Buttox",
         "the game plays without its pause button's picture: the common library", "commons/resources.swf",
         "no clip Back_Button", 0, true},
        {"commons/resources.swf", "Menu_Back", "Menu_Bacx",
         "the game plays without the picture of its pause menu's Back button: the common library",
         "commons/resources.swf", "no clip Menu_Back", 0, true},
        {"mainMenu/resources.swf", "Panel_InitLevel", "Panel_InitLevex",
         "the game cannot be played without its level popup: the menu's library", "mainMenu/resources.swf",
         "no clip Panel_InitLevel", 3, false},
        // The first entry to unlock does so from the first-level panel, the others as the menu
        // opens: the entry's own picture must still come where its locked one was.
        {"mainMenu/resources.swf", "\"harbourButton_Off\"", "\"harbourButton_Ofx\"",
         "the game plays without some of its pictures: the menu's data", "mainMenu/menuData",
         "the entry harbour has no locked picture harbourButton_Off in any library", 0, true},
        {"mainMenu/resources.swf", "\"bayButton_Off\"", "\"bayButton_Ofx\"",
         "the game plays without some of its pictures: the menu's data", "mainMenu/menuData",
         "the entry harbourBay has no locked picture bayButton_Off in any library", 0, true},
        {"mainMenu/resources.swf", "\"Menu_LockOpen\"", "\"Menu_LockOpex\"",
         "the game plays without its menu's animations: the menu's library", "mainMenu/resources.swf",
         "no clip Menu_LockOpen", 0, true},
        {"levels/workshop/workshop.swf", "PlayButton", "PlayButtox",
         "the scene workshop plays without some of its pictures: its level file", "levels/workshop/lev",
         "entity playButton in state Ready shows PlayButton, which no library holds", 0, true},
        {"levels/lava/lava.swf", "Snake_Appear", "Snake_Appeax",
         "the scene lava plays without some of its pictures: its level file", "levels/lava/lev",
         "entity Snake in state Appear1 shows Snake_Appear, which no library holds", 0, true},
        {"levels/lava/lava.swf", "Snake_Sink", "Snake_Sinx",
         "the scene lava plays without some of its pictures: its level file", "levels/lava/lev",
         "entity Snake in state Sink1 shows Snake_Sink, which no library holds", 0, true},
    };
    const std::string script = std::string(PELAGRIN_FIXTURES) + "/playthrough/full.touches";
    for (const auto& [file, from, to, told, named, damage, status, finished] : cases) {
        SCOPED_TRACE(from);
        const auto app = test_app::damagedCopy("LostPiecesRunApp", file, {{from, to}});
        const auto storage = folder_ / "storage";
        fs::remove_all(storage);
        const auto done =
            test_app::ProgramRun::of(folder_, "lost",
                                     "--headless --frames 11600 --touches \"" + script + "\" --storage \"" +
                                         storage.string() + "\" --app \"" + app.string() + "\"");
        EXPECT_EQ(done.status, status) << done.err;
        EXPECT_EQ(done.err,
                  "pelagrin: " + told + " " + (app / named).string() + " has a damaged record (" + damage + ")\n");
        EXPECT_EQ(fs::exists(storage / "level") && fs::exists(storage / "completed"), finished);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
