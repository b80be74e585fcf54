#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/input/Touch.h"
#include "orvanta/menu/StripMotion.h"
#include "platform/core/Connections.h"

namespace com::kovra::ui {
class Button;
}
namespace platform::display {
class Sprite;
class TouchEvent;
}  // namespace platform::display
namespace orvanta::data::menu {
class MenuButtonData;
}

namespace orvanta::menu {

class FirstLevelPanel;
class Lines;
class MenuButton;
class MenuState;
class Ship;

// The body of the level menu: one button per menu entry, alternately on an upper and a
// lower row, the lines between them lit up to the current entry and the ship on it. The
// player drags it sideways by one finger; released, it coasts and bounces softly back
// from its ends. Back from a completion it plays the next entry's unlock (after the
// first-level panel when the first entry was completed).
class LevelsSelection : public com::kovra::core::GameComponent {
public:
    static constexpr double SPACING = 371.2;
    // Past this many completed entries the ship stays on this position.
    static constexpr int LAST_SHIP_POSITION = 37;

    explicit LevelsSelection(MenuState& state);
    ~LevelsSelection() override;

    // Inactive: nothing moves, no drag starts and the entry buttons take no touches, but
    // for the last nested component (the first-level panel, or else the last entry).
    void setButtonsActivate(bool mode);
    // Scrolls so that list position `value` stands in the middle, within the limits.
    void setMenuXByIdx(int value);
    void dispose() override;

    const std::shared_ptr<platform::display::Sprite>& container() const { return menuContainer_; }
    const std::vector<std::shared_ptr<MenuButton>>& buttons() const { return buttons_; }
    const std::shared_ptr<Ship>& ship() const { return ship_; }
    const std::shared_ptr<Lines>& lines() const { return lines_; }
    const std::shared_ptr<FirstLevelPanel>& firstLevelPanel() const { return firstLevelPanel_; }
    const StripMotion& motion() const { return motion_; }
    double scale() const { return scale_; }
    bool isDragging() const { return isDragging_; }
    bool isCoasting() const { return isSlowing_; }
    bool isActive() const { return active_; }
    int speed() const { return speedMedia_; }

    // The ship's position for `count` completed entries of `n`: the entry to play next,
    // or, with every entry completed, the last one (position 37 when there are more).
    static int shipPosition(int count, int n);

protected:
    void update() override;

private:
    void createButtonsOfMenu();
    void createPopupFirstLevel();
    void onOpenFirstLevel();
    void onOpenedLevel();
    void onDown(const com::kovra::input::Touch& touch);
    void onUp(const com::kovra::input::Touch& touch);
    void onTouchMove(platform::display::TouchEvent& evt);
    void onButtonClicked(com::kovra::ui::Button& button);
    std::shared_ptr<MenuButton> addButton(const std::shared_ptr<const data::menu::MenuButtonData>& buttonData,
                                          bool down, bool isLast, bool isChangingLevel);
    void stopFollowingTouch();

    int posX_ = 0;
    bool isDragging_ = false;
    bool isSlowing_ = false;
    std::shared_ptr<platform::display::Sprite> menuContainer_;
    int speedMedia_ = 0;
    std::shared_ptr<Ship> ship_;
    MenuState* menuState_;
    std::shared_ptr<Lines> lines_;
    int touchMoveX_ = 0;
    int touchID_ = 0;
    StripMotion motion_{0, 0};
    std::shared_ptr<platform::display::Sprite> buttonsContainer_;
    bool active_ = true;
    std::shared_ptr<FirstLevelPanel> firstLevelPanel_;
    std::vector<std::shared_ptr<MenuButton>> buttons_;
    double scale_ = 1;
    int entries_ = 0;
    platform::core::Connections connections_;
};

}  // namespace orvanta::menu
