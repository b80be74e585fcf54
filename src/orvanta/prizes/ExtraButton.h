#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/kovra/ui/Button.h"

namespace com::kovra::bitmap {
class BitmapFrame;
}
namespace platform::display {
class Bitmap;
class DisplayObject;
}  // namespace platform::display

namespace orvanta::prizes {

// The touch button of one cell of the extras grid. A tap is a press and a release of the
// same finger on the cell while the grid moved no more than TAP_MOVEMENT units; it never
// takes the touch, so the grid can start a drag on it. A found extra that was not viewed
// yet carries the "new" badge until the owner clears it.
class ExtraButton : public com::kovra::ui::Button {
public:
    static constexpr int TAP_MOVEMENT = 30;
    // Where the badge sits on the cell.
    static constexpr double BADGE_X = 4;
    static constexpr double BADGE_Y = 4;

    // Whether a touch of this id may press a cell now (the grid refuses the fingers that
    // did not start its drag).
    using TouchGate = std::function<bool(int touchId)>;

    // Made by Button::create<ExtraButton>(...). `grid` is the moving container of the
    // cells; `badge` the shared picture of the "new" badge, shown when `isNew`.
    ExtraButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> grid,
                std::shared_ptr<platform::display::DisplayObject> cell, int idx, std::string id,
                const std::shared_ptr<com::kovra::bitmap::BitmapFrame>& badge, bool isNew, TouchGate gate = nullptr);

    int idx() const { return idx_; }
    const std::string& id() const { return id_; }
    bool hasBadge() const { return badge_ != nullptr; }
    const std::shared_ptr<platform::display::Bitmap>& badge() const { return badge_; }

    void disposeIcon();
    void dispose() override;

protected:
    bool onDown(const com::kovra::input::Touch& touch) override;
    bool onUp(const com::kovra::input::Touch& touch) override;

private:
    int gridY() const;

    std::weak_ptr<platform::display::DisplayObject> grid_;
    int idx_;
    std::string id_;
    std::shared_ptr<platform::display::Bitmap> badge_;
    TouchGate gate_;
    int positionParent_ = 0;
    int pressTouch_ = 0;
};

}  // namespace orvanta::prizes
