#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "com/kovra/input/Touch.h"
#include "orvanta/data/entity/EntityData.h"
#include "platform/display/Point.h"

namespace platform::display {
class Sprite;
}

namespace orvanta::data::entity {
class BubbleData;
}

namespace orvanta::levels::entities::persistent::hero {

class Hero;

// The marker over the entity the hero stands at, showing what can be done there; a tap
// on it performs that action through the hero's events.
class BubbleController {
public:
    static inline const std::string BUBBLE_DOWN = data::entity::EntityData::HERO_BUBBLE;
    // The name of the bubble's icon, whatever it shows (an item's picture or its kind's
    // icon in its place): a touch script finds the bubble by it.
    static constexpr const char* ICON_NAME = "BubbleIcon";
    // Taps closer than this to the marker's origin are the bubble's.
    static constexpr double TOUCH_RADIUS = 45;
    static constexpr int TYPE_ICON_COUNT = 6;

    explicit BubbleController(Hero& hero);
    ~BubbleController();
    BubbleController(const BubbleController&) = delete;
    BubbleController& operator=(const BubbleController&) = delete;

    // Shows the bubble of the entity's current state, or hides it when it has none.
    void setBubbleForEntity(int entityId);
    // True when the touch was on the shown bubble; the bubble has then acted and hidden.
    bool getTouched(const com::kovra::input::Touch& touch);
    void update(int heroPosition);
    void hide();

    bool isShown() const;
    int currentAction() const { return currentAction_; }
    const platform::display::Sprite& view() const { return *view_; }

private:
    std::shared_ptr<platform::display::Sprite> getBitmapPart(const std::string& name) const;
    std::optional<std::string> getAsset(const std::string& id) const;

    std::array<std::shared_ptr<platform::display::Sprite>, TYPE_ICON_COUNT> actions_;
    std::shared_ptr<platform::display::Sprite> view_;
    std::shared_ptr<platform::display::Sprite> bubble_;
    std::shared_ptr<platform::display::Sprite> iconAction_;
    Hero& hero_;
    int currentAction_ = -2;
    std::optional<std::string> heroAction_;
    platform::display::Point currentViewPoint_;
    std::shared_ptr<const data::entity::BubbleData> bubbleData_;
};

}  // namespace orvanta::levels::entities::persistent::hero
