#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/demo/DemoRouteState.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/sound/ISoundEventPlayer.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::Level;
using orvanta::levels::status::LevelStatus;
using Log = std::vector<std::string>;

// Notes every sound event of the timelines and hands it on to the game's sound types.
class RecordingSounds : public orvanta::sound::ISoundEventPlayer {
public:
    Log played;
    void soundEvent(const orvanta::data::sound::SoundEventData& event, int entityId) override {
        played.push_back(event.id + "@" + std::to_string(entityId));
        orvanta::sound::SoundTypesManager::getInstance()->soundEvent(event, entityId);
    }
};

// The harbour place of the demo game, built from its files and played through on the
// headless host. The entities are driven the way the hero will drive them, through the
// controller's hero events; the demo's stand-in hero only does the walking they ask for.
class HarbourSceneTest : public test_support::PlaceFixture {
protected:
    HarbourSceneTest() : PlaceFixture("HarbourScene") {
        // The sound types register themselves as the player when first made: made first,
        // they are then stood in for.
        orvanta::sound::SoundTypesManager::getInstance();
        orvanta::sound::ISoundEventPlayer::setInstance(sounds);
        startIn("harbour");
    }
    ~HarbourSceneTest() override {
        orvanta::sound::ISoundEventPlayer::setInstance(orvanta::sound::SoundTypesManager::getInstance());
    }

    bool picked(const std::string& item) const { return LevelStatus::getInstance().inventory->isPicked(item); }

    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
};

enum Harbour { BOAT, GATE, KEEPER, CRATE, STAIRS, LAMP, GULL, FLAGPOLE, LADDER, LEVER };
enum Dock { DOCK_BOAT, CHEST, CRAB };

TEST_F(HarbourSceneTest, ThePlaceIsPlayedThroughFromItsFiles) {
    // The program starts in the place: no title on the way.
    ASSERT_TRUE(enterScene("harbour"));
    EXPECT_TRUE(scene()->isFirstTime());
    ASSERT_EQ(scene()->entitiesController()->numEntities(), 11);
    for (int id : {BOAT, GATE, KEEPER, CRATE, LAMP, GULL}) {
        EXPECT_TRUE(entity(id).viewEntity().hasView()) << entity(id).name() << " shows its animation";
    }
    EXPECT_EQ(state(BOAT), "Moored");
    EXPECT_EQ(entity(BOAT).actionForBubble(), -1) << "the boat wants the logic item ready";

    // The keeper: the hero walks in, the rope comes with the talk, which ends by itself.
    act(KEEPER);
    EXPECT_EQ(state(KEEPER), "Talking");
    EXPECT_FALSE(picked("rope")) << "given once the hero has arrived";
    ASSERT_TRUE(tickUntil([&] { return state(KEEPER) == "Idle"; }));
    EXPECT_TRUE(picked("rope"));
    EXPECT_TRUE(scene()->hero()->isHeroActive()) << "the talk's exit point let the hero out";

    // The crate: opened, it gives the key when it closes its state.
    act(CRATE);
    ASSERT_TRUE(tickUntil([&] { return state(CRATE) == "Empty"; }));
    EXPECT_TRUE(picked("key"));

    // The lever uses the key; the gate listens to the lever and the lamp to the gate, in
    // that order, each at its own pace (the gate waits 8 frames, the lamp 12).
    Log changes;
    for (int id : {GATE, LAMP}) {
        entity(id).hasEvent->add([&changes, this, id](int, const std::string& type, const std::string& event) {
            if (type == "ChangeState") changes.push_back(entity(id).name() + " " + event + ", gate " + state(GATE));
        });
    }
    sounds->played.clear();
    act(LEVER);
    EXPECT_FALSE(picked("key"));
    ASSERT_TRUE(tickUntil([&] { return state(LAMP) == "Lit"; }));
    // The gate's arrival in Open reaches the lamp inside that very event, before this
    // test's own listener hears it.
    EXPECT_EQ(changes, (Log{"gate Opening, gate Opening", "lamp Lit, gate Open", "gate Open, gate Open"}));
    ASSERT_FALSE(sounds->played.empty());
    EXPECT_EQ(sounds->played.front(), "clank@9") << "the lever's frame 1";
    EXPECT_NE(std::find(sounds->played.begin(), sounds->played.end(), "gateOpen@1"), sounds->played.end());
    EXPECT_EQ(entity(BOAT).actionForBubble(), 0) << "rope picked and the gate open: ready holds";

    // The gull flies off and is gone for good.
    act(GULL);
    ASSERT_TRUE(tickUntil([&] { return state(GULL) == "Dispose"; }));
    EXPECT_FALSE(entity(GULL).viewEntity().hasView());

    // The boat leads to the dock; the harbour is remembered as it was left, and its
    // images are let go of.
    const auto& images = com::kovra::bitmap::BitmapLibrary::getInstance();
    const auto lamp = images.getAnimation("Lamp_Lit_bmp");
    ASSERT_NE(lamp, nullptr);
    act(BOAT);
    ASSERT_TRUE(enterScene("harbourDock"));
    EXPECT_EQ(images.getAnimation("Lamp_Lit_bmp"), nullptr);
    EXPECT_EQ(LevelStatus::getInstance().previousLevel, "harbour");
    EXPECT_TRUE(picked("ticket"));
    EXPECT_EQ(state(DOCK_BOAT), "Arrived");

    act(CHEST);
    ASSERT_TRUE(tickUntil([&] { return state(CHEST) == "Empty"; }));
    EXPECT_EQ(state(CRAB), "Hide") << "the crab listens to the chest";
    EXPECT_TRUE(picked("flag"));
    EXPECT_TRUE(picked("rope")) << "the chest keeps the rope";
    EXPECT_EQ(LevelStatus::getInstance().inventory->extrasStored, std::vector<std::string>{"harbourMedal"});

    // Back in the harbour: what was stored comes back, and the rules of the arrival win
    // over it.
    act(DOCK_BOAT);
    ASSERT_TRUE(enterScene("harbour"));
    EXPECT_EQ(state(CRATE), "Empty");
    EXPECT_EQ(state(GATE), "Open");
    EXPECT_EQ(state(LAMP), "Lit");
    EXPECT_EQ(state(GULL), "Dispose");
    EXPECT_EQ(state(BOAT), "Returned");
    EXPECT_FALSE(picked("ticket")) << "used up by leaving the dock";
    const auto drawnAgain = images.getAnimation("Lamp_Lit_bmp");
    ASSERT_NE(drawnAgain, nullptr);
    EXPECT_NE(drawnAgain, lamp) << "drawn again for the return";
    EXPECT_EQ(drawnAgain->frames.size(), lamp->frames.size());

    // The flag raised, the keeper cheers and the level completes; the panel's continue
    // leaves the place, which is forgotten, and the route brings the player back to it.
    EXPECT_TRUE(state(KEEPER) == "Thanks" || state(KEEPER) == "Idle") << state(KEEPER);
    act(FLAGPOLE);
    ASSERT_TRUE(tickUntil([&] { return scene()->isCompleted(); }));
    ASSERT_NE(scene()->completeLevelPanel(), nullptr);
    EXPECT_EQ(state(KEEPER), "Cheer");
    const auto& progress = orvanta::menu::GameStatus::getInstance();
    EXPECT_EQ(progress->currentShipIdx(), 1) << "one menu entry more is done";
    EXPECT_TRUE(progress->isExtraStored("harbourMedal")) << "the token reached the saved game";
    scene()->levelExit(Level::EXIT_MENU);
    ASSERT_TRUE(tickUntil([&] { return scene() == nullptr; }));
    EXPECT_NE(std::dynamic_pointer_cast<app::demo::DemoRouteState>(application->currentGameState()), nullptr);
    EXPECT_EQ(LevelStatus::getInstance().previousLevel, "");
    EXPECT_FALSE(LevelStatus::getInstance().inventory->isInventoryInitialized());
    EXPECT_EQ(LevelStatus::getInstance().getEntityState("crate"), std::nullopt);

    ASSERT_TRUE(enterScene("harbour"));
    EXPECT_TRUE(scene()->isFirstTime()) << "the place is entered afresh";
    EXPECT_EQ(state(CRATE), "Closed");

    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

// The hero hides as he boards and shows again only ashore: while the boat sails off, as
// long as it is in the window, it shows him on its deck (his face's warm skin among the
// boat's browns, the sail's white and the blue of the sea and the sky).
TEST_F(HarbourSceneTest, TheSailingBoatCarriesTheHeroItHides) {
    ASSERT_TRUE(enterScene("harbour"));
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    const auto skin = [](std::uint32_t rgb) {
        const int r = static_cast<int>((rgb >> 16) & 0xFF);
        const int g = static_cast<int>((rgb >> 8) & 0xFF);
        const int b = static_cast<int>(rgb & 0xFF);
        return r > 0xC8 && g > 0x80 && g < 0xC0 && b < 0x80 && r - b > 0x60;
    };
    entity(BOAT).changeState("Board");
    int inSight = 0;
    // Its frame 16 leaves for the dock.
    for (int i = 0; i < 14; ++i) {
        tick();
        ASSERT_TRUE(scene() != nullptr && scene()->id() == "harbour" && scene()->isPlaying());
        ASSERT_EQ(state(BOAT), "Board");
        const auto view = entity(BOAT).viewEntity().viewObject();
        ASSERT_NE(view, nullptr);
        const auto bounds = view->getBounds(&host().stage());
        const auto& frame = host().frame();
        if (bounds.x < 0 || bounds.x + bounds.width > frame.width()) continue;
        ++inSight;
        int heroPixels = 0;
        for (int y = std::max(0, static_cast<int>(bounds.y));
             y < std::min(frame.height(), static_cast<int>(bounds.y + bounds.height)); ++y) {
            for (int x = static_cast<int>(bounds.x); x < static_cast<int>(bounds.x + bounds.width); ++x) {
                if (skin(frame.getPixel(x, y))) ++heroPixels;
            }
        }
        EXPECT_GT(heroPixels, 100) << "sailing frame " << i + 1 << " shows no hero aboard";
    }
    EXPECT_GE(inSight, 3) << "the boat sails off in sight";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
