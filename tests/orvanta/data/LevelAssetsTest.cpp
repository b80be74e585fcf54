#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/core/Convert.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/io/AppFolders.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using platform::core::Convert;
using platform::core::ErrorCapture;
using platform::display::Rectangle;
using platform::library::Library;
namespace fs = std::filesystem;

const fs::path kApp = PELAGRIN_DEMO_APP;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string contentOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The data reader reads only inside the application folder: the written demo game's,
// for the length of a test.
class LevelAssetsTest : public ::testing::Test {
protected:
    LevelAssetsTest() : previous_(platform::io::AppFolders::applicationFolder()) {
        platform::io::AppFolders::setApplicationFolder(kApp);
    }
    ~LevelAssetsTest() override { platform::io::AppFolders::setApplicationFolder(previous_); }

private:
    fs::path previous_;
};

// The written libraries, each read once and built as the game builds them.
class Libraries {
public:
    std::shared_ptr<Library> at(const std::string& gamePath) {
        auto& library = built_[gamePath];
        if (library == nullptr) {
            const std::string text = contentOf(kApp / gamePath.substr(1));
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            if (const auto data = platform::library::LibraryReader::read(bytes, gamePath))
                library = Library::build(*data);
        }
        return library;
    }

private:
    std::map<std::string, std::shared_ptr<Library>> built_;
};

struct ListedAsset {
    std::string name;
    std::string library;    // a game path
    std::string partsList;  // for a common part: the list that names it
};

// The rows of the asset table of docs/level-assets.md.
std::vector<ListedAsset> listedAssets() {
    std::istringstream lines(contentOf(fs::path(PELAGRIN_CONTENT_DIR) / ".." / "docs" / "level-assets.md"));
    std::vector<ListedAsset> assets;
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| asset |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("|", 0) != 0) break;
        const auto cells = Convert::split(line, "|");
        if (cells.size() < 3 || trimmed(cells[1]).rfind("---", 0) == 0) continue;
        ListedAsset asset{trimmed(cells[1]), trimmed(cells[2]), ""};
        if (const auto comma = asset.library.find(", listed in "); comma != std::string::npos) {
            asset.partsList = asset.library.substr(comma + std::string(", listed in ").size());
            asset.library.resize(comma);
        }
        assets.push_back(asset);
    }
    return assets;
}

std::shared_ptr<platform::display::MovieClip> assetOf(Libraries& libraries, const std::string& library,
                                                      const std::string& name) {
    const auto built = libraries.at(library);
    return built == nullptr ? nullptr : built->asset(name);
}

// The picture of a clip that shows one bitmap; empty for any other clip.
platform::io::PixelBuffer pixelsOf(const platform::display::MovieClip& clip) {
    const auto* bitmap =
        clip.numChildren() == 1 ? dynamic_cast<const platform::display::Bitmap*>(clip.getChildAt(0).get()) : nullptr;
    return bitmap != nullptr && bitmap->bitmapData() != nullptr ? bitmap->bitmapData()->toPixelBuffer()
                                                                : platform::io::PixelBuffer();
}

// The mean of a picture's premultiplied channels, 0 for black or nothing to 255 for white.
double brightness(const platform::io::PixelBuffer& picture) {
    double sum = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        sum += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    }
    return picture.pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(picture.pixels.size()));
}

// Every asset that the level's classes ask for, as the list the other parts of the game
// are written against gives it, is exported by the library the list names.
TEST_F(LevelAssetsTest, EveryListedAssetIsInItsLibrary) {
    ErrorCapture errors;
    Libraries libraries;
    const auto assets = listedAssets();
    ASSERT_FALSE(assets.empty()) << "no rows read from docs/level-assets.md";
    for (const auto& asset : assets) {
        SCOPED_TRACE(asset.name + " in " + asset.library);
        ASSERT_NE(libraries.at(asset.library), nullptr);
        EXPECT_NE(assetOf(libraries, asset.library, asset.name), nullptr);
        if (!asset.partsList.empty()) {
            const auto names = Convert::split(contentOf(kApp / asset.partsList.substr(1)), ",");
            EXPECT_NE(std::find(names.begin(), names.end(), asset.name), names.end()) << asset.partsList;
        }
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// The names the level builds from the place's inventory: a new item without its icons,
// or an extra without its slot, would be found missing only in play.
TEST_F(LevelAssetsTest, EveryItemOfThePlaceHasThePicturesTheLevelAsksFor) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    Libraries libraries;
    const std::string place = "/levels/harbour/harbourCommons.swf";
    // The extras' own pictures and their empty slots come with the place's extras library.
    const std::string extrasLibrary = "/levels/harbour/extras.swf";
    const auto inventory = MainData::loadInventoryData((kApp / "levels/harbour/inventory").string(), rejected);
    ASSERT_NE(inventory, nullptr);
    int extras = 0;
    for (const auto& item : inventory->items()) {
        SCOPED_TRACE(item->name);
        const std::string asset = item->asset.value_or("");
        if (item->isExtra) {
            ++extras;
            EXPECT_NE(assetOf(libraries, extrasLibrary, "Icon_Extra_" + item->name),
                      nullptr);  // the right panel's slot
        }
        if (asset.empty()) continue;
        EXPECT_NE(assetOf(libraries, place, item->barPicture().value_or("")), nullptr);
        EXPECT_NE(assetOf(libraries, place, item->bigPicture().value_or("")), nullptr);
    }
    for (int slot = 1; slot <= extras; ++slot) {
        EXPECT_NE(assetOf(libraries, extrasLibrary, "PanelRight_EmptyExtra" + std::to_string(slot)), nullptr) << slot;
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// The panels put their slot pictures, titles and buttons into named children.
TEST_F(LevelAssetsTest, ThePanelsHaveTheChildrenTheirClassesFill) {
    Libraries libraries;
    const std::map<std::string, std::vector<std::string>> children = {
        {"Panel_Top", {"container"}},
        {"Panel_Right", {"container"}},
        {"InventoryHolder", {"container"}},
        {"Panel_Complete", {"container", "containerCompleted", "Btn_Play", "Btn_Robot"}},
    };
    for (const auto& [asset, names] : children) {
        const auto clip = assetOf(libraries, "/commons/resources.swf", asset);
        ASSERT_NE(clip, nullptr) << asset;
        for (const auto& name : names) EXPECT_NE(clip->getChildByName(name), nullptr) << asset << "." << name;
    }
}

// The classes place these assets by formulas that assume where the asset's origin is:
// the clock and the menu's buttons are centred by their size from their top-left corner,
// the top panel hangs centred below its origin, the right panel lies left of its origin,
// the big icons fly by their centre.
TEST_F(LevelAssetsTest, AssetsHaveTheOriginTheirPlacementAssumes) {
    Libraries libraries;
    enum class Origin { TopLeft, TopCentre, TopRight, Centre };
    const struct {
        const char* library;
        const char* asset;
        Origin origin;
    } cases[] = {
        {"/commons/parts.swf", "waitClock_bmp", Origin::TopLeft},
        {"/commons/resources.swf", "Menu_Continue", Origin::TopLeft},
        {"/commons/resources.swf", "Menu_SoundOff", Origin::TopLeft},
        {"/commons/resources.swf", "InventoryHolder", Origin::TopLeft},
        {"/commons/resources.swf", "Panel_Complete", Origin::TopLeft},
        {"/commons/resources.swf", "Panel_Top", Origin::TopCentre},
        {"/commons/resources.swf", "Panel_Right", Origin::TopRight},
        {"/commons/resources.swf", "FX_Inventory", Origin::Centre},
        {"/commons/parts.swf", "Popup_CompletedAnimation", Origin::Centre},
        {"/levels/harbour/harbourCommons.swf", "IconBig_ropeIcon", Origin::Centre},
        {"/levels/harbour/harbourCommons.swf", "Icon_Final", Origin::Centre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        const auto clip = assetOf(libraries, c.library, c.asset);
        ASSERT_NE(clip, nullptr);
        const Rectangle bounds = clip->getBounds(clip.get());
        ASSERT_GT(bounds.width, 0);
        switch (c.origin) {
            case Origin::TopLeft:
                EXPECT_NEAR(bounds.left(), 0, 1);
                EXPECT_NEAR(bounds.top(), 0, 1);
                break;
            case Origin::TopCentre:
                EXPECT_NEAR(bounds.left(), -bounds.right(), 1);
                EXPECT_NEAR(bounds.top(), 0, 1);
                break;
            case Origin::TopRight:
                EXPECT_NEAR(bounds.right(), 0, 1);
                EXPECT_NEAR(bounds.top(), 0, 1);
                break;
            case Origin::Centre:
                EXPECT_NEAR(bounds.left(), -bounds.right(), 1);
                EXPECT_NEAR(bounds.top(), -bounds.bottom(), 1);
                break;
        }
    }
}

// The sparkles end when their playhead reaches the last frame and swap the slot's
// picture on frame 4; the inventory bar sizes its sparkle from its first frame, so the
// clip must keep its size while it plays.
TEST_F(LevelAssetsTest, SparklesRestOnTheirLastFrameAndKeepTheirSize) {
    Libraries libraries;
    for (const char* name : {"FX_Final", "FX_Extra", "FX_Inventory"}) {
        SCOPED_TRACE(name);
        const auto clip = assetOf(libraries, "/commons/resources.swf", name);
        ASSERT_NE(clip, nullptr);
        ASSERT_GE(clip->totalFrames(), 4);
        clip->gotoAndStop(1);
        const Rectangle first = clip->getBounds(clip.get());
        clip->gotoAndPlay(clip->totalFrames() - 1);
        clip->nextFrame();
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        const Rectangle last = clip->getBounds(clip.get());
        EXPECT_NEAR(first.width, last.width, 1);
        EXPECT_NEAR(first.height, last.height, 1);
        clip->gotoAndPlay(1);
        for (int frame = 1; frame < clip->totalFrames() + 5; ++frame) clip->advanceFrame();
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames()) << "plays on past its last frame";
        clip->stop();
    }
}

// Every text the game shows by the player's language is drawn for every language the
// game chooses, and those in a script of their own do not read English.
TEST_F(LevelAssetsTest, EveryTextTheGameAsksForByLanguageIsDrawnInEachLanguage) {
    Libraries libraries;
    const std::vector<std::string> languages = {"en", "fr", "es", "it", "de",   "pt",   "ca",  "nb",
                                                "ja", "ko", "ru", "ar", "zhsp", "zhhk", "zhtw"};
    const std::set<std::string> ownScript = {"ja", "ko", "ru", "ar", "zhsp", "zhhk", "zhtw"};
    std::vector<std::pair<std::string, std::string>> texts = {
        {"/enterState/headphones.swf", "HeadText_"},          {"/mainMenu/resources.swf", "DestinationTxt_"},
        {"/mainMenu/InitialPopup.swf", "InitialTxt_"},        {"/commons/resources.swf", "Completed_"},
        {"/robotConstruction/resources.swf", "MemoriesTxt_"}, {"/comics/intro/resources.swf", "Title_"},
        {"/comics/letter/resources.swf", "Title_"},
    };
    for (const char* dialog : {"ConnectedTxt_", "notConnectedTxt_", "ICloudErrorTxt_", "SyncTxt_", "SavedTxt_",
                               "SyncBtnText_", "SaveBtnTxt_", "SyncGrey_", "SaveGrey_", "RestartTxt_"}) {
        texts.emplace_back("/enterState/resources.swf", dialog);
    }
    for (const char* level :
         {"harbour", "harbourBay", "harbourNight", "workshop", "giant", "lava", "library", "monument", "ending"}) {
        texts.emplace_back(std::string("/levels/") + level + "/popup.swf", "Popup_Title_");
    }
    for (const auto& [library, prefix] : texts) {
        const auto english = assetOf(libraries, library, prefix + "en");
        ASSERT_NE(english, nullptr) << library << " " << prefix;
        const auto englishPixels = pixelsOf(*english);
        for (const auto& language : languages) {
            SCOPED_TRACE(library + " " + prefix + language);
            const auto clip = assetOf(libraries, library, prefix + language);
            ASSERT_NE(clip, nullptr);
            const auto pixels = pixelsOf(*clip);
            const auto opaque = std::count_if(pixels.pixels.begin(), pixels.pixels.end(),
                                              [](std::uint32_t p) { return p >> 24 == 0xFF; });
            EXPECT_GT(opaque, 200) << "blank";
            if (ownScript.contains(language)) {
                EXPECT_NE(pixels.pixels, englishPixels.pixels) << "reads English";
            }
        }
    }
}

// The sound types the pause menu, the panels, the inventory bar and the completion panel
// play are in the sets the game loads.
// The three harbour places are not one scene three times: each first scene has a
// background of its own, and the night's place (its dock too) lies in the dark.
TEST_F(LevelAssetsTest, EachHarbourPlaceShowsItsOwnScenes) {
    ErrorCapture errors;
    Libraries libraries;
    const auto background = [&libraries](const std::string& library) {
        const auto clip = assetOf(libraries, library, "Background");
        return clip == nullptr ? platform::io::PixelBuffer() : pixelsOf(*clip);
    };
    const std::vector<std::string> places = {"harbour", "harbourBay", "harbourNight"};
    std::vector<platform::io::PixelBuffer> scenes;
    for (const auto& place : places) {
        scenes.push_back(background("/levels/" + place + "/harbour.swf"));
        ASSERT_FALSE(scenes.back().pixels.empty()) << place;
    }
    for (std::size_t a = 0; a < scenes.size(); ++a) {
        for (std::size_t b = a + 1; b < scenes.size(); ++b) {
            ASSERT_EQ(scenes[a].pixels.size(), scenes[b].pixels.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < scenes[a].pixels.size(); ++i) {
                differing += scenes[a].pixels[i] != scenes[b].pixels[i];
            }
            EXPECT_GT(differing, scenes[a].pixels.size() / 4) << places[a] << " and " << places[b];
        }
    }
    EXPECT_LT(brightness(scenes[2]), brightness(scenes[0]) / 2) << "the night in daylight";
    const auto dock = background("/levels/harbourDock/dock.swf");
    const auto nightDock = background("/levels/harbourNightDock/dock.swf");
    ASSERT_FALSE(nightDock.pixels.empty());
    EXPECT_LT(brightness(nightDock), brightness(dock) / 2) << "the night's dock in daylight";
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(LevelAssetsTest, TheLevelsSoundTypesAreInTheLoadedSets) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    const std::map<std::string, std::vector<std::string>> sets = {
        // The buttons sound in a level too, where the menu's set is released: they are
        // permanent.
        {"soundData", {"fillExtra", "getObject", "levelCompleted", "btnPlay", "btnBack", "btnSettings"}},
        {"mainMenu/soundData", {"music"}},
    };
    for (const auto& [file, ids] : sets) {
        const auto set = MainData::loadSoundsData((kApp / file).string(), rejected);
        ASSERT_NE(set, nullptr) << file;
        const auto& known = set->sounds();
        for (const auto& id : ids)
            EXPECT_NE(std::find(known.begin(), known.end(), id), known.end()) << file << ": " << id;
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
