/*
 * Keeps an object's placement in two forms and answers geometry questions about the tree from it.
 * Position lives only in the matrix, while scale and two axis angles are also stored apart:
 * changing one of those rebuilds the matrix, and setMatrix decomposes the other way. Bounds and
 * hit tests descend through the children, composing matrices for boxes and inverting them for
 * points. Masks are resolved through the topmost space, because a mask may sit elsewhere in the
 * tree.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"

namespace platform::display {
namespace {
constexpr double kDegrees = 180 / std::numbers::pi;

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270 gives
// -90, -190 gives 170, and 180 and -180 both stay.
double normalisedDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}
}  // namespace

DisplayObject::~DisplayObject() {
    // The mask may have other owners and outlive this object, which would leave its raw maskOwner_
    // dangling. The reverse cannot happen, since mask_ owns the mask.
    if (mask_) mask_->maskOwner_ = nullptr;
}

void DisplayObject::setX(double value) {
    if (std::isfinite(value)) matrix_.tx = value;
}

void DisplayObject::setY(double value) {
    if (std::isfinite(value)) matrix_.ty = value;
}

void DisplayObject::setScaleX(double value) {
    if (!std::isfinite(value)) return;
    scaleX_ = value;
    rebuildMatrix();
}

void DisplayObject::setScaleY(double value) {
    if (!std::isfinite(value)) return;
    scaleY_ = value;
    rebuildMatrix();
}

double DisplayObject::rotation() const { return normalisedDegrees(rotationX_); }

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    const double value = normalisedDegrees(degrees);
    // Turns the y axis by the same amount as the x axis, which keeps the skew: angles 10 and 30
    // set to 50 become 50 and 70.
    rotationY_ += value - rotationX_;
    rotationX_ = value;
    rebuildMatrix();
}

void DisplayObject::setAlpha(double value) {
    if (std::isfinite(value)) colorTransform_.alphaMultiplier = value;
}

void DisplayObject::rebuildMatrix() {
    // Position is carried over from the old matrix because it is stored nowhere else.
    matrix_ =
        Matrix::fromComponents(scaleX_, scaleY_, rotationX_ / kDegrees, rotationY_ / kDegrees, matrix_.tx, matrix_.ty);
}

void DisplayObject::setMatrix(const Matrix& m) {
    // One bad number rejects the whole matrix, so the matrix and the components never change by
    // halves.
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        return;
    }
    matrix_ = m;
    // Every component must follow the matrix here; a stale one would spoil the placement at the
    // next rebuildMatrix().
    scaleX_ = m.xScale();
    scaleY_ = m.yScale();
    rotationX_ = m.xRotation() * kDegrees;
    rotationY_ = m.yRotation() * kDegrees;
}

void DisplayObject::setColorTransform(const ColorTransform& transform) { colorTransform_ = transform; }

double DisplayObject::width() const { return boundsThrough(matrix_).width; }
double DisplayObject::height() const { return boundsThrough(matrix_).height; }

void DisplayObject::setWidth(double value) {
    if (!std::isfinite(value)) return;
    // Measured through the identity, so the present scale and rotation play no part: a local width
    // of 50 set to 100 gives scaleX 2. On a rotated object width() may therefore read back another
    // value.
    const double local = boundsThrough(Matrix()).width;
    if (local > 0) setScaleX(value / local);
}

void DisplayObject::setHeight(double value) {
    if (!std::isfinite(value)) return;
    const double local = boundsThrough(Matrix()).height;
    if (local > 0) setScaleY(value / local);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this || mask == mask_) return;
    if (mask_) mask_->maskOwner_ = nullptr;
    // Frees the mask from its former owner before the new link is made. The parameter holds a
    // reference of its own, so this reset cannot destroy the mask.
    if (mask && mask->maskOwner_ != nullptr) mask->maskOwner_->mask_.reset();
    mask_ = std::move(mask);
    if (mask_) mask_->maskOwner_ = this;
}

const DisplayObject* DisplayObject::topmost() const {
    const DisplayObject* object = this;
    while (object->parent_ != nullptr) object = object->parent_;
    return object;
}

DisplayObject* DisplayObject::topmost() {
    DisplayObject* object = this;
    while (object->parent_ != nullptr) object = object->parent_;
    return object;
}

Stage* DisplayObject::stage() const {
    // Asking only the topmost ancestor is enough, because insertChild refuses a stage as a child.
    const Stage* stage = topmost()->asStage();
    return const_cast<Stage*>(stage);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix_;
    // Each ancestor's matrix is applied after those below it, the topmost one's included: x 10
    // inside a parent at x 100 with scale 2 ends at 10 · 2 + 100 = 120.
    for (const DisplayObject* p = parent_; p != nullptr; p = p->parent_) m.concat(p->matrix_);
    return m;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix toTarget;
    if (targetSpace == this) {
        toTarget = Matrix();
    } else if (targetSpace == parent_ && parent_ != nullptr) {
        toTarget = matrix_;
    } else {
        toTarget = concatenatedMatrix();
        if (targetSpace != nullptr) {
            // Through the shared global space; a target in another tree is taken to have
            // its topmost ancestor at the same place as ours.
            const std::optional<Matrix> fromGlobal = targetSpace->concatenatedMatrix().inverse();
            // A target scaled to nothing has no inverse, and the answer is then an empty
            // rectangle.
            if (!fromGlobal) return {};
            toTarget.concat(*fromGlobal);
        }
    }
    return boundsThrough(toTarget);
}

Point DisplayObject::localToGlobal(const Point& local) const { return concatenatedMatrix().transformPoint(local); }

Point DisplayObject::globalToLocal(const Point& global) const {
    const std::optional<Matrix> inverse = concatenatedMatrix().inverse();
    if (!inverse) return {};
    return inverse->transformPoint(global);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    const Point global(x, y);
    const Matrix toGlobal = concatenatedMatrix();
    if (!shapeFlag) {
        // Content-free objects need the isEmpty() test: their empty box at the origin, being
        // closed, would otherwise be hit at 0, 0.
        const Rectangle box = boundsThrough(toGlobal);
        // A closed box: a point on the right or bottom edge counts.
        return x >= box.x && x <= box.right() && y >= box.y && y <= box.bottom() && !box.isEmpty();
    }
    const std::optional<Matrix> inverse = toGlobal.inverse();
    if (!inverse) return false;
    return passesMask(global) && hitsContent(inverse->transformPoint(global), global, false);
}

Rectangle DisplayObject::boundsThrough(const Matrix& toTarget, bool withMask) const {
    Rectangle box = ownBounds(toTarget);
    if (const DisplayObjectContainer* container = asContainer()) {
        for (const auto& child : container->children()) {
            // withMask is not passed on, so a child's own mask clips its box even when this
            // object's mask is left out.
            box = box.unionWith(child->boundsThrough(child->matrix_.then(toTarget)));
        }
    }
    if (withMask && mask_ && !box.isEmpty()) {
        // The mask's own place in the tree, brought into this object's target space.
        const std::optional<Matrix> fromGlobal = concatenatedMatrix().inverse();
        if (!fromGlobal) return {};
        // Reads left to right: mask to topmost space, to this object's local space, to the target.
        // With this object at x 100 and its mask at x 120 in the same parent, the mask's origin
        // lands at local x 20.
        const Matrix maskToTarget = mask_->concatenatedMatrix().then(*fromGlobal).then(toTarget);
        box = box.intersection(mask_->boundsThrough(maskToTarget));
    }
    return box;
}

bool DisplayObject::passesMask(const Point& global) const {
    if (!mask_) return true;
    const std::optional<Matrix> inverse = mask_->concatenatedMatrix().inverse();
    if (!inverse) return false;
    // The mask may be masked itself, so the point has to pass that one as well. Invisible children
    // of a mask still count, as touch is false.
    return mask_->passesMask(global) && mask_->hitsContent(inverse->transformPoint(global), global, false);
}

bool DisplayObject::hitsContent(const Point& local, const Point& global, bool touch) const {
    if (hitsOwnContent(local)) return true;
    const DisplayObjectContainer* container = asContainer();
    if (container == nullptr) return false;
    const auto& children = container->children();
    // Goes from the front child to the back one and stops at the first hit. Each level converts
    // the local point, while the global one is handed down unchanged for the mask tests.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const DisplayObject& child = **it;
        if (child.isMask() || (touch && !child.visible_)) continue;
        const std::optional<Matrix> inverse = child.matrix_.inverse();
        // A child scaled to nothing covers no point.
        if (!inverse) continue;
        if (child.passesMask(global) && child.hitsContent(inverse->transformPoint(local), global, touch)) return true;
    }
    return false;
}

Rectangle DisplayObject::ownBounds(const Matrix&) const { return {}; }

bool DisplayObject::hitsOwnContent(const Point&) const { return false; }

double DisplayObject::getNumericProperty(std::string_view name) const {
    if (name == "x") return x();
    if (name == "y") return y();
    if (name == "scaleX") return scaleX();
    if (name == "scaleY") return scaleY();
    if (name == "rotation") return rotation();
    if (name == "alpha") return alpha();
    if (name == "width") return width();
    if (name == "height") return height();
    return std::numeric_limits<double>::quiet_NaN();
}

bool DisplayObject::setNumericProperty(std::string_view name, double value) {
    if (name == "x") {
        setX(value);
    } else if (name == "y") {
        setY(value);
    } else if (name == "scaleX") {
        setScaleX(value);
    } else if (name == "scaleY") {
        setScaleY(value);
    } else if (name == "rotation") {
        setRotation(value);
    } else if (name == "alpha") {
        setAlpha(value);
    } else if (name == "width") {
        setWidth(value);
    } else if (name == "height") {
        setHeight(value);
    } else {
        return false;
    }
    // True means that the name is known, not that the value was taken: a setter may have ignored
    // it, as setWidth does on an object without extent.
    return true;
}

}  // namespace platform::display
