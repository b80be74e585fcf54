#pragma once

#include <string>

#include "PlaceFixture.h"

namespace test_support {

// One of the demo's behaviour rooms, entered straight from the start (the title, menu
// and extras all lead into it) and played on the headless host, frame by frame, with an
// optional touch script.
class RoomFixture : public PlaceFixture {
protected:
    // A device, when given, is set before the start: its model text chooses the zoom, and
    // the window has its screen's size.
    explicit RoomFixture(const std::string& room, const app::shell::DeviceProfile* device = nullptr)
        : PlaceFixture("Room_" + room) {
        if (device != nullptr) useDevice(*device);
        startIn(room);
    }
};

}  // namespace test_support
