#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/RenderThreads.h"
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
    // Threads that share out a draw into a target of a megapixel and more, in bands, with
    // the same pixels as one thread gives; from 1 (every draw on the calling thread, the
    // default) to MAX_RENDER_THREADS. Draws are made on the main thread only.
    static void setLargeDrawThreads(int threads);
    static int largeDrawThreads();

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
    friend class BandPainter;
    friend class DrawList;
    friend class Renderer;
    friend class ScaledImageCache;

    void checkAlive() const;
    // The pixels as a pixman destination or untransformed source. Made on first use, and
    // ready for threads to read at once.
    pixman_image* image() const;
    // Makes the left-right mirrored copy of the pixels if there is none: pixman's fast
    // scaling paths take only images that are not mirrored, and a mirrored image at a
    // whole-pixel position is a plain blit of it. Not while threads draw.
    void prepareMirrored() const;
    // The mirrored copy as an untransformed source, after prepareMirrored().
    pixman_image* mirroredBlitImage() const;
    // Views of the pixels and of the mirrored copy whose transform and filter one drawing
    // thread sets per use: each thread has its own, so no two threads write the same
    // image, and the plain view never needs its transform reset.
    pixman_image* transformedImage(int worker, int filter) const;
    pixman_image* mirroredImage(int worker, int filter) const;
    // Tells this state of the pixels from every other state of every bitmap: a new one
    // with each change.
    std::uint64_t contentId() const { return contentId_; }
    // Drops what was derived from the pixels.
    void pixelsChanged();
    void dropViews();

    struct WorkerViews {
        pixman_image* transformed = nullptr;
        int transformedFilter = -1;  // the filter last set on it
        pixman_image* mirrored = nullptr;
        int mirroredFilter = -1;
    };

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t contentId_;
    mutable pixman_image* image_ = nullptr;
    mutable std::vector<std::uint32_t> mirrored_;
    mutable pixman_image* mirroredImage_ = nullptr;
    mutable std::array<WorkerViews, MAX_RENDER_THREADS> views_{};
};

}  // namespace platform::display
