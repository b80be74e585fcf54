#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/DamagedCopy.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/levels/PauseMenu.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A picture of the pause menu's way back renamed in the common library of a copy of the
// demo game.
struct LostArt {
    const char* from;
    const char* to;
    // What the line says is lost.
    const char* part;
};

void PrintTo(const LostArt& art, std::ostream* out) { *out << art.from; }

// The harbour played on that copy: a level must always keep its way back to the menu.
class LostPauseArtTest : public test_support::PlaceFixture, public ::testing::WithParamInterface<LostArt> {
protected:
    LostPauseArtTest() : PlaceFixture("LostPauseArt") {}
};

// A plain button (StandInButton) stands in for the lost picture and leads where the
// picture's would; the picture is told once as one the game plays without, naming the
// library and the piece (as PieceSource gives them for the common library).
TEST_P(LostPauseArtTest, ThePauseMenuStillLeadsBackToTheMenu) {
    const LostArt& art = GetParam();
    const auto app = test_app::damagedCopy("LostPauseArtApp", "commons/resources.swf", {{art.from, art.to}});
    useApplicationFolder(app);
    startIn("harbour");
    ASSERT_TRUE(enter());
    const auto level = scene();

    tapPauseButton();
    ASSERT_TRUE(level->pauseMenu()->isOpen());
    const auto back = targets->locate("Menu_Back");
    ASSERT_TRUE(back.has_value());
    host().tap(back->x, back->y);
    host().tick();
    EXPECT_FALSE(level->isPlaying());

    const std::string library = orvanta::data::DamageNotice::fileName((app / "commons" / "resources.swf").string());
    EXPECT_EQ(errors.notices(),
              std::vector<std::string>{"the game plays without " + std::string(art.part) + ": the common library " +
                                       library + " has a damaged record (no clip " + art.from + ")"});
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
}

INSTANTIATE_TEST_SUITE_P(PauseButtonAndBack, LostPauseArtTest,
                         ::testing::Values(LostArt{"Back_Button", "Back_Buttox", "its pause button's picture"},
                                           LostArt{"Menu_Back", "Menu_Bacx",
                                                   "the picture of its pause menu's Back button"}),
                         [](const ::testing::TestParamInfo<LostArt>& info) { return std::string(info.param.from); });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
