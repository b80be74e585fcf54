/*
 * Moves and scales the background and gameplay layers together so that the view follows a
 * reference point. In a frame, coreUpdate runs the effects, lets getPosition look for a changed
 * point and has tweenReposition step towards it, with the aim clamped to the design area's edges.
 * Following needs both isOn_ and a live reference from changeCameraReference. setZoom recentres
 * the view and switches following by AppContext::hasCamera.
 */
#include "com/kovra/view/CameraController.h"

#include <algorithm>
#include <cmath>

#include "com/kovra/core/AppContext.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/ICamera.h"
#include "com/kovra/view/CameraEffects.h"
#include "com/kovra/view/ViewController.h"
#include "platform/core/Convert.h"
#include "platform/display/Sprite.h"

namespace com::kovra::view {

using platform::core::Convert;

CameraController::CameraController(ViewController& viewController)
    : background_(viewController.layer(ViewController::BACKGROUND_LAYER)),
      gameplayLayers_(viewController.gameplayLayers()),
      deviceWidth_(viewController.deviceWidth()),
      deviceHeight_(viewController.deviceHeight()),
      appScale_(viewController.appScale()),
      effects_(std::make_unique<CameraEffects>(*this)) {
    // Has to come last, since it uses the layers, sizes and scale set above.
    setZoom(1);
}

CameraController::~CameraController() = default;

void CameraController::setZoom(double value) {
    // Repeating the same zoom neither recentres the view nor looks at hasCamera again.
    if (value == zoom_) return;
    zoom_ = value;
    currentZoom_ = appScale_ * value;
    cameraHalfWidth_ = Convert::toInt32(deviceWidth_ * 0.5);
    cameraHalfHeight_ = Convert::toInt32(deviceHeight_ * 0.5);
    background_->setScaleY(currentZoom_);
    background_->setScaleX(currentZoom_);
    gameplayLayers_->setScaleY(currentZoom_);
    gameplayLayers_->setScaleX(currentZoom_);
    centerView();
    if (core::AppContext::hasCamera) {
        on();
    } else {
        off();
    }
}

void CameraController::centerView() {
    // A scaled width of 1000 on a screen of 800 gives -100, an equal overhang on both sides.
    setX((deviceWidth_ - std::floor(currentZoom_ * ViewController::MAX_WIDTH)) / 2);
    setY((deviceHeight_ - std::floor(currentZoom_ * ViewController::MAX_HEIGHT)) / 2);
}

void CameraController::on() {
    // Turning on starts no glide by itself; the next change of the reference does.
    hasCompletedReposition_ = true;
    if (core::AppContext::hasCamera) isOn_ = true;
}

void CameraController::off() {
    hold();
    centerView();
}

void CameraController::hold() {
    isOn_ = false;
    // A later on() alone does not resume following: a reference has to be given again.
    cameraReference_.reset();
}

void CameraController::cameraEffect(std::string_view type) {
    effects_->addEffect(type);
    hasEffect_ = true;
}

void CameraController::coreUpdate() {
    if (hasEffect_) {
        hasEffect_ = effects_->update();
        // A travelling suspends following.
        if (effects_->hasTravelling()) return;
    }
    bool moved = false;
    // Polled even while the camera is off, so a change seen then is used up and moves nothing
    // later.
    if (!cameraReference_.expired()) moved = getPosition();
    // An unfinished glide goes on in frames where the reference stands still.
    if (isOn_ && (moved || !hasCompletedReposition_)) tweenReposition();
}

bool CameraController::getPosition() {
    const std::shared_ptr<core::ICamera> reference = cameraReference_.lock();
    if (reference == nullptr || !reference->hasReference()) return false;
    const int referenceX = reference->cameraX();
    const int referenceY = reference->cameraY();
    if (referenceX == currentReferenceX && referenceY == currentReferenceY) return false;
    currentReferenceX = referenceX;
    currentReferenceY = referenceY;
    return true;
}

void CameraController::tweenReposition() {
    hasCompletedReposition_ = false;
    const double tx = xByReference(currentReferenceX);
    const double ty = yByReference(currentReferenceY);
    const double distance = std::sqrt((tx - x_) * (tx - x_) + (ty - y_) * (ty - y_));
    // Snapping here ends the glide and also keeps a distance of 0 from becoming the divisor in
    // moveByMovingSpeed.
    if (distance < 1) {
        setX(tx);
        setY(ty);
        hasCompletedReposition_ = true;
    } else {
        moveByMovingSpeed(distance, tx, ty);
    }
}

// A seventh of the remaining distance per frame, never less than a pixel.
void CameraController::moveByMovingSpeed(double distance, double tx, double ty) {
    // With 70 left the step is 10, with 3 left it is 1. The caller passes at least 1, so the ratio
    // stays within 1 and the aim is not overshot.
    const double step = std::max(distance / 7, 1.0);
    movingSpeed_ = step;
    const double ratio = step / distance;
    setX(ratio * tx + (1 - ratio) * x_);
    setY(ratio * ty + (1 - ratio) * y_);
}

void CameraController::changeCameraReference(const std::shared_ptr<core::ICamera>& reference) {
    cameraReference_ = reference;
}

void CameraController::activateCamera() {
    if (hasInitiated_) return;
    hasInitiated_ = true;
    // shared_from_this() needs a shared_ptr that already owns this controller, so this cannot be
    // done in the constructor.
    core::CoreLoop::getInstance().addObject(shared_from_this());
}

void CameraController::forceCameraPosition(int newX, int newY) {
    // Stored even while off. A live reference standing elsewhere counts as a change at the next
    // getPosition.
    currentReferenceX = newX;
    currentReferenceY = newY;
    if (isOn_) {
        setX(xByReference(newX));
        setY(yByReference(newY));
        hasCompletedReposition_ = true;
    }
}

int CameraController::xByReference(int pos) const {
    // Puts the point at mid-screen: half width 400, zoom 2 and pos 300 give -200 before the limit.
    return getLimitedCamX(Convert::toInt32(cameraHalfWidth_ - pos * currentZoom_));
}

// The design area's edges never come inside the screen's: the left edge stays at or
// left of the screen's left edge, the right edge at or right of the screen's right edge.
int CameraController::getLimitedCamX(int value) const {
    const int limit = Convert::toInt32(deviceWidth_ - currentZoom_ * ViewController::MAX_WIDTH);
    return std::min(0, std::max(value, limit));
}

// cameraVariation is added in design units, so its shift on screen grows with the zoom.
int CameraController::yByReference(int pos) const {
    // While cameraVariation is NaN the sum converts to 0: the aim is design y 0.
    return getLimitedCamY(Convert::toInt32(cameraHalfHeight_ - Convert::toInt32(pos + cameraVariation) * currentZoom_));
}

int CameraController::getLimitedCamY(int value) const {
    const int limit = Convert::toInt32(deviceHeight_ - currentZoom_ * ViewController::MAX_HEIGHT);
    return std::min(0, std::max(value, limit));
}

void CameraController::setX(double value) {
    // The exact value is kept beside the rounded one, so that steps of less than half a pixel add
    // up.
    x_ = value;
    const double rounded = Convert::roundHalfUp(value);
    gameplayLayers_->setX(rounded);
    background_->setX(rounded);
}

void CameraController::setY(double value) {
    y_ = value;
    const double rounded = Convert::roundHalfUp(value);
    gameplayLayers_->setY(rounded);
    background_->setY(rounded);
}

double CameraController::getNumericProperty(std::string_view name) const {
    if (name == "x") return x_;
    if (name == "y") return y_;
    return kNaN;
}

// Goes through the setters so that both layers move too; another name changes nothing.
bool CameraController::setNumericProperty(std::string_view name, double value) {
    if (name == "x") {
        setX(value);
        return true;
    }
    if (name == "y") {
        setY(value);
        return true;
    }
    return false;
}

}  // namespace com::kovra::view
