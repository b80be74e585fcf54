#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/demo/DemoRouteState.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/levels/PauseMenu.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::loader::AssetsLibrary;
using orvanta::levels::status::LevelStatus;
using Names = std::vector<std::string>;

enum Harbour { BOAT = 0, KEEPER = 2, CRATE = 3, LEVER = 9 };

// What the run holds at one moment; a leak makes one of them grow from visit to visit.
struct Holdings {
    std::size_t libraries = 0;
    std::size_t sounds = 0;
    int displayObjects = 0;
    int entitiesOut = 0;
    int spritesOut = 0;
    bool operator==(const Holdings&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "{libraries " << h.libraries << ", sounds " << h.sounds << ", display objects " << h.displayObjects
               << ", entities out " << h.entitiesOut << ", sprites out " << h.spritesOut << "}";
}

int countTree(const platform::display::DisplayObject& object) {
    int count = 1;
    if (const auto* container = dynamic_cast<const platform::display::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) count += countTree(*container->getChildAt(i));
    }
    return count;
}

// The harbour entered, played half-way to the dock and left through the pause menu's
// Back, again and again: the temporary route takes the player straight back in.
class HarbourLeaveCycleTest : public test_support::PlaceFixture {
protected:
    HarbourLeaveCycleTest() : PlaceFixture("HarbourLeaveCycle") {
        waitFrames = 900;
        startIn("harbour");
    }

    bool onTheRoute() const {
        return std::dynamic_pointer_cast<app::demo::DemoRouteState>(application->currentGameState()) != nullptr;
    }
    // From the harbour's start to the dock: the rope, the key, the lever, the boat.
    void playToTheDock() {
        ASSERT_TRUE(enterScene("harbour"));
        act(KEEPER);
        ASSERT_TRUE(tickUntil([&] { return state(KEEPER) == "Idle"; }));
        act(CRATE);
        ASSERT_TRUE(tickUntil([&] { return state(CRATE) == "Empty"; }));
        act(LEVER);
        ASSERT_TRUE(tickUntil([&] { return state(BOAT) == "Moored" && entity(BOAT).actionForBubble() == 0; }));
        act(BOAT);
        ASSERT_TRUE(enterScene("harbourDock"));
    }
    // Pause, Back, and on until the place's last scene is gone.
    void leaveThroughThePauseMenu() {
        tapPauseButton();
        ASSERT_TRUE(scene()->pauseMenu()->isOpen());
        tapOn("Menu_Back");
        ASSERT_TRUE(tickUntil([&] { return onTheRoute(); }));
    }
    Holdings holdings() {
        return {AssetsLibrary::getInstance().libraryIds().size(),
                com::kovra::sound::SoundManager::getInstance().numSounds(), countTree(host().stage()),
                com::kovra::memory::ObjectPools::EntityPool.usedCount(),
                com::kovra::memory::ObjectPools::SpritePool.usedCount()};
    }
};

TEST_F(HarbourLeaveCycleTest, BackHalfWayReleasesTheScenesAndThePlacesLibrariesSoundsAndInventory) {
    playToTheDock();
    ASSERT_TRUE(LevelStatus::getInstance().inventory->isPicked("ticket"));
    const auto& libraries = AssetsLibrary::getInstance();
    // The parts libraries went as soon as their parts were drawn.
    ASSERT_TRUE(libraries.isLoaded("commons_harbourCommons.swf"));
    ASSERT_TRUE(libraries.isLoaded("harbourDock_dock.swf"));

    leaveThroughThePauseMenu();

    // The scenes' and the place's libraries are gone; the game's permanent one stays, and
    // the place's extras library is on its way in again: the route leads straight back, as
    // the level popup's Play does.
    EXPECT_EQ(libraries.libraryIds(), (Names{"commons_resources.swf", "harbour_extras.swf"}));
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    // The dock's own set, then the place's.
    for (const char* id : {"surf", "wind", "crabClick", "creak", "horn", "engine"}) {
        EXPECT_EQ(sounds->getSoundById(id), nullptr) << id;
    }
    for (const char* file : {"surf", "crabClick1", "creak", "horn"}) {
        EXPECT_EQ(com::kovra::sound::SoundManager::getInstance().getSoundById(file), nullptr) << file;
    }
    EXPECT_NE(sounds->getSoundById("walk"), nullptr) << "the game's own set stays";
    EXPECT_NE(sounds->getSoundById("btnBack"), nullptr) << "the buttons' sounds stay";
    auto& status = LevelStatus::getInstance();
    EXPECT_FALSE(status.inventory->isInventoryInitialized());
    EXPECT_TRUE(status.inventory->itemsPicked().empty());
    EXPECT_EQ(status.previousLevel, "");
    EXPECT_EQ(status.getEntityState("crate"), std::nullopt) << "the harbour's stored states are forgotten";

    // The route leads back in, and the place starts afresh.
    ASSERT_TRUE(enterScene("harbour"));
    EXPECT_TRUE(scene()->isFirstTime());
    EXPECT_EQ(state(CRATE), "Closed");
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(HarbourLeaveCycleTest, EnterAndLeaveCyclesHoldNoMoreAfterTheFirst) {
    constexpr int CYCLES = 4;
    std::vector<Holdings> inTheDock;
    std::vector<Holdings> onTheWayBack;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        playToTheDock();
        if (HasFatalFailure()) return;
        // The sounds a scene loads register when they come in: counted once they have.
        host().tick(30);
        inTheDock.push_back(holdings());
        leaveThroughThePauseMenu();
        if (HasFatalFailure()) return;
        onTheWayBack.push_back(holdings());
    }
    for (int cycle = 1; cycle < CYCLES; ++cycle) {
        EXPECT_EQ(inTheDock[cycle], inTheDock[0]) << "in the dock, visit " << cycle + 1;
        EXPECT_EQ(onTheWayBack[cycle], onTheWayBack[0]) << "after leaving, visit " << cycle + 1;
    }
    EXPECT_EQ(onTheWayBack.back().entitiesOut, 0) << "every entity went back to the pool";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
