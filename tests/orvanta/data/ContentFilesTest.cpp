#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/core/Convert.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/LibraryReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::LevelData;
using orvanta::data::MainData;
using orvanta::data::entity::EntityData;
using orvanta::data::entity::StateData;
using orvanta::data::entity::compostView::CompostViewLayerData;
using orvanta::data::entity::compostView::CompostViewsData;
using platform::core::Convert;
using platform::core::ErrorCapture;
using platform::io::AppFolders;
namespace fs = std::filesystem;

using Names = std::set<std::string>;

void addAll(Names& to, const Names& from) { to.insert(from.begin(), from.end()); }

// Points the data holder at an application folder for the length of a test.
class ApplicationFolder {
public:
    explicit ApplicationFolder(const fs::path& folder) : previous_(AppFolders::applicationFolder()) {
        AppFolders::setApplicationFolder(folder);
    }
    ~ApplicationFolder() { AppFolders::setApplicationFolder(previous_); }
    ApplicationFolder(const ApplicationFolder&) = delete;
    ApplicationFolder& operator=(const ApplicationFolder&) = delete;

private:
    fs::path previous_;
};

// Every state an entity can be sent to: its own states and leaving play.
bool isStateOf(const EntityData& entity, const std::string& state) {
    return state == "Dispose" || entity.states().contains(state);
}

// The scenes the player can reach: the levels of the menu, and every scene another one
// sends the player to with a "Level" event. Each scene is read once.
std::vector<std::shared_ptr<LevelData>> reachableScenes() {
    com::kovra::errors::RejectedRecords rejected;
    const auto menu = MainData::loadMenuData(MainData::assetsPath() + "/mainMenu/menuData", rejected);
    // The first Play's introduction is reached from the title, not from the menu.
    std::deque<std::string> waiting = {"introductionFlashback"};
    Names seen = {"introductionFlashback"};
    for (const auto& button : menu->buttons) {
        if (!button->isComic && seen.insert(button->name).second) waiting.push_back(button->name);
    }
    std::vector<std::shared_ptr<LevelData>> scenes;
    while (!waiting.empty()) {
        scenes.push_back(MainData::loadLevelData(waiting.front(), rejected));
        waiting.pop_front();
        for (const auto& entity : scenes.back()->entities()) {
            for (const auto& [id, state] : entity->states()) {
                for (const auto& [frame, event] : state->eventsToDispatch()) {
                    const std::string target = event->event.value_or("");
                    if (event->type == "Level" && target != "LevelCompleted" && seen.insert(target).second) {
                        waiting.push_back(target);
                    }
                }
            }
        }
    }
    return scenes;
}

std::shared_ptr<orvanta::data::inventory::InventoryData> inventoryOf(const LevelData& scene) {
    com::kovra::errors::RejectedRecords rejected;
    return MainData::loadInventoryData(scene.path + scene.filesData()->inventoryData, rejected);
}

// Every data file of the demo game is read with the record it is meant for, and none
// may give a report: a file that reads with a report would misbehave in play.
TEST(ContentFilesTest, EveryDemoDataFileLoadsWithoutReport) {
    com::kovra::errors::RejectedRecords rejected;
    // The application folder holds the data files copied from the content folder and the
    // ones the generator writes (the behaviour rooms').
    const fs::path content = PELAGRIN_CONTENT_DIR;
    const fs::path app = PELAGRIN_DEMO_APP;
    ApplicationFolder folder(app);
    std::set<fs::path> read;
    const auto path = [&read](const fs::path& file) {
        read.insert(fs::weakly_canonical(file));
        return file.string();
    };

    {
        ErrorCapture errors;
        EXPECT_FALSE(MainData::loadSoundsData(path(app / "soundData"), rejected)->sounds().empty());
        EXPECT_FALSE(MainData::loadSoundsData(path(app / "mainMenu/soundData"), rejected)->sounds().empty());
        const auto menu = MainData::loadMenuData(path(app / "mainMenu/menuData"), rejected);
        EXPECT_FALSE(menu->buttons.empty());
        const auto extras = MainData::loadExtraData(path(app / "robotConstruction/extraData"));
        EXPECT_FALSE(extras->extras.empty());
        // A registry of its own (its making without the token is reported, hence the clear).
        CompostViewsData animations(nullptr);
        errors.clear();
        const auto common = MainData::loadXml(path(app / "commons/animations"));
        ASSERT_NE(common, nullptr);
        animations.addCommonAnimations(common->root(), rejected, {});
        for (const char* id : {"HeroIdle", "HeroWalk", "HeroNo", "HeroDontKnow"}) {
            EXPECT_TRUE(animations.hasAnimation(id)) << id;
        }

        // Every scene the player can reach, with the files its level file names.
        const auto scenes = reachableScenes();
        EXPECT_GE(scenes.size(), 2U);
        for (const auto& level : scenes) {
            read.insert(fs::weakly_canonical(level->path + "lev"));
            EXPECT_FALSE(level->entities().empty()) << level->level;
            const auto& files = *level->filesData();
            ASSERT_FALSE(files.inventoryData.empty()) << level->level;
            const auto inventory = MainData::loadInventoryData(path(level->path + files.inventoryData), rejected);
            for (const auto& item : inventory->items()) {
                if (item->isExtra) {
                    EXPECT_TRUE(extras->hasExtra(item->name)) << item->name;
                }
            }
            EXPECT_FALSE(MainData::loadSoundsData(path(level->path + "soundData"), rejected)->sounds().empty());
            if (!files.soundCommons.empty()) {
                EXPECT_FALSE(
                    MainData::loadSoundsData(path(level->path + files.soundCommons), rejected)->sounds().empty());
            }
            if (!files.animations.empty()) {
                const auto own = MainData::loadXml(path(level->path + files.animations));
                ASSERT_NE(own, nullptr);
                animations.addStateAnimations(own->root(), rejected, {});
            }
            // Every state of every record is read, and every composite animation a state
            // shows is defined.
            for (const auto& entity : level->entities()) {
                EXPECT_FALSE(entity->states().empty()) << entity->name();
                for (const auto& [id, state] : entity->states()) {
                    EXPECT_EQ(state->id, id);
                    if (state->animationType == 2) {
                        EXPECT_TRUE(animations.hasAnimation(state->animation().value_or("")))
                            << entity->name() << " " << id;
                    }
                }
            }
        }
        for (const auto& message : errors.messages()) ADD_FAILURE() << message;
    }

    // No data file is left unread.
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(read.contains(fs::weakly_canonical(app / fs::relative(entry.path(), content)))) << entry.path();
        }
    }
}

// A composite animation turns its layers by radians: a turn written in degrees spins a
// limb round several times a second (the keeper's waving arm, the gull's wing).
TEST(ContentFilesTest, EveryCompositeAnimationTurnsItsLayersByRadians) {
    com::kovra::errors::RejectedRecords rejected;
    ApplicationFolder folder(PELAGRIN_DEMO_APP);
    ErrorCapture errors;
    std::vector<std::string> files = {MainData::assetsPath() + "/commons/animations"};
    for (const auto& scene : reachableScenes()) {
        if (!scene->filesData()->animations.empty()) files.push_back(scene->path + scene->filesData()->animations);
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const auto document = MainData::loadXml(file);
        ASSERT_NE(document, nullptr);
        CompostViewsData animations(nullptr);
        animations.addStateAnimations(document->root(), rejected, {});
        for (const auto& node : document->root().descendants("a")) {
            const auto animation = animations.getAnimation(node.attribute("id"));
            ASSERT_NE(animation, nullptr) << node.attribute("id");
            for (const auto& layer : animation->pieces) {
                double widest = 0;
                for (const auto& frame : layer->framesData) {
                    if (frame->visible) widest = std::max(widest, std::fabs(frame->rotation));
                }
                EXPECT_LE(widest, 2 * M_PI) << node.attribute("id") << " " << layer->assetId;
            }
        }
    }
}

// Every name a scene's records use leads somewhere: states an entity is sent to, the
// entities and states listened to, items, sounds, scenes. The readers accept a wrong
// name without a word, and play would then silently never move on.
TEST(ContentFilesTest, EveryNameInTheDemoScenesResolves) {
    com::kovra::errors::RejectedRecords rejected;
    ApplicationFolder folder(PELAGRIN_DEMO_APP);
    ErrorCapture errors;
    const auto scenes = reachableScenes();
    Names sceneIds = {"All"};
    std::map<std::string, const EntityData*> entitiesOfPlace;
    for (const auto& scene : scenes) {
        sceneIds.insert(scene->level);
        for (const auto& entity : scene->entities()) entitiesOfPlace[entity->name()] = entity.get();
    }

    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene->level);
        Names items;
        const auto inventory = inventoryOf(*scene);
        for (const auto& item : inventory->items()) items.insert(item->name);
        const auto knowsItem = [&items](const std::optional<std::string>& item) {
            return !item || items.contains(*item);
        };
        Names sounds;
        for (const auto& file : {std::string("soundData"), scene->filesData()->soundCommons}) {
            if (file.empty()) continue;
            const auto set = MainData::loadSoundsData(scene->path + file, rejected);
            addAll(sounds, Names(set->sounds().begin(), set->sounds().end()));
        }
        std::map<std::string, const EntityData*> entities;
        for (const auto& entity : scene->entities()) entities[entity->name()] = entity.get();

        for (const auto& camera : scene->cameraData) {
            EXPECT_TRUE(!camera->level || sceneIds.contains(*camera->level)) << *camera->level;
            EXPECT_TRUE(knowsItem(camera->item)) << *camera->item;
        }
        for (const auto& entity : scene->entities()) {
            SCOPED_TRACE(entity->name());
            EXPECT_TRUE(entity->states().contains(entity->defaultState().value_or("")))
                << entity->defaultState().value_or("");
            for (const auto& rule : entity->initialStates) {
                EXPECT_TRUE(isStateOf(*entity, rule->state.value_or(""))) << rule->state.value_or("");
                EXPECT_TRUE(sceneIds.contains(rule->from.value_or(""))) << rule->from.value_or("");
                for (const auto& item : rule->items) EXPECT_TRUE(items.contains(item->id)) << item->id;
            }
            for (const auto& [id, state] : entity->states()) {
                SCOPED_TRACE(id);
                if (const auto& bubble = state->bubbleData()) {
                    for (const auto& action : bubble->actions) {
                        // A bubble may only make the hero react: the entity stays as it is.
                        const std::string next = action->nextState.value_or("");
                        const bool heroReaction = next == "HeroNo" || next == "HeroDontKnow";
                        EXPECT_TRUE(heroReaction || isStateOf(*entity, next)) << next;
                        EXPECT_TRUE(knowsItem(action->item)) << *action->item;
                    }
                }
                for (const auto& action : state->onCompleteActions) {
                    EXPECT_TRUE(isStateOf(*entity, action->nextState.value_or(""))) << action->nextState.value_or("");
                    EXPECT_TRUE(knowsItem(action->item)) << *action->item;
                }
                for (const auto& listen : state->eventsToListen()) {
                    EXPECT_TRUE(isStateOf(*entity, listen->nextState.value_or(""))) << listen->nextState.value_or("");
                    EXPECT_TRUE(knowsItem(listen->item)) << *listen->item;
                    const auto speaker = entities.find(listen->name.value_or(""));
                    ASSERT_NE(speaker, entities.end()) << listen->name.value_or("");
                    const std::string type = listen->type.value_or("");
                    const bool heroEvent = type == "Enter" || type == "Exit" || type == "Bubble";
                    // The ray's behaviour reports the hero entering and leaving its window.
                    bool rayEvent = false;
                    if (type == "Filling" || type == "NoFilling") {
                        for (const auto& [id, spoken] : speaker->second->states()) {
                            if (spoken->extraClass == "FollowHeroRoomRay") rayEvent = true;
                        }
                    }
                    EXPECT_TRUE(heroEvent || rayEvent || isStateOf(*speaker->second, type)) << type;
                }
                for (const auto& stored : state->storedItemsInit)
                    EXPECT_TRUE(items.contains(stored->item)) << stored->item;
                for (const auto& stored : state->storedItemsEnd)
                    EXPECT_TRUE(items.contains(stored->item)) << stored->item;
                for (const auto& used : state->usedItemsInit) EXPECT_TRUE(items.contains(used)) << used;
                for (const auto& used : state->usedItemsEnd) EXPECT_TRUE(items.contains(used)) << used;
                for (const auto& [frame, sound] : state->sounds()) EXPECT_TRUE(sounds.contains(sound->id)) << sound->id;
                for (const auto& [frame, event] : state->eventsToDispatch()) {
                    if (event->type != "Level") continue;
                    const std::string target = event->event.value_or("");
                    EXPECT_TRUE(target == "LevelCompleted" || sceneIds.contains(target)) << target;
                }
            }
        }
        // A logic rule names items of the place, or entities and states of its scenes.
        for (const auto& item : inventory->items()) {
            if (!item->hasLogic) continue;
            for (const auto& rule : Convert::split(item->logic.value_or(""), "/")) {
                const auto fields = Convert::split(rule, ",");
                ASSERT_GE(fields.size(), 3U) << rule;
                if (fields[0] == "1") {
                    ASSERT_EQ(fields.size(), 4U) << rule;
                    const auto entity = entitiesOfPlace.find(fields[2]);
                    ASSERT_NE(entity, entitiesOfPlace.end()) << rule;
                    EXPECT_TRUE(entity->second->states().contains(fields[3])) << rule;
                } else {
                    EXPECT_TRUE(items.contains(fields[2])) << rule;
                }
            }
        }
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// The names the program plays from its compiled-in clips; no file is looked for.
const Names kCompiledInClips = {"machineIdle2", "machineIdle",  "magic2",     "flame3",        "mechanicMove18",
                                "mechanicTurn", "wind3",        "wind4",      "waterFountain", "waterMove19",
                                "waterSpray",   "rain2",        "waterFall3", "waterFall2",    "ticketAlarm2",
                                "ticketAlarm3", "ticketAlarm4", "ticketAlarm"};

// Every file a sound set of the demo names is where the player looks for it: in
// "sounds/fx/" when the manifest lists it, otherwise in "sounds/fx2/". A file that is
// not there is only reported when the set is loaded, in play. Every written file is
// named by some set, and the manifest lists no file that is not in its folder.
TEST(ContentFilesTest, EverySoundFileASetNamesIsInTheFolderTheManifestSays) {
    com::kovra::errors::RejectedRecords rejected;
    const fs::path app = PELAGRIN_DEMO_APP;
    ApplicationFolder folder(app);
    ErrorCapture errors;
    std::ifstream stream(app / "sounds/fx/data", std::ios::binary);
    const std::string manifest{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    Names listed;
    for (const auto& entry : Convert::split(manifest, ",")) {
        ASSERT_TRUE(entry.ends_with(".mp3")) << "\"" << entry << "\"";
        listed.insert(entry.substr(0, entry.size() - 4));
    }

    std::vector<fs::path> sets = {app / "soundData", app / "mainMenu/soundData"};
    for (const auto& scene : reachableScenes()) {
        sets.emplace_back(scene->path + "soundData");
        if (!scene->filesData()->soundCommons.empty())
            sets.emplace_back(scene->path + scene->filesData()->soundCommons);
    }
    Names named;
    Names compiledIn;
    for (const auto& file : sets) {
        SCOPED_TRACE(file.string());
        const auto set = MainData::loadSoundsData(file.string(), rejected);
        EXPECT_FALSE(set->sounds().empty());
        for (const auto& id : set->sounds()) {
            const auto sound = set->getSoundDataById(id);
            ASSERT_NE(sound, nullptr) << id;
            EXPECT_FALSE(sound->soundPaths.empty()) << id;
            for (const auto& name : sound->soundPaths) {
                if (kCompiledInClips.contains(name)) {
                    compiledIn.insert(name);
                    continue;
                }
                named.insert(name);
                const fs::path expected = app / "sounds" / (listed.contains(name) ? "fx" : "fx2") / (name + ".mp3");
                std::error_code missing;
                const auto size = fs::file_size(expected, missing);
                EXPECT_TRUE(!missing && size > 0) << id << ": " << expected;
            }
        }
    }
    EXPECT_FALSE(compiledIn.empty()) << "the demo plays one of the compiled-in clips";
    for (const auto& name : compiledIn) {
        EXPECT_FALSE(fs::exists(app / "sounds/fx" / (name + ".mp3")) ||
                     fs::exists(app / "sounds/fx2" / (name + ".mp3")))
            << name << " is compiled in and needs no file";
    }
    for (const char* sub : {"fx", "fx2"}) {
        Names written;
        for (const auto& entry : fs::directory_iterator(app / "sounds" / sub)) {
            if (entry.path().extension() == ".mp3") written.insert(entry.path().stem().string());
        }
        EXPECT_FALSE(written.empty()) << sub;
        for (const auto& name : written) {
            EXPECT_TRUE(named.contains(name)) << name << " in " << sub << " is named by no set";
            EXPECT_EQ(listed.contains(name), std::string(sub) == "fx") << name << " in " << sub;
        }
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// The names a library file gives its assets (the names of its root's children).
Names exportsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << file;
    Names names;
    if (const auto library = platform::library::LibraryReader::read(bytes, file.string())) {
        for (const auto& exported : library->exports) names.insert(exported.name);
    }
    return names;
}

// A parts list: still parts, and animations (the names holding "_bmp").
struct PartsList {
    Names frames;
    Names animated;
};

PartsList partsListAt(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(text.empty()) << file;
    PartsList parts;
    for (const auto& name : Convert::split(text, ",")) {
        (name.find("_bmp") != std::string::npos ? parts.animated : parts.frames).insert(name);
    }
    return parts;
}

// The generated libraries hold what the scenes show: a clip a state names must be in a
// library that is loaded while the scene runs, a part a composite animation draws in a
// parts list whose library has it, and the scene's background and item icons too.
TEST(ContentFilesTest, TheGeneratedLibrariesHoldEveryAssetTheScenesShow) {
    com::kovra::errors::RejectedRecords rejected;
    const fs::path app = PELAGRIN_DEMO_APP;
    ApplicationFolder folder(app);
    ErrorCapture errors;
    CompostViewsData animations(nullptr);
    errors.clear();
    const auto common = MainData::loadXml((app / "commons/animations").string());
    ASSERT_NE(common, nullptr);
    animations.addCommonAnimations(common->root(), rejected, {});
    const PartsList commonParts = partsListAt(app / "commons/parts");
    const Names commonPartsLibrary = exportsOf(app / "commons/parts.swf");
    for (const auto& name : commonParts.frames) EXPECT_TRUE(commonPartsLibrary.contains(name)) << name;
    for (const auto& name : commonParts.animated) EXPECT_TRUE(commonPartsLibrary.contains(name)) << name;
    const Names resources = exportsOf(app / "commons/resources.swf");

    for (const auto& scene : reachableScenes()) {
        SCOPED_TRACE(scene->level);
        const auto& files = *scene->filesData();
        // Clips are taken from the libraries that stay while the scene runs; the parts
        // libraries are released once their parts are rasterised.
        Names own;
        for (const auto& file : files.assetsFiles) addAll(own, exportsOf(scene->path + file));
        EXPECT_TRUE(own.contains("Background"));
        Names clips = resources;
        addAll(clips, own);
        for (const auto& file : files.commonAssetsFiles) addAll(clips, exportsOf(scene->path + file));
        // And the place's extras library beside its inventory, which the level popup's Play
        // (before the introduction, the title) leaves loaded for the place.
        addAll(clips, exportsOf(fs::path(scene->path + files.inventoryData).parent_path() / "extras.swf"));
        Names rasterisable = clips;
        PartsList parts = commonParts;
        for (const auto& [list, library] :
             {std::pair{files.parts, files.partsAssets}, std::pair{files.partsCommons, files.partsCAssets}}) {
            if (list.empty()) continue;
            const PartsList listed = partsListAt(scene->path + list);
            const Names drawn = exportsOf(scene->path + library);
            for (const auto& name : listed.frames) EXPECT_TRUE(drawn.contains(name)) << name;
            for (const auto& name : listed.animated) EXPECT_TRUE(drawn.contains(name)) << name;
            addAll(parts.frames, listed.frames);
            addAll(parts.animated, listed.animated);
            addAll(rasterisable, drawn);
        }
        addAll(parts.animated, Names(scene->bitmapAnimations.begin(), scene->bitmapAnimations.end()));

        const auto inventory = inventoryOf(*scene);
        for (const auto& item : inventory->items()) {
            // The inventory bar draws an item by its icon.
            const auto icon = item->barPicture();
            EXPECT_TRUE(!icon || clips.contains(*icon)) << item->name;
        }
        if (!files.animations.empty()) {
            const auto sceneAnimations = MainData::loadXml(scene->path + files.animations);
            ASSERT_NE(sceneAnimations, nullptr);
            animations.addStateAnimations(sceneAnimations->root(), rejected, {});
        }
        // A composite animation's layers, and those of the animations nested in it.
        std::function<void(const std::string&)> checkLayers = [&](const std::string& id) {
            const auto compost = animations.getAnimation(id);
            ASSERT_NE(compost, nullptr) << id;
            for (const auto& layer : compost->pieces) {
                const std::string& asset = layer->assetId;
                switch (layer->type) {
                    case CompostViewLayerData::BITMAP: EXPECT_TRUE(parts.frames.contains(asset)) << asset; break;
                    case CompostViewLayerData::MOVIE: EXPECT_TRUE(clips.contains(asset)) << asset; break;
                    case CompostViewLayerData::ANIMATED_BITMAP:
                        EXPECT_TRUE(parts.animated.contains(asset)) << asset;
                        break;
                    default: checkLayers(asset); break;
                }
            }
        };
        for (const auto& entity : scene->entities()) {
            for (const auto& [id, state] : entity->states()) {
                const std::string animation = state->animation().value_or("");
                SCOPED_TRACE(entity->name() + " " + id + " " + animation);
                if (animation.empty()) continue;
                switch (state->animationType) {
                    case 0: EXPECT_TRUE(clips.contains(animation)); break;
                    case 1: EXPECT_TRUE(rasterisable.contains(animation)); break;
                    case 2: checkLayers(animation); break;
                    default: ADD_FAILURE() << "view kind " << state->animationType; break;
                }
            }
        }
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
