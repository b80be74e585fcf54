#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "orvanta/data/DamageNotice.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;

// One edit of the demo game's files and what entering the place then tells.
struct NameCase {
    const char* name;
    const char* place;
    const char* file;
    const char* from;
    const char* to;
    // The file the line names, the line up to it, and its reason's start.
    const char* named;
    const char* told;
    const char* why;
    bool unplayable;
};

void PrintTo(const NameCase& nameCase, std::ostream* out) { *out << nameCase.name; }

// The demo game, copied to be damaged, played from a route straight into a place.
class DamagedDemoTest : public test_support::PlaceFixture {
protected:
    DamagedDemoTest() : PlaceFixture("NamesMetInPlay") {
        app_ = test_support::scratchFolder("NamesMetInPlayApp") / "app";
        fs::remove_all(app_);
        fs::copy(PELAGRIN_DEMO_APP, app_, fs::copy_options::recursive);
        useApplicationFolder(app_);
    }

    // Every `from` in the file becomes `to`.
    void edit(const std::string& name, const std::string& from, const std::string& to) const {
        const fs::path file = app_ / name;
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_NE(bytes.find(from), std::string::npos) << from;
        for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
            bytes.replace(at, from.size(), to);
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path app_;
};

// A name a data file gives that play looks up and does not find is told as the place
// opens, in one line naming the file and the name, with what it costs: a scene that
// cannot be finished marks the run, a look or a sound lost does not. Each kind goes
// through a NameResolver: the level behaviour's entities through NeededEntities, the
// states a behaviour puts them in through NeededStates, the states' entity behaviours
// through EntityBehaviourNames, the sounds through
// SceneSoundNames, the scenes to come from through PreviousSceneNames and GameScenes, the
// hero's animations and pieces through HeroAnimations, the camera effects and achievements
// the timelines hand on through TimelineNames.
class NamesMetInPlayTest : public DamagedDemoTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamesMetInPlayTest, IsToldOnceNamingTheFileAndTheNameWithWhatItCosts) {
    const NameCase& nameCase = GetParam();
    edit(nameCase.file, nameCase.from, nameCase.to);
    startIn(nameCase.place);
    ASSERT_TRUE(reachScene(nameCase.place));
    tick(120);
    const std::string line = std::string(nameCase.told) + " " +
                             orvanta::data::DamageNotice::fileName((app_ / nameCase.named).string()) +
                             " has a damaged record (" + nameCase.why;
    const auto lines = orvanta::data::DamageNotice::toldLines();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.front().rfind(line, 0), 0u) << lines.front();
    EXPECT_EQ(orvanta::data::DamageNotice::toldUnplayable(), nameCase.unplayable);
}

constexpr const char* LAVA = "the scene lava cannot be played: its level file";
constexpr const char* LAVA_SOUND = "the scene lava plays without its sound creakX: its level file";
constexpr const char* HERO = "the hero plays without its ";

INSTANTIATE_TEST_SUITE_P(
    AnyKindOfName, NamesMetInPlayTest,
    ::testing::Values(
        NameCase{"SceneBehaviour", "lava", "levels/lava/lev", "<extraClass>LavaRoom", "<extraClass>LavaRoomX",
                 "levels/lava/lev", LAVA, "no level behaviour LavaRoomX)", true},
        NameCase{"EntityTheBehaviourNeeds", "lava", "levels/lava/lev", "|Snake,815,", "|Snakf,815,", "levels/lava/lev",
                 LAVA, "no entity Snake, which its level behaviour LavaRoom needs)", true},
        NameCase{"HandTheGiantNeeds", "giant", "levels/giant/lev", "|HandLeft,385,", "|HandLefX,385,",
                 "levels/giant/lev", "the scene giant cannot be played: its level file",
                 "no entity HandLeft, which its level behaviour GiantRoom needs)", true},
        NameCase{"FloorPieceTheLibraryNeeds", "library", "levels/library/lev", "|Ground0x05,", "|Ground0x5X,",
                 "levels/library/lev", "the scene library cannot be played: its level file",
                 "no entity Ground0x05, which its level behaviour LibraryFloor needs)", true},
        NameCase{"BridgeTheMonumentNeeds", "monument", "levels/monument/lev", "|StairBridgeMB,", "|StairBridgeMX,",
                 "levels/monument/lev", "the scene monument cannot be played: its level file",
                 "no entity StairBridgeMB, which its level behaviour MonumentFloor needs)", true},
        // A state a behaviour puts an entity in by name weighs what the scene is without it:
        // a hand that does not guard, a tile that does not show or hide, leave the room to
        // be won; a snake that never rises does not. Every entity lacking it is told once.
        NameCase{"StateTheGiantPutsAHandIn", "giant", "levels/giant/lev", "%Protect,", "%Protecx,", "levels/giant/lev",
                 "the scene giant plays without its state Protect: its level file",
                 "no state Protect of the entity HandRight, which its level behaviour GiantRoom needs)", false},
        NameCase{"StateTheLavaRoomRaisesTheSnakeIn", "lava", "levels/lava/lev", "%Appear1,", "%Appeax1,",
                 "levels/lava/lev", LAVA,
                 "no state Appear1 of the entity Snake, which its level behaviour LavaRoom needs)", true},
        NameCase{"StateTheLibraryShowsATileIn", "library", "levels/library/lev", "%Appear,", "%Appeax,",
                 "levels/library/lev", "the scene library plays without its state Appear: its level file",
                 "no state Appear of the entity Ground0x01, which its level behaviour LibraryFloor needs)", false},
        NameCase{"StateTheLibraryHidesATileIn", "library", "levels/library/lev", "%Disappear,", "%Disappeax,",
                 "levels/library/lev", "the scene library plays without its state Disappear: its level file",
                 "no state Disappear of the entity Ground0x01, which its level behaviour LibraryFloor needs)", false},
        NameCase{"StateTheWitchAsksIn", "workshop", "levels/workshop/lev", "%AskEverything,", "%AskEverythinx,",
                 "levels/workshop/lev", "the scene workshop plays without its state AskEverything: its level file",
                 "no state AskEverything of the entity witch, which its entity behaviour CauldronWitch needs)", false},
        NameCase{"StateTheBoxAttacksIn", "workshop", "levels/workshop/lev", "%AttackRight2,", "%AttackRighx2,",
                 "levels/workshop/lev", "the scene workshop plays without its state AttackRight2: its level file",
                 "no state AttackRight2 of the entity box, which its entity behaviour MisteryBoxRandomAction needs)",
                 false},
        NameCase{"StateTheBalanceEmptiesABallIn", "workshop", "levels/workshop/lev", "%Empty,", "%Emptx,",
                 "levels/workshop/lev", "the scene workshop plays without its state Empty: its level file",
                 "no state Empty of the entity Ball1_CL, which its entity behaviour BalanceController needs)", false},
        NameCase{"EntityBehaviourOfALaterState", "workshop", "levels/workshop/lev", "Jump,0,,,MusicDisordered,",
                 "Jump,0,,,MusicDisorderedX,", "levels/workshop/lev",
                 "the scene workshop cannot be played: its level file",
                 "no entity behaviour MusicDisorderedX, which the entity jukebox needs)", true},
        NameCase{"EntitySoundEvent", "lava", "levels/lava/lev", "#creak,1,0/magic2", "#creakX,1,0/magic2",
                 "levels/lava/lev", LAVA_SOUND, "no sound creakX)", false},
        NameCase{"SceneSoundList", "lava", "levels/lava/lev", "<sound id=\"creak\"/>", "<sound id=\"creakX\"/>",
                 "levels/lava/lev", LAVA_SOUND, "no sound creakX)", false},
        NameCase{"SharedSoundList", "harbourBay", "levels/harbourBay/soundCommons", "<sound id=\"creak\"",
                 "<sound id=\"creakX\"", "levels/harbourBay/lev",
                 "the scene harbourBay plays without its sound creak: its level file", "no sound creak)", false},
        NameCase{"PreviousScene", "harbour", "levels/harbour/lev", "harbourDock,Thanks", "harbourDockX,Thanks",
                 "levels/harbour/lev",
                 "the scene harbour plays without its previous scene harbourDockX: its level file",
                 "no previous scene harbourDockX)", false},
        // The rule that brings the hero ashore from the boat: without it he stays aboard.
        NameCase{"PreviousSceneOfTheWayIn", "harbourDock", "levels/harbourDock/lev", "%harbour,Docking",
                 "%harbourX,Docking", "levels/harbourDock/lev",
                 "the scene harbourDock cannot be played: its level file",
                 "no previous scene harbourX, which the entity dockBoat needs)", true},
        NameCase{"CameraPreviousScene", "harbour", "levels/harbour/lev", "level=\"harbourDock\"",
                 "level=\"harbourDockX\"", "levels/harbour/lev",
                 "the scene harbour plays without its previous scene harbourDockX: its level file",
                 "no previous scene harbourDockX)", false},
        // A camera effect costs a look: the gate opens unshaken.
        NameCase{"CameraEffect", "harbour", "levels/harbour/lev", "Shake,Camera", "Shakey,Camera", "levels/harbour/lev",
                 "the scene harbour plays without its camera effect Shakey: its level file", "no camera effect Shakey)",
                 false},
        // Its frames wrap past 32 bits: the camera would stop following for years.
        NameCase{"CameraEffectValue", "harbour", "levels/harbour/lev", "Shake,Camera", "Variation_4294967297_2,Camera",
                 "levels/harbour/lev",
                 "the scene harbour plays without its camera effect Variation_4294967297_2: its level file",
                 "no camera effect Variation_4294967297_2)", false},
        // An achievement the service does not have can never be unlocked.
        NameCase{"Achievement", "harbour", "levels/harbour/lev", "harbourLever,AchievementsEvt",
                 "harbourLeverX,AchievementsEvt", "levels/harbour/lev",
                 "the game cannot be played without one of its achievements: the scene harbour's level file",
                 "no achievement harbourLeverX)", true},
        NameCase{"HeroAnimation", "lava", "commons/animations", "id=\"HeroWalk\"", "id=\"HeroWalkX\"",
                 "commons/animations", "the hero plays without its animation HeroWalk: the animation list",
                 "no animation HeroWalk)", false},
        NameCase{"HeroPiece", "lava", "commons/animations", "hero_arm%", "hero_armX%", "commons/animations",
                 "the hero plays without its piece hero_armX: the animation list", "no piece hero_armX)", false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
