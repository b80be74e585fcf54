#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/input/Touch.h"
#include "orvanta/prizes/ExtrasScroll.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace com::kovra::ui {
class Button;
}
namespace platform::display {
class DisplayObject;
class MovieClip;
class TouchEvent;
}  // namespace platform::display

namespace orvanta::prizes {

class ExtraButton;

// The grid of every extra of the game, five to a row, inside the robot's window: each
// cell is rasterised once (its tile with the extra's icon, or its shadow while the extra
// is not found) and shows a "new" badge while a found extra was not viewed. One finger
// drags the grid up and down anywhere on the screen; released, it glides to a stop. The
// handle stands where the art puts it until the grid is first dragged, then follows the
// position. A tap on a visible cell moves the selection frame there and tells hasSelected.
class ExtrasSlider : public com::kovra::core::GameComponent {
public:
    // A cell whose top lies further than this many cells below the window's top is not
    // in view.
    static constexpr double VISIBLE_CELLS = 2.6;
    static constexpr double CELL_MARGIN = 3;

    ExtrasSlider(std::shared_ptr<platform::display::MovieClip> container,
                 std::shared_ptr<platform::display::DisplayObject> handle, double scale);
    ~ExtrasSlider() override;

    // Frames the first cell without telling hasSelected; its id, or "" for a game
    // without extras (then nothing is framed).
    std::string selectFirst();
    // Takes the "new" badge off the extra's cell.
    void clearIcon(const std::string& id);
    void dispose() override;

    const ExtrasScroll& scroll() const { return scroll_; }
    int cellHeight() const { return height_; }
    bool isDragging() const { return isDragging_; }
    bool isGliding() const { return isSlowing_; }
    const std::vector<std::shared_ptr<ExtraButton>>& buttons() const { return buttons_; }
    std::shared_ptr<ExtraButton> button(const std::string& id) const;
    const std::shared_ptr<platform::display::MovieClip>& selector() const { return selector_; }
    const std::shared_ptr<platform::display::MovieClip>& container() const { return extrasContainer_; }

    // The id of a selected extra.
    std::shared_ptr<platform::core::Signal<const std::string&>> hasSelected;

protected:
    void update() override;

private:
    void buildCells();
    void onButtonExtra(com::kovra::ui::Button& button);
    void onDown(const com::kovra::input::Touch& touch);
    void onUp(const com::kovra::input::Touch& touch);
    void onTouchMove(platform::display::TouchEvent& evt);
    // The finger's movement since the last frame, in grid units; it is consumed.
    int distance();
    void placeHandle();
    void stopFollowingTouch();
    int gridY() const;

    bool isDragging_ = false;
    bool isSlowing_ = false;
    int halfToSlow_ = 0;
    int posY_ = 0;
    ExtrasScroll scroll_{0, 0};
    double scale_;
    int speedMedia_ = 0;
    std::shared_ptr<platform::display::MovieClip> extrasContainer_;
    int touchMoveY_ = 0;
    int touchID_ = 0;
    std::shared_ptr<platform::display::MovieClip> selector_;
    int height_ = 0;
    std::shared_ptr<platform::display::DisplayObject> slideHandle_;
    std::vector<std::shared_ptr<ExtraButton>> buttons_;
    std::map<std::string, std::shared_ptr<ExtraButton>> buttonsById_;
    bool disposed_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::prizes
