/*
 * Turns display objects into pixels within one call. Single images go through
 * ContentImage::render, and the placement handed to it decides what of the object's own transform
 * counts: asChild with a matrix draws the object as it stands in its parent, a default Placement
 * draws it in its own coordinates. Whole timelines are run through AnimationRasteriser instead. A
 * result leaves as a frame, as bare pixels or wrapped in a Sprite ready to be shown.
 */
#include "com/kovra/bitmap/BitmapUtils.h"

#include <numbers>
#include <string>
#include <utility>

#include "com/kovra/bitmap/AnimationRasteriser.h"
#include "com/kovra/bitmap/ContentImage.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace com::kovra::bitmap {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::PixelSnapping;
using platform::display::Sprite;

namespace {

// The object's matrix as it would be with its rotation set to 0 (skew and mirroring
// kept) and its scale multiplied by `zoom`.
Matrix unrotatedZoomed(const DisplayObject& object, double zoom) {
    Matrix linear = object.matrix();
    // The position is cleared first because rotate() turns the translation too: an object at (100,
    // 0) with a rotation of 90 would end up at (0, -100).
    linear.tx = 0;
    linear.ty = 0;
    linear.rotate(-object.rotation() * std::numbers::pi / 180);
    Matrix result = ContentImage::zoomed(linear, zoom);
    // The object's own position goes back unscaled, so zoom does not multiply it.
    result.tx = object.matrix().tx;
    result.ty = object.matrix().ty;
    return result;
}

std::shared_ptr<Sprite> spriteShowing(const BitmapFrame& frame) {
    auto sprite = std::make_shared<Sprite>();
    auto bitmap = std::make_shared<Bitmap>(frame.bitmapData, PixelSnapping::Auto, true);
    // The image starts at its content's top-left corner, so that offset is restored here: with
    // boundsX at -12 the left edge lies 12 to the left of the sprite's origin.
    bitmap->setX(frame.boundsX);
    bitmap->setY(frame.boundsY);
    sprite->addChild(std::move(bitmap));
    return sprite;
}

}  // namespace

std::shared_ptr<AnimatedBitmapData> BitmapUtils::MCToAnimatedBitmap(const std::shared_ptr<MovieClip>& view,
                                                                    double zoom) {
    if (!view) return nullptr;
    // All steps run inside this call, so a long timeline holds the caller until its last image;
    // the result is taken only once done() holds.
    AnimationRasteriser rasteriser(view, zoom);
    while (!rasteriser.done()) rasteriser.step();
    return rasteriser.takeResult();
}

std::shared_ptr<BitmapFrame> BitmapUtils::FrameToBitmapWithZoom(const std::shared_ptr<DisplayObject>& view,
                                                                double zoom) {
    if (!view) return nullptr;
    std::shared_ptr<BitmapFrame> frame =
        ContentImage::render(*view, ContentImage::asChild(*view, unrotatedZoomed(*view, zoom)));
    frame->zoom = zoom;
    return frame;
}

std::shared_ptr<BitmapFrame> BitmapUtils::FrameToBitmap(const std::shared_ptr<Sprite>& container) {
    if (!container) return nullptr;
    return ContentImage::render(*container, ContentImage::Placement{});
}

std::shared_ptr<BitmapData> BitmapUtils::DOToBitmap(const std::shared_ptr<DisplayObject>& view) {
    if (!view) return nullptr;
    return ContentImage::render(*view, ContentImage::asChild(*view, view->matrix()))->bitmapData;
}

std::shared_ptr<Sprite> BitmapUtils::BitmapFrameById(std::string_view id, const loader::PieceNeed& need) {
    const std::shared_ptr<MovieClip> asset = loader::AssetsLibrary::getInstance().getAsset(std::string(id), need);
    // The asset library has told of a missing id.
    if (!asset) return std::make_shared<Sprite>();
    return spriteShowing(*ContentImage::render(*asset, ContentImage::asChild(*asset, asset->matrix())));
}

std::shared_ptr<Sprite> BitmapUtils::BitmapFrameByObject(const std::shared_ptr<DisplayObject>& view) {
    if (!view) return std::make_shared<Sprite>();
    return spriteShowing(*ContentImage::render(*view, ContentImage::Placement{}));
}

}  // namespace com::kovra::bitmap
