#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/EventDispatcher.h"
#include "platform/core/NumericProperties.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform::display {

class Bitmap;
class DisplayObjectContainer;
class Graphics;
class Stage;

// A node of the display tree. Its placement in its parent is a 2D matrix, also seen as
// x, y, scale (negative mirrors) and rotation in degrees; those values are kept as
// they were set, so a scale of -1 reads back as -1 although the matrix alone could not
// tell it from a half turn. A value that is not a finite number is ignored by every
// setter. Alpha is the colour transform's alpha multiplier.
//
// Objects are held by std::shared_ptr; the parent link is not owning and is cleared
// when the object is removed or the parent is destroyed.
class DisplayObject : public core::EventDispatcher,
                      public core::NumericProperties,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return matrix_.tx; }
    void setX(double value);
    double y() const { return matrix_.ty; }
    void setY(double value);
    double scaleX() const { return scaleX_; }
    void setScaleX(double value);
    double scaleY() const { return scaleY_; }
    void setScaleY(double value);
    // Degrees in -180..180; a set value is brought into that range.
    double rotation() const;
    void setRotation(double degrees);
    double alpha() const { return colorTransform_.alphaMultiplier; }
    void setAlpha(double value);
    bool visible() const { return visible_; }
    // Virtual: an object made of parts may have to reset them when it is hidden, whoever
    // hides it.
    virtual void setVisible(bool value) { visible_ = value; }

    // The size of the bounds in the parent's space. Setting one changes the scale of that
    // axis to value / local size (a negative scale becomes positive); an object with no
    // extent on that axis is left unchanged.
    double width() const;
    void setWidth(double value);
    double height() const;
    void setHeight(double value);

    const Matrix& matrix() const { return matrix_; }
    // Any affine matrix, skew included; x, y, scale and rotation then read its
    // decomposition, and setting one of them later keeps the skew.
    void setMatrix(const Matrix& matrix);
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& transform);

    // An object whose drawn shape clips this one; the mask itself is then not drawn and
    // not touchable. An object masks at most one other: giving it to a second takes it
    // from the first.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    // Whether this object is some object's mask.
    bool isMask() const { return maskOwner_ != nullptr; }

    // Kept for the game to read; drawing does not change with it.
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool value) { cacheAsBitmap_ = value; }

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const;
    // The topmost ancestor; the object itself when it has no parent.
    const DisplayObject* topmost() const;
    DisplayObject* topmost();
    // Local space to the topmost ancestor's space (the stage's, for an object on stage).
    Matrix concatenatedMatrix() const;

    // The box around this object's content in the space of `targetSpace` (pass the object
    // itself for its local bounds; null means the topmost ancestor's space). Children
    // count whether visible or not; a mask clips the box. No content gives an empty
    // rectangle at the origin.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    // Without strokes, the same as getBounds.
    Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }

    // Between local space and the topmost ancestor's (the stage's) space.
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // Whether a point of the stage (the topmost ancestor's space) lies on this object:
    // with shapeFlag false, inside its bounds; with shapeFlag true, on its content: a
    // bitmap pixel that is not fully transparent, a filled shape of a Graphics, or any
    // child that is hit. Masks clip; visibility does not matter.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

    // "x", "y", "scaleX", "scaleY", "rotation", "alpha", "width", "height".
    double getNumericProperty(std::string_view name) const override;
    bool setNumericProperty(std::string_view name, double value) override;

    // --- For the renderer, hit tests and the stage: what this object is made of. ---
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    virtual const Bitmap* asBitmap() const { return nullptr; }
    virtual const Graphics* graphicsContent() const { return nullptr; }
    virtual const Stage* asStage() const { return nullptr; }

    // The box around the content through `toTarget` (local to target space), the mask's
    // clip included when `withMask`; empty when there is no content.
    Rectangle boundsThrough(const Matrix& toTarget, bool withMask = true) const;
    // Whether the content at `local` (the same point as `global` in the topmost space)
    // is hit. `touch` leaves out invisible children, as touches do.
    bool hitsContent(const Point& local, const Point& global, bool touch) const;
    // Whether the point (topmost space) passes this object's mask; true without one.
    bool passesMask(const Point& global) const;

protected:
    DisplayObject() = default;

    // This object's own drawn content (no children), local to target through `toTarget`.
    virtual Rectangle ownBounds(const Matrix& toTarget) const;
    virtual bool hitsOwnContent(const Point& local) const;

private:
    friend class DisplayObjectContainer;

    void rebuildMatrix();

    std::string name_;
    Matrix matrix_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    // Degrees: the directions of the transformed x axis and of the transformed y axis
    // less a quarter turn; they differ by the skew.
    double rotationX_ = 0;
    double rotationY_ = 0;
    ColorTransform colorTransform_;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOwner_ = nullptr;
    DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace platform::display
