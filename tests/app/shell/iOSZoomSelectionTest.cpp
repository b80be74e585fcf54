#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/DeviceProfile.h"
#include "app/shell/iOSZoomSelection.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::DeviceProfile;
using app::shell::iOSZoomSelection;
using com::kovra::view::ViewController;
using orvanta::levels::AppCommunicationHelper;
using platform::core::DeviceInfo;
using platform::core::ErrorCapture;
using platform::host::HeadlessHost;
using platform::host::HostSettings;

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
        EXPECT_TRUE(AppCommunicationHelper::hasCamera) << c.description;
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

// A scene's art fills the design area. On every screen shape the camera, aimed at a
// corner of the scene as a hero standing there aims it, brings that corner to the
// screen's corner, and never shows anything outside the design area.
TEST(iOSZoomSelectionTest, OnEveryDeviceTheCameraReachesEachEndOfTheSceneAndNoFurther) {
    constexpr double W = ViewController::MAX_WIDTH;
    constexpr double H = ViewController::MAX_HEIGHT;
    for (const DeviceProfile& profile : DeviceProfile::all()) {
        SCOPED_TRACE(profile.name);
        AppCommunicationHelper::reset();
        DeviceInfo::set(profile.facts());
        HeadlessHost host(HostSettings{.width = profile.width, .height = profile.height});
        std::shared_ptr<ViewController> view;
        {
            ErrorCapture singletonReport;  // a root view of this screen's own
            view = std::make_shared<ViewController>(nullptr);
        }
        host.stage().addChild(view);
        // The start's order: the root view is on the stage before the profile is chosen,
        // and a level sets the zoom and turns the camera on at each scene's start.
        iOSZoomSelection::selectZoom();
        const auto& camera = view->cameraController();
        camera->setZoom(AppCommunicationHelper::zoom);
        if (AppCommunicationHelper::hasCamera) camera->on();
        camera->cameraVariation = 0;
        const double zoom = camera->currentZoom();
        // One device pixel of rounding, in design units.
        const double pixel = 1 / zoom;

        for (const auto& [aimX, aimY] : std::vector<std::pair<int, int>>{{0, 0}, {1365, 854}, {682, 427}}) {
            camera->forceCameraPosition(aimX, aimY);
            const double left = -view->layer(0)->x() / zoom;
            const double top = -view->layer(0)->y() / zoom;
            const double right = left + profile.width / zoom;
            const double bottom = top + profile.height / zoom;
            EXPECT_GE(left, -pixel) << "aim " << aimX;
            EXPECT_GE(top, -pixel) << "aim " << aimY;
            EXPECT_LE(right, W + pixel) << "aim " << aimX;
            EXPECT_LE(bottom, H + pixel) << "aim " << aimY;
            if (aimX == 0) {
                EXPECT_NEAR(left, 0, pixel);
                EXPECT_NEAR(top, 0, pixel);
            }
            if (aimX == 1365) {
                EXPECT_NEAR(right, W, pixel);
                EXPECT_NEAR(bottom, H, pixel);
            }
        }
    }
    DeviceInfo::reset();
    AppCommunicationHelper::reset();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
