#pragma once

#include <array>
#include <limits>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/core/Singleton.h"
#include "platform/display/Sprite.h"

namespace platform::core {
class Event;
}
namespace platform::display {
class DisplayObject;
struct Point;
}  // namespace platform::display

namespace com::kovra::view {

class CameraController;

// The root of everything the game draws: a fixed stack of layers that never change
// order, so a view's layer id alone decides what is drawn over what.
//
// Layers 0 to 9 are placed in design units: layer 0 sits on the root, layers 1 to 9 in
// the gameplay container, and the camera moves and scales those two nodes together.
// Layers 10 to 13 stay fixed and are drawn in device pixels. Once on the stage the view
// measures the screen, computes the global scale that makes the 1365 x 854 design area
// cover it (one side fits, the other is cropped, never letterboxed) and makes its camera.
class ViewController : public platform::display::Sprite {
    using SingletonEnforcer = platform::core::Singleton<ViewController>::Token;

public:
    static constexpr int BACKGROUND_LAYER = 0;
    static constexpr int DECORATION_BACK_LAYER = 1;
    static constexpr int GAMEPLAY_BACK_LAYER = 2;
    static constexpr int GAMEPLAY_MIDDLE_1 = 3;
    static constexpr int GAMEPLAY_MIDDLE_2 = 4;
    static constexpr int GAMEPLAY_HERO_LAYER = 5;
    static constexpr int GAMEPLAY_FRONT_LAYER = 6;
    static constexpr int DECORATION_FRONT_LAYER = 7;
    static constexpr int GAMEPLAY_UI_LAYER = 8;
    static constexpr int GAMEPLAY_OVER_UI = 9;
    static constexpr int BACK_MENU_LAYER = 10;
    static constexpr int UI_LAYER = 11;
    static constexpr int MENU_LAYER = 12;
    // The topmost layer has no name: it is reached by its number only.
    static constexpr int SPARE_LAYER = 13;
    static constexpr int LAYER_COUNT = 14;

    static constexpr int MAX_WIDTH = 1365;
    static constexpr int MAX_HEIGHT = 854;

    // The one root view. Its first creation also makes it the rasteriser's source of the
    // global scale.
    static const std::shared_ptr<ViewController>& getInstance();

    // Without the token this reports the misuse and still builds a complete view of its
    // own.
    explicit ViewController(const SingletonEnforcer* singletonEnforcer);
    ~ViewController() override;

    // Puts the view on top of the layer. A Sprite (movie clips too) is made touchable or
    // not by `clickable`; other objects keep their flags. A layer id outside 0 to 13 is
    // reported and nothing changes.
    void addView(const std::shared_ptr<platform::display::DisplayObject>& value, int layerId, bool clickable = false);
    // The same at child index `at` of the layer (0 = bottom).
    void addViewAt(const std::shared_ptr<platform::display::DisplayObject>& value, int layerId, int at,
                   bool clickable = false);
    // Takes the view off the layer; a view that is not directly on that layer is left
    // where it is.
    void removeView(const platform::display::DisplayObject* value, int layerId);
    // Whether the object is the layer itself or anything inside it.
    bool containsView(const platform::display::DisplayObject* value, int layerId) const;
    // The last touch in layer 0's space (scene design units, whatever the camera does),
    // on a point borrowed from the point pool: hand it back with ObjectPools::returnPoint.
    // Null when the pool is exhausted.
    std::shared_ptr<platform::display::Point> backgroundMousePoint() const;

    // Null for an id outside 0 to 13.
    const std::shared_ptr<platform::display::Sprite>& layer(int layerId) const;
    const std::shared_ptr<platform::display::Sprite>& gameplayLayers() const { return gameplayLayers_; }

    // The longer and the shorter side of the full screen; 0 until on the stage.
    int deviceWidth() const { return deviceWidth_; }
    int deviceHeight() const { return deviceHeight_; }
    // Device pixels per design unit; NaN until on the stage.
    double appScale() const { return appScale_; }
    // Null until on the stage.
    const std::shared_ptr<CameraController>& cameraController() const { return cameraController_; }

    // Once, when the view reaches the stage, before the sizes are known.
    platform::core::Signal<> hasAddedToStage;

private:
    void onAddedToStage(platform::core::Event& evt);
    std::shared_ptr<platform::display::Sprite> addLayer(int index);
    static void clickOnLayer(platform::display::DisplayObjectContainer& layer, bool clickable = false);
    bool isLayer(int layerId) const;

    std::array<std::shared_ptr<platform::display::Sprite>, LAYER_COUNT> layers_;
    std::shared_ptr<platform::display::Sprite> gameplayLayers_;
    int deviceHeight_ = 0;
    int deviceWidth_ = 0;
    std::shared_ptr<CameraController> cameraController_;
    double appScale_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace com::kovra::view
