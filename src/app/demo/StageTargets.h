#pragma once

#include <optional>
#include <string_view>

#include "platform/display/Point.h"
#include "platform/display/Stage.h"
#include "platform/host/TouchTargets.h"

namespace app::demo {

// The names a touch script may use in this game, each located on the screen as it is now:
//   world:X,Y   a point of the play area (the world the camera moves: floor, entities),
//               seen through the background layer;
//   A/B/...     the centre of the shown object named A (the topmost one), of its shown
//               descendant named B, and so on: library exports ("Play_Btn") and their
//               named parts ("GameCenter_Popup/SyncBtn");
//   A/B:X,Y     a point of that object's own space (a grid's cells, a drag along it).
class StageTargets : public platform::host::TouchTargets {
public:
    explicit StageTargets(platform::display::Stage& stage) : stage_(stage) {}

    std::optional<platform::display::Point> locate(std::string_view name) override;

private:
    // The object a name path finds, or null.
    const platform::display::DisplayObject* named(std::string_view path) const;

    platform::display::Stage& stage_;
};

}  // namespace app::demo
