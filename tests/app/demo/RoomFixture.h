#pragma once

#include <string>

#include "PlaceFixture.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/AppCommunicationHelper.h"

namespace test_support {

// One of the demo's behaviour rooms, entered straight from the start (the title, menu
// and extras all lead into it) and played on the headless host, frame by frame, with an
// optional touch script.
class RoomFixture : public PlaceFixture {
protected:
    class RoomRoute : public com::kovra::core::GameState {
    public:
        explicit RoomRoute(const std::string& name) : GameState(name) {}
        // The shell's start-up has made the shared assets before this state is entered.
        void init() override {
            if (hasFinished) hasFinished->dispatch(orvanta::levels::AppCommunicationHelper::LEVEL, room());
        }
        static std::string& room() {
            static std::string name;
            return name;
        }
    };

    // A device, when given, is set before the start: its model text chooses the zoom, and
    // the window has its screen's size.
    explicit RoomFixture(const std::string& room, const app::shell::DeviceProfile* device = nullptr)
        : PlaceFixture("Room_" + room, windowOf(device)) {
        if (device != nullptr) useDevice(*device);
        RoomRoute::room() = room;
        start(routedThrough(com::kovra::core::stateFactory<RoomRoute>()));
    }

private:
    static platform::host::HostSettings windowOf(const app::shell::DeviceProfile* device) {
        platform::host::HostSettings window;
        if (device != nullptr) {
            window.width = device->width;
            window.height = device->height;
        }
        return window;
    }
};

}  // namespace test_support
