#pragma once

#include <pixman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {

class BitmapData;

// Scaled copies of large bitmaps drawn the same way frame after frame (a layer under a
// fixed zoom): each is sampled once, and every later frame blits it 1:1, which costs a
// fraction of sampling it again. A copy is made on the MADE_AFTER_FRAMES-th frame in a
// row that asks for it, so a scale that changes every frame (a zoom in motion), an
// animation's picture or a one-off draw costs no copy. A frame fills at most
// FILLED_PER_FRAME_BYTES of copies (one band at least): a layer larger than the screen,
// or a screen's layers due together, would take many frames' time in one, most of it the
// copies' fresh pages. A copy is used once it is filled whole; until then its bitmap is
// sampled. A copy not drawn for KEPT_FRAMES frames goes, as does one of pixels its bitmap
// no longer has; all of them together stay within a byte budget.
//
// One frame: beginFrame(), find() while the draw list is built, the new copies filled in
// bands (fillBands(), fillBand(), from any threads), the bands drawn, endFrame().
class ScaledImageCache {
public:
    static constexpr std::size_t DEFAULT_BUDGET_BYTES = std::size_t{128} << 20;
    static constexpr std::uint64_t KEPT_FRAMES = 30;
    static constexpr int MADE_AFTER_FRAMES = 4;
    static constexpr std::size_t FILLED_PER_FRAME_BYTES = std::size_t{4} << 20;

    // What a copy holds: the pixels of one state of a bitmap (BitmapData::contentId),
    // sampled through a 16.16 transform from the copy's pixels to the bitmap's (a, c, tx,
    // b, d, ty), `width` x `height` of them.
    struct Key {
        std::uint64_t content = 0;
        std::array<pixman_fixed_t, 6> transform{};
        int width = 0;
        int height = 0;
        bool smooth = false;
        bool operator==(const Key&) const = default;
    };

    explicit ScaledImageCache(std::size_t budgetBytes = DEFAULT_BUDGET_BYTES);
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    void beginFrame();
    // The copy to blit for `key`, which samples `source`; null when the draw is to sample
    // the source itself this frame. A copy that this frame's fill bands finish is given
    // at once: they must run before anything reads it.
    pixman_image_t* find(const Key& key, const BitmapData& source);
    // Bands of rows of the copies filled this frame; each fills once, from any worker.
    int fillBands() const;
    void fillBand(int band, int worker);
    void endFrame();

    std::size_t bytes() const { return bytes_; }
    std::size_t copies() const { return copies_.size(); }

private:
    struct Copy;
    static constexpr int FILL_ROWS = 32;

    bool makeRoom(std::size_t needed);
    // Gives this frame's fill bands the copy's next rows, as many as the frame has room
    // for; the copy when they finish it, else null.
    pixman_image_t* fillMore(Copy& copy, const BitmapData& source);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<std::unique_ptr<Copy>> copies_;
    // Keys asked for and not held, in every frame up to the last one or this one.
    struct Asked {
        Key key;
        std::uint64_t lastFrame = 0;
        int frames = 0;
    };
    std::vector<Asked> asked_;
    // Rows of copies filled this frame, each with the first of its fill bands.
    struct Fill {
        Copy* copy = nullptr;
        int firstRow = 0;
        int rows = 0;
    };
    std::vector<Fill> toFill_;
    std::size_t filledBytes_ = 0;
    std::vector<int> firstBand_;
    int fillBandCount_ = 0;
};

}  // namespace platform::display
