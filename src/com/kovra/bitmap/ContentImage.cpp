#include "com/kovra/bitmap/ContentImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "com/kovra/bitmap/BlankImages.h"
#include "com/kovra/memory/ObjectPools.h"
#include "platform/core/Convert.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Rectangle.h"

namespace com::kovra::bitmap {

using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::Matrix;
using platform::display::Rectangle;

namespace {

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

// A transparent image of that size, one made ahead when there is one. A size the
// platform refuses is reported by it; the caller still gets a usable (empty) 1 x 1 image.
std::shared_ptr<BitmapData> transparentImage(double width, double height) {
    const auto side = [](double value) {
        return platform::core::Convert::toInt32(std::min(value, static_cast<double>(BitmapData::MAX_SIDE) + 1));
    };
    std::optional<platform::io::PixelBuffer> blank = BlankImages::take(side(width), side(height));
    if (blank) return std::make_shared<BitmapData>(std::move(*blank));
    if (auto image = BitmapData::tryCreate(side(width), side(height), true, 0)) return image;
    return std::make_shared<BitmapData>(1, 1, true, 0);
}

}  // namespace

int ContentImage::truncated(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

ContentImage::Placement ContentImage::asChild(const DisplayObject& object, const Matrix& matrix) {
    Placement placement;
    placement.matrix = matrix;
    if (!object.colorTransform().isIdentity()) placement.colour = object.colorTransform();
    placement.visible = object.visible();
    return placement;
}

Matrix ContentImage::zoomed(const Matrix& matrix, double zoom) { return Matrix(zoom, 0, 0, zoom, 0, 0).then(matrix); }

std::shared_ptr<BitmapFrame> ContentImage::render(const DisplayObject& object, const Placement& placement) {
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

}  // namespace com::kovra::bitmap
