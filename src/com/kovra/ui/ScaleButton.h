#pragma once

#include <memory>

#include "com/kovra/ui/Button.h"

namespace platform::display {
class DisplayObject;
class TouchEvent;
}  // namespace platform::display

namespace com::kovra::ui {

// A button whose picture grows while it is pressed and which lets go, without a click,
// when the pressing finger slides off it. The scaled target is the view's child named
// "graphic" when it has one, else the view.
class ScaleButton : public Button {
public:
    // Made by Button::create<ScaleButton>(view, ...); isClickable is the initial activity.
    ScaleButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                bool checkPixels = true, bool blockEvents = true, double scale = 0.2, bool isClickable = true);
    ~ScaleButton() override;

    void dispose() override;

    bool isScaled() const { return isScaled_; }

protected:
    bool onDown(const input::Touch& touch) override;
    // Every touch end that reaches the button restores its scale, also another finger's;
    // the pressing finger's end on the view still gives the click.
    bool onUp(const input::Touch& touch) override;

private:
    void onTouchMove(platform::display::TouchEvent& evt);
    void unScale();
    std::shared_ptr<platform::display::DisplayObject> target() const;
    void stopListeningForMoves();

    double scale_;
    bool isScaled_ = false;
    bool hasGraphic_ = false;
    int touchIdn_ = 0;
    // The stage whose moves are followed while pressed; weak, the host owns it.
    std::weak_ptr<platform::display::DisplayObject> moveStage_;
};

}  // namespace com::kovra::ui
