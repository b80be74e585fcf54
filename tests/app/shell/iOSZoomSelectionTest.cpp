#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/DeviceProfile.h"
#include "app/shell/iOSZoomSelection.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/DeviceInfo.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::DeviceProfile;
using app::shell::iOSZoomSelection;
using orvanta::levels::AppCommunicationHelper;
using platform::core::DeviceInfo;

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
        {"phone", 1334, 750, 1.35, false},       {"phone-x", 2436, 1125, 1.12, false},
        {"phone-max", 2688, 1242, 1, false},     {"phone-wide", 2532, 1170, 1.15, false},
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

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
