#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "platform/core/Connections.h"

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::entities::persistent::hero {
class Hero;
}

namespace orvanta::levels::specialFunctionalities {

// Ground lines joined by stairs and a turning stair bridge: from some grounds a tap on
// certain others cannot be walked to directly, so the hero's walk target becomes the far
// end of its own line (down, right or left), from where the stairs lead on.
class MonumentFloor : public BasicLevel {
public:
    static constexpr const char* NAME = "MonumentFloor";
    static constexpr const char* BRIDGE = "StairBridgeMB";
    // Beyond the end of every ground line.
    static constexpr int FAR_END = 2000;

    MonumentFloor();
    ~MonumentFloor() override;

    // The entities the floor acts on: the stair bridge.
    static std::vector<std::string> entityNames();

    void dispose() override;
    void onPositionChange();

private:
    void calculateForFloorVerticalDown(int floorId);
    void calculateForFloorHorizontal6();
    void calculateForFloorHorizontal7();
    bool isBridge(const char* state) const;

    // The hero this floor listens to, for as long as it does.
    std::weak_ptr<entities::persistent::hero::Hero> hero_;
    std::weak_ptr<entities::components::EntityComposer> bridge_;
    int touchX_ = 0;
    int touchY_ = 0;
    int touchGround_ = -1;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels::specialFunctionalities
