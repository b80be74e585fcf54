/*
 * Runs the inventory bar against a real inventory, stage and asset libraries. A pick or use in the
 * inventory makes the bar rebuild its row; a shown pick first flies in as a big picture, and its
 * icon is placed with a sparkle and a sound on landing. Icons are registered by item id in a store
 * that outlives a bar, so later bars reuse them and the fixture empties it around each test. Time
 * passes only when a test steps frames, and captured error reports reveal missing pictures and
 * played sounds.
 */
#include "orvanta/levels/InventoryIcons.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/InventoryBarLayout.h"
#include "orvanta/levels/status/StatusTestData.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::loader::AssetsLibrary;
using com::kovra::memory::AssetsCommon;
using com::kovra::view::ViewController;
using orvanta::data::entity::StoredItemsData;
using orvanta::levels::InventoryBarLayout;
using orvanta::levels::InventoryIcons;
using platform::core::ErrorCapture;
using platform::display::Bitmap;
using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::display::Sprite;
using test_library::at;
using test_library::rectangle;
using test_library::symbol;
using Names = std::vector<std::string>;

// Both colours are fully opaque, so a pixel read back from a finished icon can be compared
// exactly.
constexpr std::uint32_t HOLDER_COLOUR = 0xFF808080;
constexpr std::uint32_t KEY_COLOUR = 0xFFCC0000;
constexpr const char* FRAME_LIBRARY = "inventory_bar_frame";
// Playing the sound leaves a report with this text here, so counting the reports counts the
// sounds.
constexpr const char* SOUND_REPORT = "play by code sound getObject";
// Longer than a big picture takes to grow (25 frames) and fly (10).
constexpr int FLY_IN_FRAMES = 40;
constexpr int FX_FRAMES = 4;

// coin's icon is missing from the libraries; note has no picture; lit is a logic item.
const std::string ITEMS =
    R"(<item name="key" asset="k"/><item name="rope" asset="r"/><item name="map" asset="m"/>)"
    R"(<item name="coin" asset="c"/><item name="note"/><item name="gem" asset="g" extra="1"/>)"
    R"(<item name="lit" asset="l" hasLogic="1" logic="0,1,key/0,0,coin"/><item name="Final" asset="f"/>)";

// An empty named child that marks where the holder takes its picture. It refers to HolderSlot by
// name, so that symbol has to be written to the same library.
test_library::LibraryWriter::Child slotInstance(const std::string& name, double x, double y) {
    test_library::LibraryWriter::Child child;
    child.kind = test_library::LibraryWriter::Child::Kind::Symbol;
    child.ref = "HolderSlot";
    child.name = name;
    child.placements = {at(1, 1, x, y)};
    return child;
}

// A centred square picture of the given side.
test_library::LibraryWriter::Symbol picture(const std::string& name, double side, std::uint32_t colour) {
    return symbol(name, 1, {rectangle("", side, side, colour, {at(1, 1, -side / 2, -side / 2)})});
}

// The holder (80 x 80 from its top-left corner, its slot in the middle) and the sparkle:
// per state, so that a test can take them away.
bool loadFrameLibrary() {
    auto& assets = AssetsLibrary::getInstance();
    // A library that is still loaded is kept; one that has been disposed of is written and loaded
    // again.
    if (assets.isLoaded(FRAME_LIBRARY)) return true;
    test_library::LibraryWriter writer;
    const std::vector<test_library::LibraryWriter::Symbol> symbols = {
        symbol("HolderSlot", 1, {}),
        symbol("InventoryHolder", 1,
               {rectangle("", 80, 80, HOLDER_COLOUR, {at(1, 1)}), slotInstance("container", 40, 40)}),
        symbol("FX_Inventory", FX_FRAMES, {rectangle("", 20, 20, 0xFFFFFF00, {at(1, FX_FRAMES, -10, -10)})}),
    };
    for (const auto& s : symbols) {
        writer.addSymbol(s);
        writer.exportChild(s.className, s.className);
    }
    const std::filesystem::path folder = test_support::scratchFolder("inventory-bar");
    if (!writer.writeFile(folder / "frame.lib")) return false;
    // Has to come before the load, whose path is taken from this folder.
    platform::io::AppFolders::setApplicationFolder(folder);
    bool completed = false;
    assets.loadAsset(FRAME_LIBRARY, "/frame.lib", [&completed] { completed = true; });
    // The load completes through the event queue, which nothing else runs here. Ten rounds are the
    // limit, so a load that fails ends in false and stops SetUp instead of hanging.
    for (int tick = 0; tick < 10 && !completed; ++tick) platform::core::EventQueue::main().deliverDue();
    return completed;
}

class InventoryIconsTest : public statusTest::StatusTest {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // The small pictures are 40 wide, half the holder's 80, which the pixel checks rely on.
        // gem is an extra, so its picture is named Icon_Extra_g. Big pictures are supplied for
        // key, rope and map.
        iconsLoaded_ = test_library::loadPermanent(
            "inventory_bar_icons",
            {picture("Icon_k", 40, KEY_COLOUR), picture("Icon_r", 40, 0xFF00CC00), picture("Icon_m", 40, 0xFF0000CC),
             picture("Icon_Extra_g", 40, 0xFFCC00CC), picture("Icon_l", 40, 0xFF00CCCC),
             picture("Icon_f", 40, 0xFF444444), picture("IconBig_k", 200, KEY_COLOUR),
             picture("IconBig_r", 200, 0xFF00CC00), picture("IconBig_m", 200, 0xFF0000CC)});
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(iconsLoaded_);
        ASSERT_TRUE(loadFrameLibrary());
        host.stage().addChild(ViewController::getInstance());
        // Icons are reused by item id, so any left from before would hide whether a bar makes its
        // own.
        AssetsCommon::getInstance().clearLevelAssets();
        statusTest::useInventory(ITEMS);
        inventory().init();
    }
    void TearDown() override {
        // Some tests have disposed of their bar already, so dispose has to bear a second call.
        for (auto& bar : bars) bar->dispose();
        bars.clear();
        AssetsCommon::getInstance().clearLevelAssets();
    }

    InventoryIcons& newBar() {
        // The fixture keeps the bar so that TearDown can dispose of it. References handed out
        // earlier survive the vector's growth, since it moves the pointers and not the bars.
        bars.push_back(std::make_shared<InventoryIcons>());
        return *bars.back();
    }
    void pick(const std::string& id, bool show = true) { inventory().pickItem(StoredItemsData(id, show)); }
    // Frames until the fly-in has landed; how many it took.
    int untilLanded(InventoryIcons& bar) {
        int count = 0;
        // The limit of 100 turns a flight that never lands into a failed check instead of an
        // endless loop.
        while (bar.hasIconBig() && count < 100) {
            frames(bar, 1);
            ++count;
        }
        return count;
    }
    // One frame of the game: the stage plays its clips, then the level steps the bar.
    void frames(InventoryIcons& bar, int count) {
        for (int i = 0; i < count; ++i) {
            host.tick();
            bar.coreUpdate();
        }
    }

    static std::shared_ptr<DisplayObject> icon(const std::string& id) {
        return AssetsCommon::getInstance().getAsset(id);
    }
    // The items whose icons the bar shows, in child order, with their x.
    static Names row(const InventoryIcons& bar) {
        Names names;
        for (const auto& child : bar.iconsViewer()->children()) {
            // Children are recognised by comparing them with the registered icons. A child that
            // matches none, nor the sparkle, stays "?" and so spoils the comparison with the
            // expected row.
            std::string name = "?";
            for (const std::string id : {"key", "rope", "map", "coin", "gem", "lit", "Final"}) {
                if (child == icon(id)) name = id;
            }
            if (child == fx()) name = "fx";
            names.push_back(name + "@" + std::to_string(static_cast<int>(child->x())));
        }
        return names;
    }
    // The library hands out the same clip on each call, which lets row() find the sparkle among
    // the bar's children and lets tests watch the bar's own clip.
    static std::shared_ptr<MovieClip> fx() { return AssetsLibrary::getInstance().getAsset("FX_Inventory", {}); }
    static int reportsOf(const ErrorCapture& capture, const std::string& text) {
        // A count and not a yes or no, because the tests must tell one sound or report from two.
        return static_cast<int>(std::count_if(capture.messages().begin(), capture.messages().end(),
                                              [&](const std::string& m) { return m.find(text) != std::string::npos; }));
    }
    // x of the icon at that row position, as text for the row.
    std::string place(int index) const {
        const auto& root = ViewController::getInstance();
        // Taken from the layout for the current device, so the tests hold no fixed positions; for
        // 1920 x 1080, place(2) is "-224".
        return std::to_string(InventoryBarLayout(root->deviceWidth(), root->deviceHeight()).iconX(index));
    }

    // Declared before bars, so bars still held at the end are freed while the host exists.
    platform::host::HeadlessHost host{platform::host::HostSettings{.width = 1920, .height = 1080}};
    std::vector<std::shared_ptr<InventoryIcons>> bars;
    static inline bool iconsLoaded_ = false;
};

TEST_F(InventoryIconsTest, TheBarSitsInTheCornerOfTheUiLayerAndTakesNoTouches) {
    auto& bar = newBar();
    const auto& root = ViewController::getInstance();
    const InventoryBarLayout layout(root->deviceWidth(), root->deviceHeight());
    ASSERT_GT(layout.iconSize(), 0);
    EXPECT_EQ(bar.iconSize(), layout.iconSize());
    EXPECT_EQ(bar.iconSpace(), layout.iconSpace());
    EXPECT_EQ(bar.iconsViewer()->parent(), root->layer(ViewController::UI_LAYER).get());
    EXPECT_EQ(bar.iconsViewer()->x(), layout.barX());
    EXPECT_EQ(bar.iconsViewer()->y(), layout.barY());
    EXPECT_FALSE(bar.iconsViewer()->mouseEnabled());
    EXPECT_FALSE(bar.iconsViewer()->mouseChildren());
    // The sparkle is scaled to the layout's side as soon as the bar exists, then rests on its
    // first frame until a landing plays it.
    EXPECT_NEAR(fx()->width(), layout.sparkleSide(), 0.01);
    EXPECT_EQ(fx()->currentFrame(), 1);
    EXPECT_FALSE(fx()->isPlaying());
}

TEST_F(InventoryIconsTest, EveryItemWithAPictureGetsAnIconOnceAndTheSharedClipsAreLeftAsTheyWere) {
    ErrorCapture reports;
    // The library's clips are shared, so whatever drawing an icon does to their scale or parent
    // must be undone. These values are taken before the bar is made and compared afterwards.
    const auto holder = AssetsLibrary::getInstance().getAsset("InventoryHolder", {});
    const auto keyClip = AssetsLibrary::getInstance().getAsset("Icon_k", {});
    const double holderScale = holder->scaleX();
    const auto* holderParent = holder->parent();
    const auto* keyParent = keyClip->parent();
    newBar();
    for (const std::string id : {"key", "rope", "map", "gem", "lit", "Final"}) EXPECT_NE(icon(id), nullptr) << id;
    // No picture, or a picture the libraries lack: no icon.
    EXPECT_EQ(icon("note"), nullptr);
    EXPECT_EQ(icon("autotest"), nullptr);
    EXPECT_EQ(icon("coin"), nullptr);
    // coin names picture c, so the search for Icon_c fails and says so.
    EXPECT_TRUE(reports.contains("Icon_c"));

    EXPECT_EQ(holder->scaleX(), holderScale);
    EXPECT_EQ(holder->parent(), holderParent);
    EXPECT_EQ(keyClip->parent(), keyParent);
    EXPECT_EQ(keyClip->scaleX(), 1);
}

// Every scene of a place, and every later place, makes the icons it lacks: a picture no
// library has is reported the first time only, and is used once a library brings it.
TEST_F(InventoryIconsTest, AMissingPictureIsReportedOnceInTheRunAndUsedWhenALibraryBringsIt) {
    ErrorCapture reports;
    newBar().dispose();
    EXPECT_EQ(reportsOf(reports, "Icon_c"), 1);
    newBar().dispose();
    // With the store emptied, the third bar has to make all its icons anew and misses Icon_c
    // again. The note that it was already reported must therefore outlive both the bar and the
    // store.
    AssetsCommon::getInstance().clearLevelAssets();
    newBar().dispose();
    EXPECT_EQ(reportsOf(reports, "Icon_c"), 1) << "a later scene and a later place stay quiet";
    EXPECT_EQ(icon("coin"), nullptr);

    // Having reported a picture once silences the report, not the search: the next bar looks again
    // and finds Icon_c.
    ASSERT_TRUE(test_library::loadPermanent("inventory_bar_late_icon", {picture("Icon_c", 40, 0xFFCCCC00)}));
    pick("coin", false);
    auto& bar = newBar();
    EXPECT_NE(icon("coin"), nullptr);
    EXPECT_EQ(row(bar), (Names{"coin@0"}));
    EXPECT_EQ(reportsOf(reports, "Icon_c"), 1);
}

TEST_F(InventoryIconsTest, AnIconIsTheHolderWithThePictureInItsSlotCentredOnItsOrigin) {
    auto& bar = newBar();
    const int side = bar.iconSize();
    const auto sprite = std::dynamic_pointer_cast<Sprite>(icon("key"));
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->numChildren(), 1);
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(sprite->getChildAt(0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->smoothing());
    // Moving the bitmap back by half its side puts the icon's centre on the sprite's origin; a
    // side of 90 gives -45.
    EXPECT_EQ(bitmap->x(), -side / 2.0);
    EXPECT_EQ(bitmap->y(), -side / 2.0);
    const auto& pixels = *bitmap->bitmapData();
    EXPECT_EQ(pixels.width(), side);
    EXPECT_EQ(pixels.height(), side);
    // The holder fills the square; the picture, half the holder's side, sits in its middle.
    EXPECT_EQ(pixels.getPixel32(2, 2), HOLDER_COLOUR);
    EXPECT_EQ(pixels.getPixel32(side / 2, side / 2), KEY_COLOUR);
    // With a side of 90 the picture covers 22.5 to 67.5, so x = 18 is still holder. A picture
    // stretched over the whole square would fail here.
    EXPECT_EQ(pixels.getPixel32(side / 5, side / 2), HOLDER_COLOUR);
}

TEST_F(InventoryIconsTest, ALaterBarReusesTheIconsAndShowsWhatIsCarriedAtOnce) {
    pick("key");
    pick("rope");
    auto& first = newBar();
    EXPECT_EQ(row(first), (Names{"key@0", "rope@" + place(1)}));
    // Kept so that the second bar's icon can be compared by identity: an equal but newly drawn one
    // would not do.
    const auto keyIcon = icon("key");
    first.dispose();

    // The next scene of the place: the icons stay registered and are not made again.
    ErrorCapture reports;
    auto& second = newBar();
    EXPECT_EQ(icon("key"), keyIcon);
    EXPECT_FALSE(reports.contains("Icon_k"));
    EXPECT_FALSE(reports.contains("InventoryHolder"));
    EXPECT_EQ(row(second), (Names{"key@0", "rope@" + place(1)}));
    // Both were shown picks, but they were made before this bar existed, so it starts no flight
    // for them.
    EXPECT_FALSE(second.hasIconBig());
}

TEST_F(InventoryIconsTest, AShownPickFliesInAndOnlyOnLandingTakesItsPlaceWithASparkleAndTheSound) {
    pick("key");
    pick("rope");
    auto& bar = newBar();
    ErrorCapture reports;
    pick("map");
    // The two carried icons are placed at once; the third place waits for the fly-in.
    EXPECT_EQ(row(bar), (Names{"key@0", "rope@" + place(1)}));
    EXPECT_TRUE(bar.hasIconBig());
    // The icon already has the x of its future place although it is not yet a child of the bar.
    EXPECT_EQ(static_cast<int>(icon("map")->x()), std::stoi(place(2)));
    // 20 frames fall within the 25 of growth, so nothing can have landed yet.
    frames(bar, 20);
    EXPECT_EQ(row(bar).size(), 2u);
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 0);

    // IconBig takes 36 updates from showing to arrival; one frame either way is allowed.
    const int landing = 20 + untilLanded(bar);
    EXPECT_GE(landing, 35);
    EXPECT_LE(landing, 37);
    EXPECT_TRUE(bar.hasFx());
    const std::string third = place(2);
    // The sparkle comes last in child order, so it is drawn over the icon whose x it shares.
    EXPECT_EQ(row(bar), (Names{"key@0", "rope@" + place(1), "map@" + third, "fx@" + third}));
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 1);

    // One frame more than the clip is long, after which the bar must have stopped the sparkle and
    // taken it out of the row.
    frames(bar, FX_FRAMES + 1);
    EXPECT_FALSE(bar.hasFx());
    EXPECT_FALSE(fx()->isPlaying());
    EXPECT_EQ(row(bar), (Names{"key@0", "rope@" + place(1), "map@" + third}));
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 1);
}

TEST_F(InventoryIconsTest, UnshownPicksAndUsesRebuildTheRowAtOnceWithoutAFlyIn) {
    auto& bar = newBar();
    ErrorCapture reports;
    pick("key", false);
    pick("rope", false);
    pick("map", false);
    EXPECT_EQ(row(bar), (Names{"key@0", "rope@" + place(1), "map@" + place(2)}));
    inventory().usedItem("rope");
    // The used item's gap closes.
    EXPECT_EQ(row(bar), (Names{"key@0", "map@" + place(1)}));
    // Long enough for a whole flight, so one started by mistake would have landed with its sparkle
    // and sound.
    frames(bar, FLY_IN_FRAMES);
    EXPECT_FALSE(bar.hasIconBig());
    EXPECT_FALSE(bar.hasFx());
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 0);
}

TEST_F(InventoryIconsTest, ItemsThatAreNotShownInTheRowNeverTakeAPlace) {
    auto& bar = newBar();
    ErrorCapture reports;
    pick("key");
    // Without a picture, with logic, without an icon, an extra, the final item, the
    // automatic test item: none of them enters the row, carried or not.
    for (const std::string id : {"note", "lit", "coin", "gem", "Final", "autotest"}) pick(id);
    // The six other picks were shown ones too, yet key's flight goes on and lands with its sparkle
    // at the first place.
    untilLanded(bar);
    EXPECT_EQ(row(bar), (Names{"key@0", "fx@0"}));
    // The rebuild takes out the sparkle that was still playing. rope gets the second place, so the
    // items picked in between left no gaps.
    pick("rope", false);
    EXPECT_EQ(row(bar), (Names{"key@0", "rope@" + place(1)}));
}

TEST_F(InventoryIconsTest, AnItemUsedWhileItFliesInIsNeitherPlacedNorAnnounced) {
    auto& bar = newBar();
    ErrorCapture reports;
    pick("key");
    // After 10 frames the picture is still growing, so key is used up before it can land.
    frames(bar, 10);
    inventory().usedItem("key");
    EXPECT_TRUE(row(bar).empty());
    // Any flight is over by now. Landing must depend on the item still being carried, or an icon,
    // sparkle and sound would appear for something already gone.
    frames(bar, FLY_IN_FRAMES);
    EXPECT_FALSE(bar.hasIconBig());
    EXPECT_FALSE(bar.hasFx());
    EXPECT_TRUE(row(bar).empty());
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 0);
}

TEST_F(InventoryIconsTest, ASecondPickDuringAFlyInPlacesTheFirstAndFliesTheSecond) {
    auto& bar = newBar();
    ErrorCapture reports;
    pick("key");
    frames(bar, 10);
    // A second shown pick cuts the first flight short: key is placed at once, without sparkle or
    // sound, and rope flies in its turn. That is why a single sound is counted at the end.
    pick("rope");
    EXPECT_EQ(row(bar), (Names{"key@0"}));
    untilLanded(bar);
    EXPECT_EQ(row(bar), (Names{"key@0", "rope@" + place(1), "fx@" + place(1)}));
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 1);
}

TEST_F(InventoryIconsTest, ARebuildDuringAFlyInKeepsThePlaceOfTheFlyingItemEmpty) {
    pick("key", false);
    pick("rope", false);
    auto& bar = newBar();
    ErrorCapture reports;
    pick("map");
    frames(bar, 10);
    inventory().usedItem("key");
    // rope moves up; map's place moves with it but stays empty until it lands.
    EXPECT_EQ(row(bar), (Names{"rope@0"}));
    EXPECT_EQ(static_cast<int>(icon("map")->x()), std::stoi(place(1)));
    // Icon and sparkle must appear at the place map has now, not at place(2), where it was heading
    // when picked.
    untilLanded(bar);
    EXPECT_EQ(row(bar), (Names{"rope@0", "map@" + place(1), "fx@" + place(1)}));
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 1);
}

TEST_F(InventoryIconsTest, DisposeTakesTheBarAwayStopsListeningAndKeepsTheIcons) {
    pick("key");
    auto& bar = newBar();
    const auto& menuLayer = ViewController::getInstance()->layer(ViewController::MENU_LAYER);
    const int shownOnMenu = menuLayer->numChildren();
    // The big picture goes on the menu layer and not into the bar, so dispose has two layers to
    // clear. The count is compared with the one before the pick, whatever else the layer holds.
    pick("rope");
    EXPECT_EQ(menuLayer->numChildren(), shownOnMenu + 1);
    // Held here because the bar gives up its own pointer on dispose, and the detached viewer is
    // still to be examined.
    const auto viewer = bar.iconsViewer();
    bar.dispose();
    EXPECT_EQ(viewer->parent(), nullptr);
    EXPECT_EQ(viewer->numChildren(), 0);
    EXPECT_EQ(bar.iconsViewer(), nullptr);
    EXPECT_FALSE(bar.hasIconBig());
    EXPECT_NE(icon("key"), nullptr);
    EXPECT_EQ(menuLayer->numChildren(), shownOnMenu);

    ErrorCapture reports;
    // Picks, uses, frames and another dispose must all pass without effect on a disposed bar. An
    // empty list of reports also means that no sound was tried.
    pick("map");
    inventory().usedItem("key");
    frames(bar, FLY_IN_FRAMES);
    bar.dispose();
    EXPECT_TRUE(reports.empty());
}

TEST_F(InventoryIconsTest, AnOlderBarLetsGoOfTheInventoryWithoutSilencingANewerOne) {
    auto& older = newBar();
    auto& newer = newBar();
    // Both bars are listening at this point. The older one must remove its own listener and no
    // other, or the pick below would never reach the newer bar.
    older.dispose();
    pick("key", false);
    EXPECT_EQ(row(newer), (Names{"key@0"}));
}

TEST_F(InventoryIconsTest, ABarFreedWithoutDisposeLeavesNoListenerBehind) {
    // pop_back lets go of the bar without calling dispose. If its listener stayed in the
    // inventory, the picks below would call into an object that no longer exists.
    bars.push_back(std::make_shared<InventoryIcons>());
    bars.pop_back();
    pick("key", false);
    pick("rope");
    EXPECT_EQ(inventory().itemsPicked(), (Names{"key", "rope"}));
}

TEST_F(InventoryIconsTest, WithoutHolderOrSparkleIconsAreStillMadeAndPlaced) {
    // SetUp has just loaded this library, so it has to go before a bar is made; the item pictures
    // are in another one and stay.
    AssetsLibrary::getInstance().disposeLibraryById(FRAME_LIBRARY);
    ErrorCapture reports;
    auto& bar = newBar();
    EXPECT_TRUE(reports.contains("FX_Inventory"));
    EXPECT_TRUE(reports.contains("InventoryHolder"));
    // The picture alone fills the square.
    const auto sprite = std::dynamic_pointer_cast<Sprite>(icon("key"));
    ASSERT_NE(sprite, nullptr);
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(sprite->getChildAt(0));
    ASSERT_NE(bitmap, nullptr);
    const int side = bar.iconSize();
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(side / 2, side / 2), KEY_COLOUR);
    // With a holder this corner has the holder's colour. Here the picture is scaled to the full
    // side instead of half, so it reaches the corner too.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(2, 2), KEY_COLOUR);

    pick("key");
    // A missing sparkle must not hold up the landing: the icon still takes its place and the sound
    // is still played once.
    frames(bar, FLY_IN_FRAMES);
    EXPECT_EQ(row(bar), (Names{"key@0"}));
    EXPECT_FALSE(bar.hasFx());
    EXPECT_EQ(reportsOf(reports, SOUND_REPORT), 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
