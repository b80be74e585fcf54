#include "com/kovra/utils/BitmapUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/utils/MCUtils.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace com::kovra::utils {

using bitmap::AnimatedBitmapData;
using bitmap::BitmapFrame;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::ColorTransform;
using platform::display::DisplayObject;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::PixelSnapping;
using platform::display::Rectangle;
using platform::display::Sprite;

namespace {

constexpr const char* GLOW = "Glow";
constexpr const char* HERO = "Hero";
constexpr const char* FINAL = "final";
constexpr const char* SEGMENT_START = "varstart";
constexpr const char* SEGMENT_END = "varend";

// The pool's matrix for the length of one render. When the pool has none to lend (it has
// reported that already) a local one does the same job.
class BorrowedMatrix {
public:
    BorrowedMatrix() : pooled_(memory::ObjectPools::borrowMatrix()) {}
    ~BorrowedMatrix() {
        if (pooled_) memory::ObjectPools::returnMatrix(pooled_);
    }
    BorrowedMatrix(const BorrowedMatrix&) = delete;
    BorrowedMatrix& operator=(const BorrowedMatrix&) = delete;

    Matrix& get() { return pooled_ ? *pooled_ : local_; }

private:
    std::shared_ptr<Matrix> pooled_;
    Matrix local_;
};

// Toward zero, kept inside the int range (NaN gives 0).
int truncated(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A transparent image of that size. A size the platform refuses is reported by it; the
// caller still gets a usable (empty) 1 x 1 image.
std::shared_ptr<BitmapData> transparentImage(double width, double height) {
    const auto side = [](double value) {
        return static_cast<int>(std::min(value, static_cast<double>(BitmapData::MAX_SIDE) + 1));
    };
    if (auto image = BitmapData::tryCreate(side(width), side(height), true, 0)) return image;
    return std::make_shared<BitmapData>(1, 1, true, 0);
}

// How the object would be drawn as the only child of a plain container: the parts of
// its own state that BitmapData::draw leaves out.
struct AsChild {
    Matrix matrix;
    std::optional<ColorTransform> colour;
    bool visible = true;
};

AsChild asChild(const DisplayObject& object, const Matrix& matrix) {
    AsChild placement;
    placement.matrix = matrix;
    if (!object.colorTransform().isIdentity()) placement.colour = object.colorTransform();
    placement.visible = object.visible();
    return placement;
}

// The object's matrix with its scale multiplied by `zoom`: the zoom applies before the
// object's own transform, so its position stays.
Matrix zoomed(const Matrix& matrix, double zoom) { return Matrix(zoom, 0, 0, zoom, 0, 0).then(matrix); }

// The object's matrix as it would be with its rotation set to 0 (skew and mirroring
// kept) and its scale multiplied by `zoom`.
Matrix unrotatedZoomed(const DisplayObject& object, double zoom) {
    Matrix linear = object.matrix();
    linear.tx = 0;
    linear.ty = 0;
    linear.rotate(-object.rotation() * std::numbers::pi / 180);
    Matrix result = zoomed(linear, zoom);
    result.tx = object.matrix().tx;
    result.ty = object.matrix().ty;
    return result;
}

// The object's content through `placement`, cropped to its bounds there: the image's
// top-left corner is the floor of the content's, its size reaches the ceiling of the
// far edges, and an empty extent still gets one pixel.
std::shared_ptr<BitmapFrame> render(const DisplayObject& object, const AsChild& placement) {
    const Rectangle bounds = object.boundsThrough(placement.matrix, false);
    const double left = std::floor(bounds.x);
    const double top = std::floor(bounds.y);
    double width = std::ceil(bounds.width + (bounds.x - left));
    double height = std::ceil(bounds.height + (bounds.y - top));
    if (!(width >= 1)) width = 1;
    if (!(height >= 1)) height = 1;
    std::shared_ptr<BitmapData> image = transparentImage(width, height);

    if (placement.visible) {
        BorrowedMatrix toImage;
        toImage.get() = placement.matrix;
        toImage.get().translate(-left, -top);
        image->draw(object, toImage.get(), placement.colour, std::nullopt, false);
    }
    return std::make_shared<BitmapFrame>(std::move(image), truncated(left), truncated(top));
}

std::shared_ptr<Sprite> spriteShowing(const BitmapFrame& frame) {
    auto sprite = std::make_shared<Sprite>();
    auto bitmap = std::make_shared<Bitmap>(frame.bitmapData, PixelSnapping::Auto, true);
    bitmap->setX(frame.boundsX);
    bitmap->setY(frame.boundsY);
    sprite->addChild(std::move(bitmap));
    return sprite;
}

void raise(int& widest, int& tallest, const BitmapFrame& frame) {
    widest = std::max(widest, frame.bitmapData->width());
    tallest = std::max(tallest, frame.bitmapData->height());
}

}  // namespace

std::shared_ptr<AnimatedBitmapData> BitmapUtils::MCToAnimatedBitmap(const std::shared_ptr<MovieClip>& view,
                                                                    double zoom) {
    if (!view) return nullptr;
    auto record = std::make_shared<AnimatedBitmapData>();
    const int totalFrames = view->totalFrames();
    std::vector<std::shared_ptr<BitmapFrame>> images;
    std::vector<int> frames;
    std::vector<std::shared_ptr<BitmapFrame>> glowImages;

    const AsChild placement = asChild(*view, zoomed(view->matrix(), zoom));

    // Looked for once, before the timeline moves; the glow is put back as it was found.
    const std::shared_ptr<DisplayObject> glowAtStart = view->getChildByName(GLOW);
    const bool hasGlow = glowAtStart != nullptr;
    const bool glowWasVisible = hasGlow && glowAtStart->visible();

    std::map<int, std::string> labels;

    view->gotoAndStop(1);
    const bool hasCamera = view->getChildByName(HERO) != nullptr;

    int widest = 0;
    int tallest = 0;
    bool inSegment = false;
    bool finalSeen = false;
    int finalFrame = 0;
    int replay = 0;

    for (int j = 1; j <= totalFrames; ++j) {
        MCUtils::recursiveGotoAndStop(view, j);

        if (const std::optional<std::string> label = view->currentFrameLabel(); label && !label->empty()) {
            labels[j] = label->substr(0, label->find('_'));
        }
        const std::string current = view->currentLabel().value_or("");
        if (!inSegment && current.starts_with(SEGMENT_START)) inSegment = true;

        if (!finalSeen || inSegment) {
            // By name on every frame: a timeline may swap the object behind a name.
            const std::shared_ptr<DisplayObject> glow = hasGlow ? view->getChildByName(GLOW) : nullptr;
            if (glow) glow->setVisible(false);
            std::shared_ptr<BitmapFrame> image = render(*view, placement);
            if (hasCamera) {
                if (const std::shared_ptr<DisplayObject> hero = view->getChildByName(HERO)) {
                    image->camX = truncated(hero->x());
                    image->camY = truncated(hero->y());
                }
            }
            raise(widest, tallest, *image);
            images.push_back(std::move(image));
            frames.push_back(static_cast<int>(images.size()) - 1);

            if (hasGlow) {
                if (glow) glow->setVisible(true);
                std::shared_ptr<BitmapFrame> glowImage = render(*view, placement);
                raise(widest, tallest, *glowImage);
                glowImages.push_back(std::move(glowImage));
            }

            if (inSegment && current.starts_with(SEGMENT_END)) inSegment = false;
            ++replay;
            if (current == FINAL) {
                finalFrame = j;
                finalSeen = true;
                replay = 0;
            }
        } else {
            if (replay >= finalFrame) replay = 0;
            frames.push_back(replay);
            ++replay;
        }
    }

    record->frames = std::move(frames);
    record->maxWidth = widest;
    record->hasGlow = hasGlow;
    record->maxHeight = tallest;
    record->bitmapFrame = std::move(images);
    record->zoom = zoom;
    record->hasCamera = hasCamera;
    if (hasGlow) record->glowFrames = std::move(glowImages);
    record->labels = std::move(labels);

    MCUtils::recursiveGotoAndStop(view, 1);
    if (hasGlow) glowAtStart->setVisible(glowWasVisible);
    return record;
}

std::shared_ptr<BitmapFrame> BitmapUtils::FrameToBitmapWithZoom(const std::shared_ptr<DisplayObject>& view,
                                                                double zoom) {
    if (!view) return nullptr;
    std::shared_ptr<BitmapFrame> frame = render(*view, asChild(*view, unrotatedZoomed(*view, zoom)));
    frame->zoom = zoom;
    return frame;
}

std::shared_ptr<BitmapFrame> BitmapUtils::FrameToBitmap(const std::shared_ptr<Sprite>& container) {
    if (!container) return nullptr;
    return render(*container, AsChild{});
}

std::shared_ptr<BitmapData> BitmapUtils::DOToBitmap(const std::shared_ptr<DisplayObject>& view) {
    if (!view) return nullptr;
    return render(*view, asChild(*view, view->matrix()))->bitmapData;
}

std::shared_ptr<Sprite> BitmapUtils::BitmapFrameById(std::string_view id) {
    const std::shared_ptr<MovieClip> asset = loader::AssetsLibrary::getInstance().getAsset(std::string(id));
    // The asset library has reported a missing id.
    if (!asset) return std::make_shared<Sprite>();
    return spriteShowing(*render(*asset, asChild(*asset, asset->matrix())));
}

std::shared_ptr<Sprite> BitmapUtils::BitmapFrameByObject(const std::shared_ptr<DisplayObject>& view) {
    if (!view) return std::make_shared<Sprite>();
    return spriteShowing(*render(*view, AsChild{}));
}

}  // namespace com::kovra::utils
