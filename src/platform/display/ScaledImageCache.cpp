#include "platform/display/ScaledImageCache.h"

#include <algorithm>

#include "platform/core/HugePages.h"
#include "platform/display/BitmapData.h"

namespace platform::display {

struct ScaledImageCache::Copy {
    Key key;
    // Every pixel is written when it is filled: not cleared before.
    std::unique_ptr<std::uint32_t[]> pixels;
    pixman_image_t* image = nullptr;
    std::uint64_t lastUsed = 0;
    // Rows given to fill bands so far; the copy is used once they are all of them.
    int filledRows = 0;
    // The bitmap it is made from: read only by fill bands, in a frame that asked for this
    // copy (so with these pixels); otherwise only compared.
    const BitmapData* source = nullptr;

    std::size_t bytes() const { return static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4; }
    ~Copy() {
        if (image != nullptr) pixman_image_unref(image);
    }
};

ScaledImageCache::ScaledImageCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

ScaledImageCache::~ScaledImageCache() = default;

void ScaledImageCache::beginFrame() {
    ++frame_;
    std::erase_if(asked_, [this](const Asked& asked) { return asked.lastFrame + 1 < frame_; });
    toFill_.clear();
    filledBytes_ = 0;
    firstBand_.clear();
    fillBandCount_ = 0;
}

pixman_image_t* ScaledImageCache::find(const Key& key, const BitmapData& source) {
    for (const auto& copy : copies_) {
        if (copy->key == key) {
            copy->lastUsed = frame_;
            if (copy->filledRows == key.height) return copy->image;
            return fillMore(*copy, source);
        }
    }
    auto asked = std::find_if(asked_.begin(), asked_.end(), [&key](const Asked& a) { return a.key == key; });
    if (asked == asked_.end()) asked = asked_.insert(asked_.end(), Asked{key, frame_, 0});
    if (asked->frames == 0 || asked->lastFrame + 1 == frame_) {
        ++asked->frames;
        asked->lastFrame = frame_;
    }
    if (asked->frames < MADE_AFTER_FRAMES || key.width <= 0 || key.height <= 0) return nullptr;
    // Made when the frame can fill some of it: asked on, it starts in a later one.
    if (filledBytes_ >= FILLED_PER_FRAME_BYTES) return nullptr;
    // The pixels of an older copy of the same bitmap are gone for good.
    std::erase_if(copies_, [this, &key, &source](const std::unique_ptr<Copy>& copy) {
        if (copy->source != &source || copy->key.content == key.content || copy->lastUsed == frame_) return false;
        bytes_ -= copy->bytes();
        return true;
    });
    const std::size_t needed = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    if (!makeRoom(needed)) return nullptr;
    asked_.erase(asked);
    auto copy = std::make_unique<Copy>();
    copy->key = key;
    copy->pixels = core::HugePages::uninitialised(needed / 4);
    copy->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, key.width, key.height, copy->pixels.get(), key.width * 4);
    if (copy->image == nullptr) return nullptr;
    // Settled here, so that the threads that blit it only read it.
    pixman_image_composite32(PIXMAN_OP_SRC, copy->image, nullptr, copy->image, 0, 0, 0, 0, 0, 0, 0, 0);
    copy->lastUsed = frame_;
    bytes_ += needed;
    copies_.push_back(std::move(copy));
    return fillMore(*copies_.back(), source);
}

pixman_image_t* ScaledImageCache::fillMore(Copy& copy, const BitmapData& source) {
    if (filledBytes_ >= FILLED_PER_FRAME_BYTES) return nullptr;
    const Key& key = copy.key;
    const std::size_t rowBytes = static_cast<std::size_t>(key.width) * 4;
    const int left = key.height - copy.filledRows;
    const int room = static_cast<int>(std::min<std::size_t>((FILLED_PER_FRAME_BYTES - filledBytes_) / rowBytes,
                                                            static_cast<std::size_t>(key.height)));
    // Whole bands, but for the copy's last rows.
    const int rows = room >= left ? left : std::min(std::max(room / FILL_ROWS * FILL_ROWS, FILL_ROWS), left);
    copy.source = &source;
    toFill_.push_back(Fill{&copy, copy.filledRows, rows});
    firstBand_.push_back(fillBandCount_);
    fillBandCount_ += (rows + FILL_ROWS - 1) / FILL_ROWS;
    copy.filledRows += rows;
    filledBytes_ += rows * rowBytes;
    return copy.filledRows == key.height ? copy.image : nullptr;
}

bool ScaledImageCache::makeRoom(std::size_t needed) {
    if (needed > budget_) return false;
    while (bytes_ + needed > budget_) {
        // The copy drawn longest ago goes first; none that this frame draws.
        auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                       [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; });
        if (oldest == copies_.end() || (*oldest)->lastUsed == frame_) return false;
        bytes_ -= (*oldest)->bytes();
        copies_.erase(oldest);
    }
    return true;
}

int ScaledImageCache::fillBands() const { return fillBandCount_; }

void ScaledImageCache::fillBand(int band, int worker) {
    const auto next = std::upper_bound(firstBand_.begin(), firstBand_.end(), band);
    const auto index = static_cast<std::size_t>(next - firstBand_.begin() - 1);
    const Fill& fill = toFill_[index];
    Copy& copy = *fill.copy;
    const Key& key = copy.key;
    const int y0 = fill.firstRow + (band - firstBand_[index]) * FILL_ROWS;
    const int rows = std::min(FILL_ROWS, fill.firstRow + fill.rows - y0);
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = key.transform[0];
    transform.matrix[0][1] = key.transform[1];
    transform.matrix[0][2] = key.transform[2];
    transform.matrix[1][0] = key.transform[3];
    transform.matrix[1][1] = key.transform[4];
    transform.matrix[1][2] = key.transform[5];
    pixman_image_t* source =
        copy.source->transformedImage(worker, key.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
    pixman_image_set_transform(source, &transform);
    // A view of this band's rows of its own: no two threads write the same image.
    pixman_image_t* strip = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, key.width, rows, copy.pixels.get() + static_cast<std::size_t>(y0) * key.width, key.width * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, strip, 0, y0, 0, 0, 0, 0, key.width, rows);
    pixman_image_unref(strip);
}

void ScaledImageCache::endFrame() {
    toFill_.clear();
    filledBytes_ = 0;
    firstBand_.clear();
    fillBandCount_ = 0;
    std::erase_if(copies_, [this](const std::unique_ptr<Copy>& copy) {
        if (frame_ - copy->lastUsed < KEPT_FRAMES) return false;
        bytes_ -= copy->bytes();
        return true;
    });
}

}  // namespace platform::display
