/*
 * Turns a text into a camera effect and plays it frame by frame. addEffect() splits the text,
 * rejects a frame count below one, and then either acts at once (Teleport) or raises a flag and
 * prepares counters or tweens. From there update() has to be called each frame: it steps the first
 * flagged effect, which changes the camera's offset or position directly until it clears its own
 * flag. plays() stands apart from this path and only judges a text, so its table of values has to
 * stay in step with the piece numbers addEffect() reads.
 */
#include "com/kovra/view/CameraEffects.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "com/kovra/core/AppContext.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/TweenTypes.h"
#include "com/kovra/view/CameraController.h"
#include "platform/core/Convert.h"

namespace com::kovra::view {

using platform::core::Convert;

namespace {

// The values by the rule of a data file's numbers, as plays() checks them: an integer that
// is missing or holds none gives 0, a number NaN.
int intPiece(const std::vector<std::string>& pieces, std::size_t index) {
    return index < pieces.size() ? Convert::toWholeNumber(pieces[index]).value_or(0) : 0;
}

double numberPiece(const std::vector<std::string>& pieces, std::size_t index) {
    return index < pieces.size() ? Convert::toFiniteNumber(pieces[index]).value_or(std::nan("")) : std::nan("");
}

void reportUnplayable(std::string_view type) {
    errors::throwError("camera effect ignored, it needs at least one frame and a finite amount: " + std::string(type));
}

// Level data with no frame count or no amount would step cameraVariation forever or
// make it NaN or infinite: such an effect is dropped.
bool isPlayable(std::string_view type, int frames, double amount) {
    if (frames >= 1 && std::isfinite(amount)) return true;
    reportUnplayable(type);
    return false;
}

// A final value needs no guard: it is used as an integer, and one that is missing or not
// finite converts to 0. Only the frame count can make the effect endless.
bool hasFrames(std::string_view type, int frames) {
    if (frames >= 1) return true;
    reportUnplayable(type);
    return false;
}

// What an effect reads after its name, piece by piece.
enum class Value { Frames, Whole, Amount };

// Shake gives an empty list and an unknown name gives nullopt, so plays() can tell "takes no
// values" from "no such effect". The order in each list is the order of the pieces in the text.
std::optional<std::vector<Value>> valuesOf(std::string_view name) {
    using enum Value;
    if (name == CameraEffects::SHAKE) return std::vector<Value>{};
    if (name == CameraEffects::VARIATION) return std::vector<Value>{Frames, Amount};
    if (name == CameraEffects::FINAL_VARIATION) return std::vector<Value>{Frames, Whole};
    if (name == CameraEffects::TELEPORT) return std::vector<Value>{Whole, Whole, Whole};
    if (name == CameraEffects::TRAVELLING) return std::vector<Value>{Whole, Whole, Whole, Frames};
    return std::nullopt;
}

// Stricter than playing: a Whole may be left out, but one that is present and unreadable fails
// here, while intPiece() would turn it into 0. So "FinalVariation_30" passes and "Variation_30"
// does not, because its Amount is missing.
bool holds(Value value, const std::vector<std::string>& pieces, std::size_t index) {
    const bool given = index < pieces.size();
    switch (value) {
        case Value::Frames: return given && Convert::toWholeNumber(pieces[index]).value_or(0) >= 1;
        case Value::Amount: return given && Convert::toFiniteNumber(pieces[index]).has_value();
        case Value::Whole: return !given || Convert::toWholeNumber(pieces[index]).has_value();
    }
    return false;
}

}  // namespace

bool CameraEffects::plays(std::string_view type) {
    const std::vector<std::string> pieces = Convert::split(type, "_");
    const auto values = valuesOf(pieces.front());
    if (!values) return false;
    for (std::size_t n = 0; n < values->size(); ++n) {
        // Piece 0 is the name, so value n is found in piece n + 1.
        if (!holds((*values)[n], pieces, n + 1)) return false;
    }
    return true;
}

CameraEffects::CameraEffects(CameraController& camera) : camera_(camera) { off(); }

// Only the flags are cleared. cameraVariation and the camera position keep whatever the stopped
// effect had reached.
void CameraEffects::off() {
    hasShakeEffect_ = false;
    hasVariation_ = false;
    hasFinalVariation_ = false;
    hasTravelling_ = false;
}

bool CameraEffects::update() {
    // A Shake added during a Variation suspends it: the Variation's counter stands still for seven
    // frames and then goes on.
    if (hasShakeEffect_) {
        updateShake();
    } else if (hasVariation_) {
        updateVariation();
    } else if (hasFinalVariation_) {
        updateFinalVariation();
    } else if (hasTravelling_) {
        travellingY_.update();
        travellingX_.update();
    }
    // Asks for all the flags again rather than using the stepped effect's own answer, which would
    // be false on its last frame even with another effect waiting.
    return isRunning();
}

bool CameraEffects::isRunning() const {
    return hasShakeEffect_ || hasVariation_ || hasFinalVariation_ || hasTravelling_;
}

void CameraEffects::addEffect(std::string_view type) {
    const std::vector<std::string> pieces = Convert::split(type, "_");
    const std::string& name = pieces.front();
    if (name == SHAKE) {
        shake();
        return;
    }
    if (!core::AppContext::hasCamera) return;
    if (name == VARIATION) {
        const int frames = intPiece(pieces, 1);
        const double amount = numberPiece(pieces, 2);
        if (isPlayable(type, frames, amount)) variation(frames, amount);
    } else if (name == FINAL_VARIATION) {
        const int frames = intPiece(pieces, 1);
        // Read as a number, not with intPiece(), so that a missing value arrives as NaN. As 0 it
        // would give a real difference, and the offset would glide to 0 instead of holding still
        // until the end.
        const double finalValue = numberPiece(pieces, 2);
        if (hasFrames(type, frames)) createFinalVariation(frames, finalValue);
    } else if (name == TELEPORT) {
        teleportCam(intPiece(pieces, 1), intPiece(pieces, 2), intPiece(pieces, 3));
    } else if (name == TRAVELLING) {
        const int frames = intPiece(pieces, 4);
        if (hasFrames(type, frames)) {
            teleportTravelling(intPiece(pieces, 1), intPiece(pieces, 2), intPiece(pieces, 3), frames);
        }
    }
}

void CameraEffects::teleportTravelling(int x, int y, int variation, int frames) {
    hasTravelling_ = true;
    // Must come before yByReference(), which adds cameraVariation to the target y.
    camera_.cameraVariation = variation;
    const double tx = camera_.xByReference(x);
    const double ty = camera_.yByReference(y);
    // Weak, because the camera owns this object and a strong pointer kept in the tweens would keep
    // the camera alive. It is empty unless a shared_ptr already owns the camera.
    const std::weak_ptr<platform::core::NumericProperties> target = camera_.weak_from_this();
    // Only the x tween reports completion. Both get the same number of frames and y is stepped
    // first, so y has had its last step when the flag falls.
    travellingX_.addTween(
        target, frames, "x", tx, [this] { onCompletedTravelling(); }, utils::TweenTypes::easeOutQuad);
    travellingY_.addTween(target, frames, "y", ty, nullptr, utils::TweenTypes::easeOutQuad);
}

void CameraEffects::onCompletedTravelling() { hasTravelling_ = false; }

// Raises no flag: the jump is over when this returns, and update() has nothing to step for it.
void CameraEffects::teleportCam(int x, int y, int variation) {
    camera_.cameraVariation = variation;
    camera_.forceCameraPosition(x, y);
}

// The amount is per frame, not a total: 10 frames of 2.5 move the offset by 25.
void CameraEffects::variation(int frames, double amount) {
    variationModifier_ = amount;
    variationFrame_ = 0;
    variationTotalFrames_ = frames;
    hasVariation_ = true;
}

// With an offset of 10.6, a final value of 40 and 10 frames, the difference 29.4 is cut to 29 and
// the step is 2.9. The steps alone would end near 39.6, so the last frame assigns the final value
// itself.
void CameraEffects::createFinalVariation(int frames, double finalValue) {
    // The difference is truncated before the division: a NaN variation or a missing final
    // value makes the step 0, and a missing final value ends the effect at 0.
    variationModifier_ = Convert::toInt32(finalValue - camera_.cameraVariation) / static_cast<double>(frames);
    variationFrame_ = 0;
    variationTotalFrames_ = frames;
    finalValue_ = Convert::toInt32(finalValue);
    hasFinalVariation_ = true;
}

bool CameraEffects::updateVariation() {
    camera_.cameraVariation += variationModifier_;
    ++variationFrame_;
    if (variationFrame_ == variationTotalFrames_) {
        hasVariation_ = false;
        // Fractional amounts can leave a fractional sum, and the effect ends on a whole offset:
        // three frames of 0.5 from 0 give 1.5, which becomes 2.
        camera_.cameraVariation = Convert::roundHalfUp(camera_.cameraVariation);
    }
    return hasVariation_;
}

bool CameraEffects::updateFinalVariation() {
    camera_.cameraVariation += variationModifier_;
    ++variationFrame_;
    if (variationFrame_ == variationTotalFrames_) {
        hasFinalVariation_ = false;
        camera_.cameraVariation = finalValue_;
    }
    return hasFinalVariation_;
}

// Each offset is added to the current position, not to a remembered start. In x the running sum is
// -4, 2, -2, 5, -2, 2, 0, so the shake itself leaves no displacement once it has run through.
bool CameraEffects::updateShake() {
    const auto index = static_cast<std::size_t>(shakeIdx_);
    camera_.setX(camera_.x() + shakeX[index]);
    camera_.setY(camera_.y() + shakeY[index]);
    ++shakeIdx_;
    // Clearing the flag at the table's size is what keeps the index in range, since update() comes
    // here only while the flag is set.
    if (shakeIdx_ == static_cast<int>(shakeX.size())) hasShakeEffect_ = false;
    return hasShakeEffect_;
}

void CameraEffects::shake() {
    hasShakeEffect_ = true;
    // A finished shake leaves the index one past the table, so it has to return to 0 before the
    // next step reads an offset.
    shakeIdx_ = 0;
}

}  // namespace com::kovra::view
