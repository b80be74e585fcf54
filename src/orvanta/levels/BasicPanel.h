#pragma once

#include <deque>
#include <memory>
#include <string>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/utils/Tween.h"

namespace platform::display {
class DisplayObjectContainer;
class MovieClip;
}  // namespace platform::display

namespace orvanta::levels {

class IconBig;

// A panel that slides in from an edge of the screen to show a collected item arriving in
// its slot: the panel slides in while the item's big picture grows in the middle of the
// screen and flies to the slot; a sparkle effect plays over the slot while its picture
// changes to the item's icon; the panel stays open a moment and slides out again. The
// pause menu holds it open while it is shown.
//
// A panel lives from its first use to the end of the run, on the frame loop, so that it
// moves while the game is paused; dispose() only brings it back to hidden and empty, and
// refreshView() makes it ready for the next place. Subclasses are singletons: their
// getInstance() builds them with make_shared and then calls construct(), because the
// loop needs a shared reference and the view hooks are virtual.
class BasicPanel : public com::kovra::core::GameComponent {
public:
    static constexpr int SLIDE_FRAMES = 30;
    static constexpr int PAUSE_SLIDE_FRAMES = 15;
    // The effect's frame from which the slot shows the item's icon.
    static constexpr int ICON_CHANGE_FRAME = 4;

    ~BasicPanel() override;

    // Back to hidden with an empty slot area and no listener; the panel stays on the
    // frame loop and works again after refreshView().
    void dispose() override;
    // Forgets the item being shown and the pause hold.
    virtual void restart();
    // Makes the panel ready for the running place.
    virtual void refreshView();
    // Shows a newly collected item. An item that comes while another is still on its way
    // or sparkling waits for it.
    virtual void appear(const std::string& element = "Final");
    // The pause menu opens: slide in and stay.
    virtual void appearPanel();
    virtual void showPanel(int speed = SLIDE_FRAMES);
    virtual void disappear(int speed = SLIDE_FRAMES);
    // The pause menu closes: release the hold and slide out.
    virtual void disappearPanel();
    // Empties the view's "container" clip.
    virtual void clearAssets();

    // The panel's picture; null when the art lacks it.
    const std::shared_ptr<platform::display::MovieClip>& view() const { return view_; }
    const IconBig* iconBig() const { return iconBig_.get(); }
    bool isSliding() const { return isUpdating_; }
    bool isHeldByPause() const { return hasPaused_; }
    // Milliseconds the panel stays open once an item has been shown.
    int timeOpen() const { return timeOpen_; }

protected:
    BasicPanel();
    // The construction proper, once the panel is shared: on the frame loop, the view, the
    // tween, the big icon, a first refreshView().
    virtual void construct();

    void update() override;

    // Builds _view and _fx and the slide geometry; nothing in the base.
    virtual void createView() {}
    // Computes the slot's point on the screen and calls moveIconBigTo; nothing in the base.
    virtual void showIconBig() {}
    void moveIconBigTo(int x, int y);
    virtual void hasAppeared();
    virtual void onBigCompleted(const std::string& element);
    // Where the effect plays and the icon goes: the view's "container" clip in the base.
    virtual std::shared_ptr<platform::display::DisplayObjectContainer> container() const;
    virtual void completed();
    virtual void fxCompleted();
    // The picture that replaces the slot's picture; null in the base.
    virtual std::shared_ptr<platform::display::MovieClip> finalIcon();
    // Lets go of the view and the listeners; nothing in the base.
    virtual void disposeView() {}

    // The view's child "container", or null.
    std::shared_ptr<platform::display::DisplayObjectContainer> viewContainer() const;
    void addViewToMenu();
    void removeViewFromMenu();

    std::shared_ptr<platform::display::MovieClip> view_;
    bool isUpdating_ = false;
    int showPosition_ = 0;
    int hiddenPosition_ = 0;
    std::string property_;
    com::kovra::utils::Tween tween_;
    bool hasIconBig_ = false;
    std::unique_ptr<IconBig> iconBig_;
    std::string element_;
    std::shared_ptr<platform::display::MovieClip> fx_;
    bool hasFx_ = false;
    std::shared_ptr<platform::display::MovieClip> icon_;
    bool hasChangeIcon_ = false;
    bool hasAppeared_ = false;
    int timeAppeared_ = 0;
    bool hasPaused_ = false;
    int timeOpen_ = 500;

private:
    bool isShowingItem() const { return hasIconBig_ || hasFx_; }
    void changeIcon();
    void startOpenTimer();

    // Items collected while another one was being shown, in pick order.
    std::deque<std::string> pendingElements_;
};

}  // namespace orvanta::levels
