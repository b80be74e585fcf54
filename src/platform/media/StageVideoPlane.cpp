/*
 * Draws the attached stream's current picture into a bitmap, at the viewport rounded to whole
 * pixels. Attaching a stream or changing the viewport passes the rounded size to the stream;
 * drawInto works out the same rectangle again, clips it to the bitmap and copies rows when the
 * picture has that size, or picks nearest pixels when it does not.
 */
#include "platform/media/StageVideoPlane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/BitmapData.h"
#include "platform/media/NetStream.h"
#include "platform/media/VideoFrame.h"

namespace platform::media {
namespace {

// Halves go upwards.
int nearest(double value) { return static_cast<int>(std::floor(value + 0.5)); }

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Position and size are rounded separately: x 10.5 becomes 11, -0.5 becomes 0. If either side
// rounds to nothing, both become 0, so callers can test the width alone.
Placement placementOf(const display::Rectangle& viewPort) {
    Placement place{nearest(viewPort.x), nearest(viewPort.y), nearest(viewPort.width), nearest(viewPort.height)};
    if (place.width <= 0 || place.height <= 0) place.width = place.height = 0;
    return place;
}

}  // namespace

void StageVideoPlane::attachNetStream(std::shared_ptr<NetStream> stream) {
    stream_ = std::move(stream);
    viewPortChanged();
}

void StageVideoPlane::viewPortChanged() {
    if (!stream_) return;
    const Placement place = placementOf(viewPort());
    stream_->setOutputSize(place.width, place.height);
}

int StageVideoPlane::videoWidth() const {
    const auto frame = stream_ ? stream_->currentFrame() : nullptr;
    return frame ? frame->width() : 0;
}

int StageVideoPlane::videoHeight() const {
    const auto frame = stream_ ? stream_->currentFrame() : nullptr;
    return frame ? frame->height() : 0;
}

void StageVideoPlane::drawInto(display::BitmapData& frame) const {
    if (!stream_ || frame.isDisposed()) return;
    const std::shared_ptr<const VideoFrame> picture = stream_->currentFrame();
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    Placement place = placementOf(viewPort());
    // An empty viewport shows the picture at its own size, still at the viewport's position.
    if (place.width == 0) {
        place.width = picture->width();
        place.height = picture->height();
    }
    // Clipped to the bitmap, as the viewport may reach past any edge; with nothing left, drawing
    // stops here.
    const int left = std::max(0, place.x);
    const int top = std::max(0, place.y);
    const int right = std::min(frame.width(), place.x + place.width);
    const int bottom = std::min(frame.height(), place.y + place.height);
    if (left >= right || top >= bottom) return;

    std::uint32_t* target = frame.data();
    const int targetWords = frame.stride() / 4;
    if (place.width == picture->width() && place.height == picture->height()) {
        for (int y = top; y < bottom; ++y) {
            // The source offset counts from the unclipped corner: with place.y at -10, bitmap row
            // 0 takes picture row 10.
            std::memcpy(target + static_cast<std::size_t>(y) * targetWords + left,
                        picture->pixels() + static_cast<std::size_t>(y - place.y) * picture->width() + (left - place.x),
                        static_cast<std::size_t>(right - left) * 4);
        }
        return;
    }
    // The viewport changed after these pictures were decoded: nearest pixels until the
    // worker's pictures have the new size.
    for (int y = top; y < bottom; ++y) {
        // Multiplied before dividing, in 64 bits: for 360 picture rows shown on 720, row 101 takes
        // 101 * 360 / 720 = 50.
        const auto sourceY = static_cast<std::int64_t>(y - place.y) * picture->height() / place.height;
        const std::uint32_t* sourceRow = picture->pixels() + sourceY * picture->width();
        std::uint32_t* row = target + static_cast<std::size_t>(y) * targetWords;
        for (int x = left; x < right; ++x) {
            row[x] = sourceRow[static_cast<std::int64_t>(x - place.x) * picture->width() / place.width];
        }
    }
}

}  // namespace platform::media
