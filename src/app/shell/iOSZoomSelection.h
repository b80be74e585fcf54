#pragma once

namespace app::shell {

// Chooses the device profile from the model named in the device's operating-system
// description: the content zoom, whether the device is a tablet and, on every device
// that is not, a camera that follows.
class iOSZoomSelection {
public:
    iOSZoomSelection() = delete;

    // Sets zoom, isIpad, isIphone and hasCamera of the application context.
    static void selectZoom();
};

}  // namespace app::shell
