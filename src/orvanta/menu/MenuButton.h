#pragma once

#include <functional>
#include <memory>

#include "com/kovra/ui/ScaleButton.h"
#include "platform/core/Signal.h"

namespace com::kovra::bitmap {
class AnimatedBitmap;
}
namespace orvanta::data::menu {
class MenuButtonData;
}

namespace orvanta::menu {

// The button of one entry of the level strip: locked or open as the saved progress says,
// a tap being a press and release on it with no more than 70 units of sideways slide,
// and the lock that opens 30 frames after the strip asks for it.
//
// It never takes a touch start, so the strip can start a drag on it.
class MenuButton : public com::kovra::ui::ScaleButton {
public:
    static constexpr int LOCK_OPEN_DELAY = 30;
    static constexpr int TAP_SLIDE = 70;

    // Whether a touch of this id may press an entry now (the strip refuses the fingers
    // that did not start its drag).
    using TouchGate = std::function<bool(int touchId)>;

    // Made by Button::create<MenuButton>(entry, ...).
    MenuButton(Construction construction, std::shared_ptr<const data::menu::MenuButtonData> buttonData,
               bool isPositionDown, bool isLast, bool isChangingLevel, TouchGate gate = nullptr);

    void isOpening();
    void setActive(bool value) override;
    void dispose() override;

    bool isClickable() const { return isClickable_; }
    // A lock stands on it (closed, or opening).
    bool isLocked() const { return locker_ != nullptr; }
    bool isOpeningNow() const { return isOpening_; }

    int idx;
    std::string levelName;
    bool isComic;
    bool isLast;
    std::shared_ptr<platform::core::Signal<>> hasOpened = std::make_shared<platform::core::Signal<>>();

protected:
    bool onDown(const com::kovra::input::Touch& touch) override;
    bool onUp(const com::kovra::input::Touch& touch) override;
    void update() override;

private:
    void changeToOpen();
    void setWorldPosition();
    void lockOpen();

    std::shared_ptr<com::kovra::bitmap::AnimatedBitmap> locker_;
    bool isOpening_ = false;
    int posX_ = 0;
    int pressTouch_ = 0;
    std::shared_ptr<const data::menu::MenuButtonData> buttonData_;
    int lockOpenDelay_ = 0;
    bool isPositionDown_;
    bool isClickable_;
    TouchGate gate_;
};

}  // namespace orvanta::menu
