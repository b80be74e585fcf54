#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/DeviceProfile.h"
#include "app/shell/iOSZoomSelection.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/FileUtils.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/background/TerrainData.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::DeviceProfile;
using app::shell::iOSZoomSelection;
using com::kovra::utils::FileUtils;
using com::kovra::view::ViewController;
using orvanta::data::LevelData;
using orvanta::data::MainData;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::background::TerrainData;
using platform::core::DeviceInfo;
using platform::core::ErrorCapture;
using platform::host::HeadlessHost;
using platform::host::HostSettings;
using platform::io::AppFolders;
using platform::io::XmlDocument;

TEST(iOSZoomSelectionTest, TheFirstRowThatNamesThePartOfTheDescriptionApplies) {
    struct Case {
        std::string description;
        double zoom;
        bool isIpad;
    };
    const std::vector<Case> cases{
        {"iPhone OS 14.4 iPad8,1", 1, true},
        {"iPhone OS 12.1 iPhone6,2", 1.37, false},
        {"iPhone OS 12.1 iPhone8,4", 1.37, false},
        {"iPhone OS 9.3 iPhone4,1", 1.52, false},
        {"iPhone OS 14.4 iPhone10,3", 1.12, false},
        {"iPhone OS 14.4 iPhone10,6", 1.12, false},
        {"iPhone OS 14.4 iPhone10,1", 1.35, false},
        {"iPhone OS 14.4 iPhone10,4", 1.35, false},
        {"iPhone OS 14.4 iPhone9,2", 1, false},
        {"iPhone OS 14.4 iPhone9,3", 1.35, false},
        {"iPhone OS 14.4 iPhone11,2", 1.12, false},
        {"iPhone OS 14.4 iPhone11,8", 1, false},
        {"iPhone OS 14.4 iPhone12,1", 1.15, false},
        // The system part names "iphone" too: a pod running it stops at the generic row.
        {"iPhone OS 12.5 iPod7,1", 1.15, false},
        {"iPod7,1", 1.37, false},
        {"Linux 6.1 x86_64", 1, false},
        {"", 1, false},
    };
    for (const Case& c : cases) {
        AppCommunicationHelper::reset();
        DeviceInfo::Facts facts;
        facts.osDescription = c.description;
        DeviceInfo::set(facts);
        iOSZoomSelection::selectZoom();
        EXPECT_DOUBLE_EQ(AppCommunicationHelper::zoom, c.zoom) << c.description;
        EXPECT_EQ(AppCommunicationHelper::isIpad, c.isIpad) << c.description;
        EXPECT_EQ(AppCommunicationHelper::isIphone, !c.isIpad) << c.description;
        EXPECT_EQ(AppCommunicationHelper::hasCamera, !c.isIpad) << c.description;
    }
    DeviceInfo::reset();
    AppCommunicationHelper::reset();
}

TEST(iOSZoomSelectionTest, EachDeviceProfileNamesAModelTheTableKnows) {
    struct Case {
        std::string profile;
        int width, height;
        double zoom;
        bool isIpad;
    };
    const std::vector<Case> cases{
        {"phone", 1334, 750, 1.35, false},   {"phone-x", 2436, 1125, 1.12, false},
        {"phone-max", 2688, 1242, 1, false}, {"phone-wide", 2532, 1170, 1.15, false},
        {"tablet", 2048, 1536, 1, true},
    };
    for (const Case& c : cases) {
        const DeviceProfile* profile = DeviceProfile::find(c.profile);
        ASSERT_NE(profile, nullptr) << c.profile;
        EXPECT_EQ(profile->width, c.width);
        EXPECT_EQ(profile->height, c.height);
        DeviceInfo::Facts facts;
        facts.osDescription = profile->osDescription;
        DeviceInfo::set(facts);
        iOSZoomSelection::selectZoom();
        EXPECT_DOUBLE_EQ(AppCommunicationHelper::zoom, c.zoom) << c.profile;
        EXPECT_EQ(AppCommunicationHelper::isIpad, c.isIpad) << c.profile;
    }
    EXPECT_EQ(DeviceProfile::find("watch"), nullptr);
    EXPECT_EQ(DeviceProfile::defaultProfile().name, "phone");
    DeviceInfo::reset();
    AppCommunicationHelper::reset();
}

// The part of the design area a device's screen shows once a level has set its zoom and
// turned the camera on, with the camera aimed at a design point as a hero standing there
// aims it.
struct View {
    double left, top, right, bottom;
    // One device pixel of rounding, in design units.
    double pixel;
};

class DeviceView {
public:
    explicit DeviceView(const DeviceProfile& profile)
        : profile_(profile), host_(HostSettings{.width = profile.width, .height = profile.height}) {
        DeviceInfo::set(profile.facts());
        {
            ErrorCapture singletonReport;  // a root view of this screen's own
            view_ = std::make_shared<ViewController>(nullptr);
        }
        host_.stage().addChild(view_);
        // The start's order: the root view is on the stage before the profile is chosen,
        // and a level sets the zoom and turns the camera on at each scene's start.
        iOSZoomSelection::selectZoom();
        const auto& camera = view_->cameraController();
        camera->setZoom(AppCommunicationHelper::zoom);
        camera->on();
        camera->cameraVariation = 0;
    }

    // `variation`: how far below the hero's feet the scene's camera looks.
    View aimedAt(int x, int y, double variation = 0) {
        const auto& camera = view_->cameraController();
        camera->cameraVariation = variation;
        camera->forceCameraPosition(x, y);
        const double zoom = camera->currentZoom();
        const double left = -view_->layer(0)->x() / zoom;
        const double top = -view_->layer(0)->y() / zoom;
        return {left, top, left + profile_.width / zoom, top + profile_.height / zoom, 1 / zoom};
    }

private:
    const DeviceProfile& profile_;
    HeadlessHost host_;
    std::shared_ptr<ViewController> view_;
};

const DeviceProfile& tablet() {
    const DeviceProfile* profile = DeviceProfile::find("tablet");
    EXPECT_NE(profile, nullptr);
    return profile != nullptr ? *profile : DeviceProfile::defaultProfile();
}

// A scene's art fills the design area. On every phone the camera, aimed at a corner of
// the scene, brings that corner to the screen's corner, and never shows anything outside
// the design area.
TEST(iOSZoomSelectionTest, OnAPhoneTheCameraReachesEachEndOfTheSceneAndNoFurther) {
    constexpr double W = ViewController::MAX_WIDTH;
    constexpr double H = ViewController::MAX_HEIGHT;
    for (const DeviceProfile& profile : DeviceProfile::all()) {
        if (profile.name == "tablet") continue;
        SCOPED_TRACE(profile.name);
        AppCommunicationHelper::reset();
        DeviceView device(profile);
        ASSERT_TRUE(AppCommunicationHelper::hasCamera);
        for (const auto& [aimX, aimY] : std::vector<std::pair<int, int>>{{0, 0}, {1365, 854}, {682, 427}}) {
            const View view = device.aimedAt(aimX, aimY);
            EXPECT_GE(view.left, -view.pixel) << "aim " << aimX;
            EXPECT_GE(view.top, -view.pixel) << "aim " << aimY;
            EXPECT_LE(view.right, W + view.pixel) << "aim " << aimX;
            EXPECT_LE(view.bottom, H + view.pixel) << "aim " << aimY;
            if (aimX == 0) {
                EXPECT_NEAR(view.left, 0, view.pixel);
                EXPECT_NEAR(view.top, 0, view.pixel);
            }
            if (aimX == 1365) {
                EXPECT_NEAR(view.right, W, view.pixel);
                EXPECT_NEAR(view.bottom, H, view.pixel);
            }
        }
    }
}

// Without a camera the tablet's 4:3 screen shows the design area's whole height and its
// middle across, wherever the camera is aimed.
TEST(iOSZoomSelectionTest, ATabletShowsTheMiddleOfTheSceneWhereverTheCameraIsAimed) {
    DeviceView device(tablet());
    EXPECT_FALSE(AppCommunicationHelper::hasCamera);
    for (const auto& [aimX, aimY] : std::vector<std::pair<int, int>>{{0, 0}, {1365, 854}, {682, 427}}) {
        const View view = device.aimedAt(aimX, aimY);
        EXPECT_NEAR(view.left, 113, 1) << "aim " << aimX;
        EXPECT_NEAR(view.right, 1252, 1) << "aim " << aimX;
        EXPECT_NEAR(view.top, 0, view.pixel) << "aim " << aimY;
        EXPECT_NEAR(view.bottom, ViewController::MAX_HEIGHT, view.pixel) << "aim " << aimY;
    }
}

// The scenes of the demo game, each with its level record and its ground as the game
// reads them from the application folder.
struct Scene {
    std::string name;
    std::shared_ptr<LevelData> level;
};

std::vector<Scene> demoScenes() {
    std::vector<Scene> scenes;
    AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    for (const auto& folder :
         std::filesystem::directory_iterator(std::filesystem::path(PELAGRIN_DEMO_APP) / "levels")) {
        const auto text = FileUtils::loadData((folder.path() / "lev").string());
        if (!text) continue;
        const auto document = XmlDocument::parse(*text);
        if (document == nullptr) {
            ADD_FAILURE() << folder.path() << ": its level file is no XML";
            continue;
        }
        Scene scene{folder.path().filename().string(), nullptr};
        scene.level = std::make_shared<LevelData>(scene.name);
        com::kovra::errors::RejectedRecords rejected;
        scene.level->parseData(document->root(), rejected);
        scenes.push_back(std::move(scene));
    }
    std::sort(scenes.begin(), scenes.end(), [](const Scene& a, const Scene& b) { return a.name < b.name; });
    return scenes;
}

// A point a player must see or reach in a scene: `standing` when the hero stands on it
// (a position of a collider he walks into), his body then rising above it. The camera
// follows the hero's feet, standing by the target (at `aimX`,`aimY`), and looks
// `variation` below them, as the scene's camera entry sets it. `findsFinal`: the target's
// entity hands the hero the place's final item.
struct Target {
    std::string what;
    double x, y;
    bool standing;
    double aimX, aimY, variation;
    bool findsFinal;
};

bool handsTheFinal(const orvanta::data::entity::EntityData& entity) {
    for (const auto& [stateId, state] : entity.states()) {
        for (const auto* items : {&state->storedItemsInit, &state->storedItemsEnd}) {
            for (const auto& stored : *items) {
                if (stored != nullptr && stored->item == "Final") return true;
            }
        }
    }
    return false;
}

// How far below the hero's feet a scene's camera looks: all of a scene's entries agree.
double cameraVariationOf(const Scene& scene) {
    const auto& entries = scene.level->cameraData;
    if (entries.empty() || entries.front() == nullptr) return 0;
    for (const auto& entry : entries) {
        EXPECT_EQ(entry->cameraVariation, entries.front()->cameraVariation) << scene.name << ": its camera entries";
    }
    return entries.front()->cameraVariation;
}

// What a player must reach or tap in each scene of the demo: every position of a collider
// the hero walks into (on its ground line), every action bubble, and every entity whose
// behaviour answers the hero or a tap where it stands. Stretches that only block the way
// are no one's to reach.
std::vector<Target> tapTargets() {
    std::vector<Target> targets;
    const auto scenes = demoScenes();
    EXPECT_GE(scenes.size(), 10u) << "the demo's scenes are found";
    TerrainData& terrain = TerrainData::getInstance();
    for (const Scene& scene : scenes) {
        MainData::levelData = scene.level;
        const double variation = cameraVariationOf(scene);
        terrain.readGround();
        for (const auto& entity : scene.level->entities()) {
            const bool findsFinal = handsTheFinal(*entity);
            for (const auto& [stateId, state] : entity->states()) {
                const std::string where = scene.name + " " + entity->name() + " " + stateId;
                const double x = entity->x;
                const double y = entity->y;
                // The hero taps an entity or its bubble standing by the entity's foot.
                if (state->extraClass)
                    targets.push_back({where + ": its behaviour's entity", x, y, false, x, y, variation, findsFinal});
                if (const auto& bubble = state->bubbleData()) {
                    targets.push_back(
                        {where + ": its bubble", x + bubble->x, y + bubble->y, false, x, y, variation, findsFinal});
                }
                const auto& collider = state->collider();
                if (collider == nullptr || collider->colliderId < 0) continue;
                int points = 0;
                for (int position = collider->initGlobal; position <= collider->initGlobal + collider->length;
                     ++position) {
                    const auto* point = terrain.getGroundPosition(collider->ground, position);
                    if (point == nullptr) continue;
                    ++points;
                    const auto px = static_cast<double>(point->x);
                    const auto py = static_cast<double>(point->y);
                    targets.push_back({where + ": its collider on line " + std::to_string(collider->ground), px, py,
                                       true, px, py, variation, findsFinal});
                }
                EXPECT_GT(points, 0) << where << ": its collider lies on no point of line " << collider->ground;
            }
        }
    }
    return targets;
}

// The targets found hidden, each reported once with the first of its points found hidden
// and how many were.
class Hidden {
public:
    void add(const Target& target) {
        auto& [first, count] = found_[target.what];
        if (count++ == 0)
            first = std::to_string(static_cast<int>(target.x)) + "," + std::to_string(static_cast<int>(target.y));
    }
    void report(const std::string& how) const {
        for (const auto& entry : found_) {
            ADD_FAILURE() << entry.first << " " << how << ": " << entry.second.second << " points, from "
                          << entry.second.first;
        }
    }

private:
    std::map<std::string, std::pair<std::string, int>> found_;
};

// What a player must reach or tap in a scene shows on the tablet, which does not follow
// the hero.
TEST(iOSZoomSelectionTest, EveryTapTargetOfEverySceneLiesInsideTheTabletsView) {
    DeviceView device(tablet());
    const View view = device.aimedAt(0, 0);
    ErrorCapture errors;
    Hidden hidden;
    for (const Target& target : tapTargets()) {
        if (target.x < view.left || target.x > view.right || target.y < view.top || target.y > view.bottom)
            hidden.add(target);
    }
    hidden.report("lies outside");
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

// The bounds of a clip of the demo's common library, in its own units.
platform::display::Rectangle commonClipBounds(const std::string& name) {
    const std::string gamePath = "/commons/resources.swf";
    const auto text = FileUtils::loadData(std::string(PELAGRIN_DEMO_APP) + gamePath);
    if (!text) return {};
    const std::vector<std::uint8_t> bytes(text->begin(), text->end());
    const auto data = platform::library::LibraryReader::read(bytes, gamePath);
    if (!data) return {};
    const auto clip = platform::library::Library::build(*data)->asset(name);
    return clip != nullptr ? clip->getBounds(clip.get()) : platform::display::Rectangle{};
}

// Where the panels that slide in during play stand once in, in device pixels: the right
// panel 0.6 of the screen's height tall against the right edge, its origin half its height
// above the middle; the top panel a fifth of the screen's width, hanging from the top
// middle. The right panel first.
std::vector<platform::display::Rectangle> panelsIn(const DeviceProfile& profile) {
    const double w = profile.width;
    const double h = profile.height;
    const auto right = commonClipBounds("Panel_Right");
    const auto top = commonClipBounds("Panel_Top");
    EXPECT_GT(right.height, 0) << "the right panel's art";
    EXPECT_GT(top.width, 0) << "the top panel's art";
    if (right.height <= 0 || top.width <= 0) return {};
    const double rightScale = 0.6 * h / right.height;
    const double rightY = h / 2 - right.height * rightScale / 2;
    const double topScale = w / 5 / top.width;
    return {
        {w + right.x * rightScale, rightY + right.y * rightScale, right.width * rightScale, right.height * rightScale},
        {w / 2 + top.x * topScale, top.y * topScale, top.width * topScale, top.height * topScale}};
}

// No panel that slides in during play hides the hero or what he must reach, on any device:
// the camera aimed at a target, as a hero standing there aims it, shows it and the hero
// standing on it (about 160 units tall) clear of the panels. The right panel comes in with
// every extra found, while the hero may walk on anywhere in the place; the top panel only
// with the final item, after which the place completes by itself: only the hero standing
// by the entity that hands it must then stay clear of it. (Both come in on a pause too, which
// stops play.)
TEST(iOSZoomSelectionTest, NoPanelHidesTheHeroOrATapTargetOnAnyDevice) {
    constexpr double HERO_HEIGHT = 160;
    ErrorCapture errors;
    const auto targets = tapTargets();
    ASSERT_FALSE(targets.empty());
    for (const DeviceProfile& profile : DeviceProfile::all()) {
        SCOPED_TRACE(profile.name);
        AppCommunicationHelper::reset();
        const auto panels = panelsIn(profile);
        DeviceView device(profile);
        Hidden hidden;
        for (const Target& target : targets) {
            const View view =
                device.aimedAt(static_cast<int>(target.aimX), static_cast<int>(target.aimY), target.variation);
            const auto covered = [&](double x, double y) {
                const double px = (x - view.left) / view.pixel;
                const double py = (y - view.top) / view.pixel;
                const auto under = [&](const platform::display::Rectangle& panel) {
                    return px > panel.left() && px < panel.right() && py > panel.top() && py < panel.bottom();
                };
                return (panels.size() > 0 && under(panels[0])) ||
                       (panels.size() > 1 && target.findsFinal && target.standing && under(panels[1]));
            };
            bool isHidden = covered(target.x, target.y);
            for (double up = 0; target.standing && up <= HERO_HEIGHT; up += 20)
                isHidden = isHidden || covered(target.x, target.y - up);
            if (isHidden) hidden.add(target);
        }
        hidden.report("lies under a panel");
    }
    AppCommunicationHelper::reset();
    DeviceInfo::reset();
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
