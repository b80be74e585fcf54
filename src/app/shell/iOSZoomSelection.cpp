#include "app/shell/iOSZoomSelection.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/DeviceInfo.h"

namespace app::shell {
namespace {

struct ZoomRow {
    std::vector<std::string_view> models;
    double zoom;
    bool isIpad;
};

// Tested in order, by plain substring search: the first row that names a part of the
// description applies. The order matters: "iphone6" takes every iphone6,n, and as the
// system part of a phone's description names "iphone" too, every phone that reaches the
// generic row stops there, so the row for "ipod" is only reached without "iphone".
const ZoomRow ZOOM_TABLE[] = {
    {{"ipad"}, 1, true},
    {{"iphone6", "iphone8,4", "iphone5"}, 1.37, false},
    {{"iphone4"}, 1.52, false},
    {{"iphone10,3", "iphone10,6"}, 1.12, false},
    {{"iphone10,1", "iphone10,4"}, 1.35, false},
    {{"iphone7,1", "iphone8,2", "iphone10,2", "iphone10,5", "iphone9,4", "iphone9,2"}, 1, false},
    {{"iphone9,3", "iphone9,1", "iphone7,2", "iphone8,1"}, 1.35, false},
    {{"iphone11,2"}, 1.12, false},
    {{"iphone11,4", "iphone11,6", "iphone11,8"}, 1, false},
    {{"iphone"}, 1.15, false},
    {{"ipod"}, 1.37, false},
};

}  // namespace

void iOSZoomSelection::selectZoom() {
    using orvanta::levels::AppCommunicationHelper;
    std::string description = platform::core::DeviceInfo::get().osDescription;
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    AppCommunicationHelper::isIpad = false;
    AppCommunicationHelper::isIphone = false;
    AppCommunicationHelper::zoom = 1;
    for (const ZoomRow& row : ZOOM_TABLE) {
        const bool matches = std::any_of(row.models.begin(), row.models.end(), [&](std::string_view model) {
            return description.find(model) != std::string::npos;
        });
        if (!matches) continue;
        AppCommunicationHelper::zoom = row.zoom;
        AppCommunicationHelper::isIpad = row.isIpad;
        break;
    }
    AppCommunicationHelper::isIphone = !AppCommunicationHelper::isIpad;
    // A tablet's 4:3 screen shows the whole height of the design area and its middle
    // across: the view stays put there and only shakes move it.
    AppCommunicationHelper::hasCamera = !AppCommunicationHelper::isIpad;
}

}  // namespace app::shell
