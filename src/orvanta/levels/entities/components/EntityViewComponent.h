#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/ICamera.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/IView.h"

namespace com::kovra::bitmap {
class AnimatedBitmap;
class CompostView;
}  // namespace com::kovra::bitmap

namespace com::kovra::view {
class CameraController;
}

namespace platform::display {
class DisplayObject;
}

namespace orvanta::levels::entities::components {

class EntityComposer;
class EntitySprite;

// Shows the current state's animation on the state's layer through one of three reused
// views (a library clip, a rasterised animation, a composite animation), shows the glow
// of an entity the hero stands at, and lends the entity to the camera while its
// animation carries a camera point.
class EntityViewComponent : public com::kovra::core::ICamera, public std::enable_shared_from_this<EntityViewComponent> {
public:
    // The kinds of a state's animation, as its record gives them.
    static constexpr int VECTOR = data::entity::StateData::VECTOR;
    static constexpr int BITMAP = data::entity::StateData::BITMAP;
    static constexpr int COMPOST = data::entity::StateData::COMPOST;

    explicit EntityViewComponent(EntityComposer& entityComposer);
    ~EntityViewComponent() override;
    EntityViewComponent(const EntityViewComponent&) = delete;
    EntityViewComponent& operator=(const EntityViewComponent&) = delete;

    // The view shown, or null.
    IView* view() const { return view_; }
    // The shown view as a display object, or null.
    std::shared_ptr<platform::display::DisplayObject> viewObject() const { return viewObject_; }
    bool hasView() const { return hasView_; }
    // Puts the shown view at the entity's position and angle.
    virtual void positionUpdate();
    // Shows the current state's animation (the same animation plays on).
    virtual void updateView();
    virtual void refreshView();
    // Removes what is shown.
    virtual void clearView();
    virtual void dispose();
    virtual void update();
    virtual void showGlow();
    virtual void hideGlow();
    // True when nothing is shown, unless the state's lost animation is still standing in.
    virtual bool isLastFrame() const;
    virtual void stop();
    // Shows the animation's first picture and stays there until play().
    virtual void holdFirstFrame();
    // A one-frame animation goes to frame 1 and stops instead.
    virtual void play();
    virtual void pause();

    void setAsCameraReference() override;
    void clearCameraReference() override;
    bool hasReference() const override;
    int cameraX() const override;
    int cameraY() const override;

    bool hasOneFrame = false;
    int layerId() const { return layerId_; }
    const std::string& animation() const { return animation_; }

private:
    // The reused view object of a view kind, or null for a kind the data should not give.
    std::shared_ptr<platform::display::DisplayObject> viewObjectOfKind(int kind, IView*& view) const;
    // Whether the view found the animation it was just given.
    bool hasShownAnimation(int kind, const std::string& animation) const;
    // The current state's animation name; empty when it has none.
    std::string stateAnimation() const;
    int stateLayer() const;
    std::shared_ptr<com::kovra::view::CameraController> camera() const;

    EntityComposer& entityComposer_;
    IView* view_ = nullptr;
    std::shared_ptr<platform::display::DisplayObject> viewObject_;
    std::shared_ptr<com::kovra::bitmap::AnimatedBitmap> animatedBitmap_;
    std::shared_ptr<EntitySprite> entitySprite_;
    std::shared_ptr<com::kovra::bitmap::CompostView> compostView_;
    int layerId_ = 0;
    std::string animation_;
    bool hasView_ = false;
    // The frames the current state's lost animation stands for (LostAnimationLength), and
    // how many have played.
    struct StandIn {
        int frames = 0;
        int played = 0;
        bool running = false;
    } standIn_;
};

}  // namespace orvanta::levels::entities::components
