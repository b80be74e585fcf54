#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/io/PixelBuffer.h"

union pixman_image;

namespace platform::display {

class DisplayObject;

// An image the program can draw into and show through Bitmap objects. Pixels are kept
// premultiplied (0xAARRGGBB in native order, rows of width pixels); the pixel accessors
// speak unmultiplied 0xAARRGGBB. An opaque (not transparent) bitmap keeps alpha at 255.
//
// Size: sides from 1 to 8191 and at most 16,777,215 pixels. The constructor throws
// RuntimeError("ArgumentError", "Error #2015: Invalid BitmapData.") for another size;
// tryCreate reports it through the error hook and answers null.
//
// After dispose() the pixels are gone and every operation but isDisposed() and
// dispose() throws the same ArgumentError; a Bitmap showing it draws nothing.
class BitmapData {
public:
    static constexpr int MAX_SIDE = 8191;
    static constexpr std::int64_t MAX_PIXELS = 16777215;

    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    explicit BitmapData(const io::PixelBuffer& image, bool transparent = true);
    // Takes the image's pixels over instead of copying them.
    explicit BitmapData(io::PixelBuffer&& image, bool transparent = true);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    static std::shared_ptr<BitmapData> tryCreate(int width, int height, bool transparent = true,
                                                 std::uint32_t fillColor = 0xFFFFFFFF);
    static bool validSize(std::int64_t width, std::int64_t height);

    int width() const;
    int height() const;
    bool transparent() const { return transparent_; }
    Rectangle rect() const;

    // Unmultiplied 0xAARRGGBB; 0 outside the image.
    std::uint32_t getPixel32(int x, int y) const;
    // 0xRRGGBB without alpha.
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    // Ignored outside the image. An opaque bitmap ignores the given alpha.
    void setPixel32(int x, int y, std::uint32_t argb);
    // Replaces the pixels of the rectangle (clipped to the image) with one colour.
    void fillRect(const Rectangle& rect, std::uint32_t argb);
    // Replaces the pixels at destPoint with those of sourceRect, both clipped to their
    // images; the source may be this bitmap.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint);

    // Renders a display object's content (its own matrix, colour transform, visibility
    // and mask left out) through `matrix`, over what is there.
    void draw(const DisplayObject& source, const Matrix& matrix = Matrix(),
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix& matrix = Matrix(),
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false);

    void dispose();
    bool isDisposed() const { return pixels_.empty(); }

    io::PixelBuffer toPixelBuffer() const;

    // Raw premultiplied rows for the host and tests: row y starts at
    // data() + y * stride() / 4. The writable view counts as a change of the pixels at
    // the time of the call: a pointer kept and written through after the bitmap has been
    // drawn again needs a fresh call.
    std::uint32_t* data();
    const std::uint32_t* data() const;
    int stride() const { return width() * 4; }

private:
    friend class Renderer;

    void checkAlive() const;
    // The pixels as a pixman destination or untransformed source.
    pixman_image* image() const;
    // A second view of the same pixels whose transform and filter the renderer sets per
    // use, so that the plain view never needs its transform reset.
    pixman_image* transformedImage() const;
    // A view like transformedImage() of a left-right mirrored copy of the pixels, made on
    // first use: pixman's fast scaling paths take only images that are not mirrored.
    pixman_image* mirroredImage() const;
    // Drops what was derived from the pixels.
    void pixelsChanged();

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    std::vector<std::uint32_t> pixels_;
    mutable pixman_image* image_ = nullptr;
    mutable pixman_image* transformedImage_ = nullptr;
    mutable int transformedFilter_ = -1;  // the filter last set on transformedImage_
    mutable std::vector<std::uint32_t> mirrored_;
    mutable pixman_image* mirroredImage_ = nullptr;
    mutable int mirroredFilter_ = -1;  // the filter last set on mirroredImage_
};

}  // namespace platform::display
