#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform::display {

// How a bitmap's position is rounded to whole pixels when drawn: never; always (the
// translation, whatever the rest of the transform); or automatically, when the bitmap
// is drawn unscaled and unrotated.
enum class PixelSnapping { Never, Always, Auto };

// A display object showing a BitmapData, which it shares: drawing into the data shows
// in every bitmap holding it.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::Auto,
                    bool smoothing = false);

    const std::shared_ptr<BitmapData>& bitmapData() const { return bitmapData_; }
    void setBitmapData(std::shared_ptr<BitmapData> data) { bitmapData_ = std::move(data); }
    PixelSnapping pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(PixelSnapping mode) { pixelSnapping_ = mode; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool value) { smoothing_ = value; }

    // "never", "always", "auto"; anything else gives nothing.
    static std::optional<PixelSnapping> pixelSnappingFromText(std::string_view text);

    const Bitmap* asBitmap() const override { return this; }

protected:
    // The data's rectangle; nothing while there is no data or it is disposed.
    Rectangle ownBounds(const Matrix& toTarget) const override;
    // A pixel that is not fully transparent.
    bool hitsOwnContent(const Point& local) const override;

private:
    std::shared_ptr<BitmapData> bitmapData_;
    PixelSnapping pixelSnapping_;
    bool smoothing_;
};

}  // namespace platform::display
