/*
 * Keeps an image as premultiplied ARGB32 pixels, changes them directly or through a Renderer, and
 * offers them to drawing code as pixman images. Those images only point into the pixel buffers, so
 * they must be released before the buffers are. Direct writes also call pixelsChanged, which
 * issues a new content id and discards the mirrored copy's images. Mirrored drawing needs
 * prepareMirrored first, after any change; each worker then uses its own view, so filters set by
 * different threads do not clash.
 */
#include "platform/display/BitmapData.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/BufferRelease.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/HugePages.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/RenderThreads.h"
#include "platform/display/Renderer.h"

namespace platform::display {
namespace {
using io::PixelBuffer;

[[noreturn]] void invalid() { throw core::RuntimeError("ArgumentError", "Error #2015: Invalid BitmapData."); }

// One counter serves all bitmaps, so two bitmaps, or two states of one, do not share an id.
// Counting starts at 1. Relaxed order is enough, because only uniqueness matters and no other data
// is published through it.
std::uint64_t nextContentId() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

Renderer& sharedRenderer() {
    static Renderer renderer;
    return renderer;
}

std::unique_ptr<Renderer>& largeDrawRenderer() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

// One thread sampling an image at twice its size into a few megapixels takes most of a
// frame. Into a small target the calling thread draws alone: waking threads would cost
// more than they give.
Renderer& rendererFor(const BitmapData& target) {
    // 1,048,576 pixels: a 1024 x 1024 target reaches the limit and gets the large renderer if
    // there is one, while 1000 x 1000 stays with the shared one.
    constexpr long LARGE = 1L << 20;
    const std::unique_ptr<Renderer>& large = largeDrawRenderer();
    if (!large || static_cast<long>(target.width()) * target.height() < LARGE) return sharedRenderer();
    return *large;
}

// Whole pixels; far-off values are held where they cannot overflow.
long toPixel(double v) {
    // Written as a negation so that NaN, which fails every comparison, lands here too instead of
    // reaching lround. Halves round away from zero: 2.5 gives 3 and -0.5 gives -1.
    if (!(v > -1e9)) return -1000000000L;
    if (v > 1e9) return 1000000000L;
    return std::lround(v);
}

// A rectangle rounded to whole pixels and clipped to [0, width) x [0, height).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rounds the edges, not the size, so rectangles that share an edge still meet without a gap or
// overlap. With x = -3.2 and width 10, the edges -3.2 and 6.8 become -3 and 7, then 0 and 7 after
// clamping: columns 0 to 6.
PixelBox pixelBox(const Rectangle& r, int width, int height) {
    auto clampTo = [](double v, int limit) { return static_cast<int>(std::clamp<long>(toPixel(v), 0, limit)); };
    return {clampTo(r.x, width), clampTo(r.y, height), clampTo(r.right(), width), clampTo(r.bottom(), height)};
}
}  // namespace

bool BitmapData::validSize(std::int64_t width, std::int64_t height) {
    // The sides are checked first, so the product is formed only from sides within MAX_SIDE.
    return width >= 1 && height >= 1 && width <= MAX_SIDE && height <= MAX_SIDE && width * height <= MAX_PIXELS;
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent), contentId_(nextContentId()) {
    if (!validSize(width, height)) invalid();
    // Alpha is forced before premultiplying: 0x00FF0000 becomes opaque red, whereas premultiplying
    // it with alpha 0 first would lose the colour.
    if (!transparent_) fillColor |= 0xFF000000;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    core::HugePages::reserve(pixels_, count);
    pixels_.assign(count, PixelBuffer::premultiply(fillColor));
}

BitmapData::BitmapData(const io::PixelBuffer& image, bool transparent)
    : BitmapData(io::PixelBuffer(image), transparent) {}

BitmapData::BitmapData(io::PixelBuffer&& image, bool transparent)
    : width_(image.width), height_(image.height), transparent_(transparent), contentId_(nextContentId()) {
    // Checked before the move, so a rejected image keeps its pixels. The count must match exactly,
    // as later row arithmetic relies on width times height pixels being there.
    if (!validSize(image.width, image.height) || image.pixels.size() != static_cast<std::size_t>(width_) * height_) {
        invalid();
    }
    pixels_ = std::move(image.pixels);
    if (!transparent_) {
        // The pixels are taken as already premultiplied, so setting alpha alone gives the look
        // over black: 0x80800000, half-transparent red, becomes 0xFF800000, a dark red.
        for (std::uint32_t& p : pixels_) p |= 0xFF000000;
    }
}

BitmapData::~BitmapData() { dispose(); }

// Tests the size up front, so a bad one is reported and gives null instead of the constructor's
// exception.
std::shared_ptr<BitmapData> BitmapData::tryCreate(int width, int height, bool transparent, std::uint32_t fillColor) {
    if (!validSize(width, height)) {
        core::ErrorHook::report("BitmapData: invalid size " + std::to_string(width) + "x" + std::to_string(height) +
                                " (Error #2015: Invalid BitmapData.)");
        return nullptr;
    }
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

void BitmapData::checkAlive() const {
    if (isDisposed()) invalid();
}

int BitmapData::width() const {
    checkAlive();
    return width_;
}

int BitmapData::height() const {
    checkAlive();
    return height_;
}

Rectangle BitmapData::rect() const {
    checkAlive();
    return {0, 0, static_cast<double>(width_), static_cast<double>(height_)};
}

std::uint32_t* BitmapData::data() {
    checkAlive();
    // Runs before the caller writes, so it covers only writes made before the next
    // prepareMirrored. Fetch the pointer again for later writes, or the mirrored copy and the
    // content id go stale.
    pixelsChanged();
    return pixels_.data();
}

const std::uint32_t* BitmapData::data() const {
    checkAlive();
    return pixels_.data();
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    checkAlive();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Premultiplied storage keeps few colour levels at low alpha, so a colour read back may differ
    // from the one set.
    return PixelBuffer::unpremultiply(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    checkAlive();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = PixelBuffer::premultiply(argb);
    pixelsChanged();
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb) {
    checkAlive();
    const PixelBox box = pixelBox(rect, width_, height_);
    // Nothing is written, so the content id and the mirrored copy stay valid.
    if (box.empty()) return;
    if (!transparent_) argb |= 0xFF000000;
    const std::uint32_t pixel = PixelBuffer::premultiply(argb);
    pixelsChanged();
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        // Replaces the pixels without blending, so a fully transparent colour clears the area of a
        // transparent bitmap.
        std::fill(row + box.x0, row + box.x1, pixel);
    }
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint) {
    checkAlive();
    source.checkAlive();
    long sx = toPixel(sourceRect.x);
    long sy = toPixel(sourceRect.y);
    long w = toPixel(sourceRect.right()) - sx;
    long h = toPixel(sourceRect.bottom()) - sy;
    long dx = toPixel(destPoint.x);
    long dy = toPixel(destPoint.y);
    // Clip to the source image, then to this one, moving both corners together.
    auto clipStart = [](long& from, long& to, long& size) {
        if (from < 0) {
            to -= from;
            size += from;
            from = 0;
        }
    };
    // Copying 5 columns from x = -2 to column 0 gives sx = 0, dx = 2, w = 3: the missing two
    // columns are skipped, not shifted. The calls only ever raise sx and dx, so a later one cannot
    // undo an earlier one.
    clipStart(sx, dx, w);
    clipStart(sy, dy, h);
    clipStart(dx, sx, w);
    clipStart(dy, sy, h);
    w = std::min({w, source.width_ - sx, width_ - dx});
    h = std::min({h, source.height_ - sy, height_ - dy});
    // Catches sizes that were negative from the start as well as areas clipped away; the pointers
    // below are formed only for a real overlap.
    if (w <= 0 || h <= 0) return;

    const std::uint32_t* in = source.pixels_.data() + sy * source.width_ + sx;
    long inStride = source.width_;
    std::vector<std::uint32_t> copy;
    // Source and destination may overlap. Moving an image down one row in place would overwrite
    // row 1 before it was read and repeat row 0 all the way down. Only the clipped area is copied.
    if (&source == this) {
        copy.resize(static_cast<std::size_t>(w * h));
        for (long y = 0; y < h; ++y) std::copy_n(in + y * inStride, w, copy.data() + y * w);
        in = copy.data();
        inStride = w;
    }
    const std::uint32_t opaque = transparent_ ? 0 : 0xFF000000;
    pixelsChanged();
    for (long y = 0; y < h; ++y) {
        const std::uint32_t* from = in + y * inStride;
        std::uint32_t* to = pixels_.data() + (dy + y) * width_ + dx;
        // A copy, not a blend: source alpha is carried over, or forced to 255 in an opaque bitmap,
        // where a fully transparent source pixel turns into opaque black.
        for (long x = 0; x < w; ++x) to[x] = from[x] | opaque;
    }
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clipRect,
                      bool smoothing) {
    checkAlive();
    rendererFor(*this).render(source, *this, matrix, colorTransform, clipRect, smoothing);
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clipRect,
                      bool smoothing) {
    checkAlive();
    source.checkAlive();
    if (&source == this) {
        // pixman reads and writes the same pixels otherwise.
        BitmapData copy(toPixelBuffer(), transparent_);
        rendererFor(*this).render(copy, *this, matrix, colorTransform, clipRect, smoothing);
        return;
    }
    rendererFor(*this).render(source, *this, matrix, colorTransform, clipRect, smoothing);
}

void BitmapData::setLargeDrawThreads(int threads) {
    threads = std::clamp(threads, 1, MAX_RENDER_THREADS);
    if (threads == largeDrawThreads()) return;
    // The new renderer is built before the old one is destroyed, and no draw may be using the old
    // one at that moment. With one thread there is none, and rendererFor falls back to the shared
    // renderer.
    largeDrawRenderer() = threads > 1 ? std::make_unique<Renderer>(threads) : nullptr;
}

int BitmapData::largeDrawThreads() {
    const std::unique_ptr<Renderer>& large = largeDrawRenderer();
    return large ? large->threads() : 1;
}

void BitmapData::dispose() {
    // Images go before the buffers they point into: pixelsChanged drops those over the mirrored
    // copy, dropViews the workers' views of the pixels. Each pointer is cleared after its unref,
    // so the destructor can run this again after an explicit call.
    pixelsChanged();
    dropViews();
    if (image_ != nullptr) pixman_image_unref(image_);
    image_ = nullptr;
    core::BufferRelease::release(pixels_);
    core::BufferRelease::release(mirrored_);
}

io::PixelBuffer BitmapData::toPixelBuffer() const {
    checkAlive();
    io::PixelBuffer image;
    image.width = width_;
    image.height = height_;
    image.pixels = pixels_;
    return image;
}

namespace {
// pixman works out what it needs to know about an image on the image's first use after
// a change, writing to the image: done here once, threads that then only read it never
// write to it.
void settle(pixman_image_t* image) {
    // The area is 0 x 0, so no pixel is copied although source and destination are the same image.
    pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, image, 0, 0, 0, 0, 0, 0, 0, 0);
}

pixman_image_t* viewOf(std::uint32_t* pixels, int width, int height, bool transparent, int& filterSet) {
    // Only ever a source: an opaque bitmap may say so and take pixman's faster paths.
    filterSet = -1;
    return pixman_image_create_bits(transparent ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, width, height, pixels, width * 4);
}

void setFilter(pixman_image_t* image, int& filterSet, int filter) {
    if (filterSet != filter) {
        pixman_image_set_filter(image, static_cast<pixman_filter_t>(filter), nullptr, 0);
        filterSet = filter;
    }
}
}  // namespace

pixman_image* BitmapData::image() const {
    // Created without a lock, so the first call must finish before threads share the bitmap. The
    // image outlives pixel changes because it reads the pixel buffer itself.
    if (image_ == nullptr) {
        // With alpha even for an opaque bitmap: drawing over opaque pixels keeps them
        // opaque, whereas pixman may leave the unused byte of an x8 format undefined.
        image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, const_cast<std::uint32_t*>(pixels_.data()),
                                          width_ * 4);
        settle(image_);
    }
    return image_;
}

void BitmapData::prepareMirrored() const {
    // A non-null image means the copy matches the current pixels, since pixelsChanged clears it.
    // There is no lock here either: call this before the workers start.
    if (mirroredImage_ != nullptr) return;
    mirrored_.resize(pixels_.size());
    for (int y = 0; y < height_; ++y) {
        const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        // Only columns are reversed: a row 1 2 3 becomes 3 2 1, and the rows keep their order.
        std::reverse_copy(row, row + width_, mirrored_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
    mirroredImage_ = pixman_image_create_bits(transparent_ ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, width_, height_,
                                              mirrored_.data(), width_ * 4);
    settle(mirroredImage_);
}

// Null until prepareMirrored has run since the last change.
pixman_image* BitmapData::mirroredBlitImage() const { return mirroredImage_; }

pixman_image* BitmapData::transformedImage(int worker, int filter) const {
    // Each worker touches only its own slot, which is why creating the view needs no lock. Two
    // threads must not use the same number at once.
    WorkerViews& views = views_[static_cast<std::size_t>(worker)];
    if (views.transformed == nullptr) {
        views.transformed =
            viewOf(const_cast<std::uint32_t*>(pixels_.data()), width_, height_, transparent_, views.transformedFilter);
    }
    setFilter(views.transformed, views.transformedFilter, filter);
    return views.transformed;
}

pixman_image* BitmapData::mirroredImage(int worker, int filter) const {
    WorkerViews& views = views_[static_cast<std::size_t>(worker)];
    if (views.mirrored == nullptr) {
        // Points into the mirrored copy, so prepareMirrored must have filled it since the last
        // change.
        views.mirrored = viewOf(mirrored_.data(), width_, height_, transparent_, views.mirroredFilter);
    }
    setFilter(views.mirrored, views.mirroredFilter, filter);
    return views.mirrored;
}

void BitmapData::pixelsChanged() {
    // Must not run while workers draw from this bitmap, as it releases views they may be using.
    // Views of the pixels themselves stay, since they show new contents without being rebuilt.
    contentId_ = nextContentId();
    if (mirroredImage_ != nullptr) pixman_image_unref(mirroredImage_);
    mirroredImage_ = nullptr;
    for (WorkerViews& views : views_) {
        if (views.mirrored != nullptr) pixman_image_unref(views.mirrored);
        views.mirrored = nullptr;
    }
    // The buffer is kept for the next copy: a bitmap that changes and is drawn mirrored
    // every frame should not allocate every frame.
}

void BitmapData::dropViews() {
    for (WorkerViews& views : views_) {
        if (views.transformed != nullptr) pixman_image_unref(views.transformed);
        views.transformed = nullptr;
    }
}

}  // namespace platform::display
