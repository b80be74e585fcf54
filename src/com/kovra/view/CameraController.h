#pragma once

#include <limits>
#include <memory>
#include <string_view>

#include "com/kovra/core/IUpdatable.h"
#include "platform/core/NumericProperties.h"

namespace platform::display {
class Sprite;
}
namespace com::kovra::core {
class ICamera;
}

namespace com::kovra::view {

class CameraEffects;
class ViewController;

// The camera of the root view. It owns the position and scale of the two camera-driven
// nodes (layer 0 and the gameplay container), keeps the object it follows near the
// centre of the screen while never showing anything outside the design area, eases
// towards a moving reference by a seventh of the remaining distance per frame, can be
// placed at once or switched off (view centred, nothing followed), and plays the short
// effects that level data asks for by text.
//
// Units: x and y are the screen position, in device pixels, of the design area's
// origin; a design point (px, py) is drawn at (x + px * currentZoom, y + py * currentZoom).
// Reference positions and cameraVariation are design units.
//
// Following, zoom and every effect but the shake need AppCommunicationHelper::hasCamera.
class CameraController : public core::IUpdatable,
                         public platform::core::NumericProperties,
                         public std::enable_shared_from_this<CameraController> {
public:
    // Takes the view's layers, device size and global scale (the view is on the stage by
    // now) and applies zoom 1.
    explicit CameraController(ViewController& viewController);
    ~CameraController() override;
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    double zoom() const { return zoom_; }
    // Scales the nodes by the global scale times the value, centres the design area and
    // turns following on or off by hasCamera. The value it already has changes nothing.
    void setZoom(double value);
    bool isOn() const { return isOn_; }
    // The followed object, or null.
    std::shared_ptr<core::ICamera> reference() const { return cameraReference_.lock(); }
    // Following on (only with hasCamera); the camera counts as arrived.
    void on();
    // Following off, reference dropped, view centred.
    void off();
    // Following off and reference dropped, the view left where it is.
    void hold();
    // Starts the effect the text names ("Shake", "Variation_frames_amount", ...).
    void cameraEffect(std::string_view type);
    void coreUpdate() override;
    // Null allowed. Held weakly: a reference that is gone is not followed.
    void changeCameraReference(const std::shared_ptr<core::ICamera>& reference);
    // Registers the camera with the frame loop the first time; later calls do nothing.
    void activateCamera();
    // Aims at the design point; jumps there at once while following is on.
    void forceCameraPosition(int newX, int newY);
    // The clamped camera position that centres design x `pos`, and design y `pos` plus
    // cameraVariation.
    int xByReference(int pos) const;
    int yByReference(int pos) const;

    double x() const { return x_; }
    // Moves the nodes to the value rounded (halves up); x() keeps it unrounded.
    void setX(double value);
    double y() const { return y_; }
    void setY(double value);

    double currentZoom() const { return currentZoom_; }
    double movingSpeed() const { return movingSpeed_; }
    // Whether an effect is still to be stepped.
    bool hasEffect() const { return hasEffect_; }

    // "x" and "y", for the travelling tweens.
    double getNumericProperty(std::string_view name) const override;
    bool setNumericProperty(std::string_view name, double value) override;

    // A vertical offset in design units added to the reference's y before aiming; NaN
    // until a level sets it, never reset between levels.
    double cameraVariation = std::numeric_limits<double>::quiet_NaN();
    // The reference position aimed at, read or forced last.
    int currentReferenceX = 0;
    int currentReferenceY = 0;

private:
    void centerView();
    bool getPosition();
    void tweenReposition();
    void moveByMovingSpeed(double distance, double tx, double ty);
    int getLimitedCamX(int value) const;
    int getLimitedCamY(int value) const;

    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    double zoom_ = kNaN;
    double currentZoom_ = kNaN;
    std::shared_ptr<platform::display::Sprite> background_;
    std::shared_ptr<platform::display::Sprite> gameplayLayers_;
    int deviceWidth_;
    int deviceHeight_;
    double appScale_;
    bool hasInitiated_ = false;
    bool isOn_ = false;
    std::weak_ptr<core::ICamera> cameraReference_;
    double movingSpeed_ = kNaN;
    double x_ = kNaN;
    double y_ = kNaN;
    bool hasEffect_ = false;
    std::unique_ptr<CameraEffects> effects_;
    bool hasCompletedReposition_ = false;
    int cameraHalfWidth_ = 0;
    int cameraHalfHeight_ = 0;
};

}  // namespace com::kovra::view
