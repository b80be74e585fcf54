#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/DrawList.h"
#include "platform/display/PixelRect.h"

namespace platform::display {

// Draws a DrawList into a target's pixels, touching only the pixels of one band. Each
// drawing thread has its own painter: its scratch images, the transforms and filters it
// sets and the view of the target it clips are its own, so painters of different
// threads share nothing they write. What a band shows does not depend on how the target
// was cut into bands.
class BandPainter {
public:
    // `worker` picks this thread's views of shared bitmaps; below MAX_RENDER_THREADS.
    explicit BandPainter(int worker);
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // Grows the scratch buffers to what a list needs, so that drawing it allocates
    // nothing on any thread, whichever bands the thread happens to take: `layers` layers
    // of `layerPixels` pixels and a coverage mask of `coverageWords` 32-bit words.
    void reserve(std::size_t layers, std::size_t layerPixels, std::size_t coverageWords);
    // The words of coverage mask that `area` needs: rows padded to whole words.
    static std::size_t coverageWordsFor(const PixelRect& area);

    // `pixels` are the target's rows, `width` x `height` premultiplied ARGB32; `band` lies
    // inside the list's clip. With `clearColor`, the band is filled with it first.
    void paint(const DrawList& list, std::uint32_t* pixels, int width, int height, const PixelRect& band,
               std::optional<std::uint32_t> clearColor);

private:
    // Where drawing lands: an image whose pixel (0, 0) is the target's pixel (offsetX,
    // offsetY), and the target pixels it may touch.
    struct Target {
        pixman_image_t* image = nullptr;
        std::uint32_t* bits = nullptr;
        int strideWords = 0;
        int offsetX = 0;
        int offsetY = 0;
        PixelRect clip;
    };
    class Layer;

    void paintRange(const DrawList& list, std::size_t begin, std::size_t end, const Target& t);
    void paintMasked(const DrawList& list, std::size_t index, const Target& t);
    void paintFill(const DrawList::Item& item, const Target& t);
    void paintPolygon(const DrawList& list, const DrawList::Item& item, const Target& t);
    void paintBitmap(const DrawList& list, const DrawList::Item& item, const Target& t);
    void sample(const DrawList::Item& item, pixman_op_t op, pixman_image_t* plain, pixman_image_t* transformable,
                pixman_image_t* mask, const PixelRect& rect, const Target& t);
    void blitTurned(const DrawList& list, const DrawList::Item& item, const PixelRect& rect, const Target& t);
    pixman_image_t* targetView(std::uint32_t* pixels, int width, int height);

    // 1x1 repeating images stand for solid colours: their pixel is rewritten before each
    // use, so no image is made per draw.
    pixman_image_t* solidColor(std::uint32_t premultiplied);
    pixman_image_t* alpha(std::uint8_t value);

    int worker_;
    pixman_image_t* solid_ = nullptr;
    std::uint32_t solidPixel_ = 0;
    pixman_image_t* alphaMask_ = nullptr;
    std::uint32_t alphaPixel_ = 0;
    pixman_image_t* colorMask_ = nullptr;
    std::uint32_t colorPixel_ = 0;
    std::vector<std::vector<std::uint32_t>> layers_;
    std::size_t layersInUse_ = 0;
    std::vector<std::uint32_t> coverage_;
    pixman_image_t* view_ = nullptr;
    const std::uint32_t* viewPixels_ = nullptr;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
};

}  // namespace platform::display
