#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/kovra/core/GameState.h"
#include "platform/core/ListenerKey.h"

namespace com::kovra::ui {
class Button;
class ScaleButton;
}  // namespace com::kovra::ui
namespace platform::display {
class DisplayObject;
class Sprite;
}  // namespace platform::display

namespace app::demo {

class DemoScene;

// The screen the program shows until the game's own title exists: the procedural demo
// scene as the world on the background layer, a stack of squares with one square on
// each layer of the root view (the gameplay ones move with the camera, the interface
// ones stay), four buttons (shake the camera, change its zoom, start a fresh screen, play
// the demo's place)
// and a marker that glides to every tap on the world, with the camera following it.
class ShellDemoState : public com::kovra::core::GameState {
public:
    static constexpr double NEAR_ZOOM = 1.4;
    static constexpr double FAR_ZOOM = 1.0;

    explicit ShellDemoState(const std::string& name);
    ~ShellDemoState() override;

    void init() override;
    void dispose() override;

    // Where the marker is heading and where it is, in design units.
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }
    double markerX() const;
    double markerY() const;
    enum ButtonId { SHAKE_BUTTON, ZOOM_BUTTON, NEXT_BUTTON, PLAY_BUTTON };
    static constexpr int BUTTON_COUNT = 4;
    // The demo's place that the play button opens.
    static constexpr const char* DEMO_PLACE = "harbour";
    const std::shared_ptr<com::kovra::ui::ScaleButton>& button(ButtonId id) const { return buttons_[id]; }
    int clicks(ButtonId id) const { return clicks_[id]; }
    const std::shared_ptr<DemoScene>& scene() const { return scene_; }

protected:
    void update() override;

private:
    class FollowedPoint;

    // Like the title: the menu's sound set and its music come back when a level released them.
    void startMenuMusic();
    void buildWorld();
    void buildLayerSquares();
    void buildButtons();
    void addView(const std::shared_ptr<platform::display::DisplayObject>& view, int layerId, bool clickable = false);
    void onButton(ButtonId id);
    void onGameplayDown();

    std::shared_ptr<DemoScene> scene_;
    std::shared_ptr<platform::display::DisplayObject> world_;
    std::shared_ptr<platform::display::Sprite> marker_;
    std::shared_ptr<FollowedPoint> followed_;
    std::array<std::shared_ptr<com::kovra::ui::ScaleButton>, BUTTON_COUNT> buttons_;
    std::array<int, BUTTON_COUNT> clicks_{};
    std::vector<std::pair<std::shared_ptr<platform::display::DisplayObject>, int>> views_;
    platform::core::ListenerKey gameplayKey_ = platform::core::ListenerKey::make();
    double targetX_ = 0;
    double targetY_ = 0;
    bool initialised_ = false;
};

}  // namespace app::demo
