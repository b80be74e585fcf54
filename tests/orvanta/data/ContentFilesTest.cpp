#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/data/ExtraData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"

using orvanta::data::MainData;
using orvanta::data::entity::compostView::CompostViewsData;
using platform::core::ErrorCapture;
using platform::io::AppFolders;
namespace fs = std::filesystem;

namespace {

// Every data file of the demo game is read with the record it is meant for, and none
// may give a report: a file that reads with a report would misbehave in play.
TEST(ContentFilesTest, EveryDemoDataFileLoadsWithoutReport) {
    const fs::path content = PELAGRIN_CONTENT_DIR;
    const auto previous = AppFolders::applicationFolder();
    AppFolders::setApplicationFolder(content);
    std::set<fs::path> read;
    const auto path = [&read](const fs::path& file) {
        read.insert(fs::weakly_canonical(file));
        return file.string();
    };

    {
        ErrorCapture errors;
        EXPECT_FALSE(MainData::loadSoundsData(path(content / "soundData"))->sounds().empty());
        EXPECT_FALSE(MainData::loadSoundsData(path(content / "mainMenu/soundData"))->sounds().empty());
        const auto menu = MainData::loadMenuData(path(content / "mainMenu/menuData"));
        EXPECT_FALSE(menu->buttons.empty());
        const auto extras = MainData::loadExtraData(path(content / "robotConstruction/extraData"));
        EXPECT_FALSE(extras->extras.empty());
        // A registry of its own (its making without the token is reported, hence the clear).
        CompostViewsData animations(nullptr);
        errors.clear();
        const auto common = MainData::loadXml(path(content / "commons/animations"));
        ASSERT_NE(common, nullptr);
        animations.addCommonAnimations(common->root());
        for (const char* id : {"HeroIdle", "HeroWalk", "HeroNo", "HeroDontKnow"}) {
            EXPECT_TRUE(animations.hasAnimation(id)) << id;
        }

        // Every level the menu opens, with the files its level file names.
        for (const auto& button : menu->buttons) {
            if (button->isComic) continue;
            const auto level = MainData::loadLevelData(button->name);
            read.insert(fs::weakly_canonical(level->path + "lev"));
            EXPECT_FALSE(level->entities().empty()) << button->name;
            const auto& files = *level->filesData();
            ASSERT_FALSE(files.inventoryData.empty()) << button->name;
            const auto inventory = MainData::loadInventoryData(path(level->path + files.inventoryData));
            for (const auto& item : inventory->items()) {
                if (item->isExtra) {
                    EXPECT_TRUE(extras->hasExtra(item->name)) << item->name;
                }
            }
            EXPECT_FALSE(MainData::loadSoundsData(path(level->path + "soundData"))->sounds().empty());
            if (!files.soundCommons.empty()) MainData::loadSoundsData(path(level->path + files.soundCommons));
            if (!files.animations.empty()) {
                const auto own = MainData::loadXml(path(level->path + files.animations));
                ASSERT_NE(own, nullptr);
                animations.addStateAnimations(own->root());
            }
            // Every composite animation a state shows is defined.
            for (const auto& entity : level->entities()) {
                for (const auto& [id, state] : entity->states()) {
                    if (state->animationType == 2) {
                        EXPECT_TRUE(animations.hasAnimation(state->animation().value_or(""))) << entity->name() << " " << id;
                    }
                }
            }
        }
        for (const auto& message : errors.messages()) ADD_FAILURE() << message;
    }

    // No data file is left unread.
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(read.contains(fs::weakly_canonical(entry.path()))) << entry.path();
        }
    }
    AppFolders::setApplicationFolder(previous);
}

}  // namespace
