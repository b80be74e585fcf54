#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "com/kovra/core/ViewGameComponent.h"
#include "com/kovra/input/Touch.h"
#include "platform/core/Signal.h"

namespace platform::display {
class DisplayObject;
}

namespace com::kovra::ui {

// Turns a display object, its view, into a touch button. While active it is an interface
// subscriber of the touch router: a touch start on the view presses it (hasMouseDown),
// the end of that same touch on the view releases it with a click (hasMouseUp). With
// blockEvents (the default) it takes the touches it handles, so older buttons and the
// gameplay beneath see nothing of them; without, it handles them and passes them on.
//
// The owner places the view and puts it on the display; the button never moves, adds or
// removes it. Held by std::shared_ptr like every component.
//
// Every button, of this class or a subclass, is made by create<B>(...): a constructor
// cannot reach a subclass's setActive, so the first activation waits until the whole
// object is built. The constructors take a Construction that only create() can make.
class Button : public core::ViewGameComponent {
protected:
    class Construction {
        friend class Button;
        Construction() = default;
    };

public:
    // Builds a B (Button or a subclass) from the arguments of its constructor after the
    // Construction, then activates it through B's setActive when asked to start active.
    template <class B, class... Args>
    static std::shared_ptr<B> create(Args&&... args) {
        static_assert(std::is_base_of_v<Button, B>, "create builds buttons only");
        std::shared_ptr<B> made = std::make_shared<B>(Construction{}, std::forward<Args>(args)...);
        Button& button = *made;
        if (button.startsActive_) button.setActive(true);
        return made;
    }

    Button(Construction, std::shared_ptr<platform::display::DisplayObject> view, bool checkPixels = true,
           bool blockEvents = true, bool isActive = true);
    ~Button() override;

    // Stops the button for good: it leaves the router, drops its signals and the view
    // (which stays wherever it is on the display).
    void dispose() override;
    // Shows or hides the view and activates or deactivates the button with it; setting
    // the value it already has does nothing.
    void setVisible(bool value) override;

    // Active: listens for touches; inactive: not, and no longer pressed.
    virtual void setActive(bool value);
    bool isDown() const { return isDown_; }
    const std::shared_ptr<platform::display::DisplayObject>& view() const { return view_; }
    // The picture and hit area from now on; nothing else changes.
    void setView(std::shared_ptr<platform::display::DisplayObject> value) { view_ = std::move(value); }

    // Both carry the button. Absent once disposed.
    std::shared_ptr<platform::core::Signal<Button&>> hasMouseUp;
    std::shared_ptr<platform::core::Signal<Button&>> hasMouseDown;

protected:
    // Called by the router at a touch end / start no newer interface subscriber took;
    // true takes the touch.
    virtual bool onUp(const input::Touch& touch);
    virtual bool onDown(const input::Touch& touch);
    // Whether the touch's stage point lies on the view: on its drawn shape with
    // checkPixels, in its bounding box without.
    virtual bool hasTouched(const input::Touch& touch) const;

    bool checkPixels() const { return checkPixels_; }
    void setDown(bool value) { isDown_ = value; }

private:
    void dispatchKeepingAlive(std::shared_ptr<platform::core::Signal<Button&>> signal);

    std::shared_ptr<platform::display::DisplayObject> view_;
    bool isDown_ = false;
    bool checkPixels_;
    bool blockEvents_;
    int touchID_ = 0;
    bool startsActive_;
};

}  // namespace com::kovra::ui
