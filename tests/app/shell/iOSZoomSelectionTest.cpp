#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/DeviceProfile.h"
#include "app/shell/iOSZoomSelection.h"
#include "com/kovra/utils/FileUtils.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/background/TerrainData.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"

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

    View aimedAt(int x, int y) {
        const auto& camera = view_->cameraController();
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
        scene.level->parseData(document->root());
        scenes.push_back(std::move(scene));
    }
    std::sort(scenes.begin(), scenes.end(), [](const Scene& a, const Scene& b) { return a.name < b.name; });
    return scenes;
}

// What a player must reach or tap in a scene shows on the tablet, which does not follow
// the hero: every position of a collider the hero walks into (on its ground line), every
// action bubble, and every entity whose behaviour answers the hero or a tap where it
// stands. Stretches that only block the way are no one's to reach.
TEST(iOSZoomSelectionTest, EveryTapTargetOfEverySceneLiesInsideTheTabletsView) {
    DeviceView device(tablet());
    const View view = device.aimedAt(0, 0);
    const auto shows = [&](double x, double y) {
        return x >= view.left && x <= view.right && y >= view.top && y <= view.bottom;
    };
    ErrorCapture errors;
    const auto scenes = demoScenes();
    ASSERT_GE(scenes.size(), 10u) << "the demo's scenes are found";
    TerrainData& terrain = TerrainData::getInstance();
    for (const Scene& scene : scenes) {
        MainData::levelData = scene.level;
        terrain.readGround();
        for (const auto& entity : scene.level->entities()) {
            for (const auto& [stateId, state] : entity->states()) {
                const std::string where = scene.name + " " + entity->name() + " " + stateId;
                if (state->extraClass) {
                    EXPECT_TRUE(shows(entity->x, entity->y))
                        << where << ": its behaviour's entity at " << entity->x << "," << entity->y;
                }
                if (const auto& bubble = state->bubbleData()) {
                    const double x = entity->x + bubble->x;
                    const double y = entity->y + bubble->y;
                    EXPECT_TRUE(shows(x, y)) << where << ": its bubble at " << x << "," << y;
                }
                const auto& collider = state->collider();
                if (collider == nullptr || collider->colliderId < 0) continue;
                int points = 0;
                std::vector<std::string> hidden;
                for (int position = collider->initGlobal; position <= collider->initGlobal + collider->length;
                     ++position) {
                    const auto* point = terrain.getGroundPosition(collider->ground, position);
                    if (point == nullptr) continue;
                    ++points;
                    if (!shows(point->x, point->y))
                        hidden.push_back(std::to_string(point->x) + "," + std::to_string(point->y));
                }
                EXPECT_GT(points, 0) << where << ": its collider lies on no point of line " << collider->ground;
                EXPECT_TRUE(hidden.empty()) << where << ": " << hidden.size() << " points of its collider on line "
                                            << collider->ground << " lie outside, from " << hidden.front();
            }
        }
    }
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
