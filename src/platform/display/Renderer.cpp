#include "platform/display/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/display/BandPainter.h"
#include "platform/display/BandWorkers.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DrawList.h"
#include "platform/display/PixelRect.h"
#include "platform/display/RenderThreads.h"
#include "platform/display/ScaledImageCache.h"
#include "platform/display/Stage.h"
#include "platform/display/StageVideo.h"

namespace platform::display {

struct Renderer::Impl final : BandWorkers::Job {
    explicit Impl(int threads) : workers(std::clamp(threads, 1, MAX_RENDER_THREADS)) {
        for (int worker = 0; worker < workers.threads(); ++worker) {
            painters.push_back(std::make_unique<BandPainter>(worker));
        }
    }

    // Draws the list into the target, in bands when there are threads to share them.
    void draw(BitmapData& target, std::optional<std::uint32_t> clear) {
        pixels = target.pixels_.data();
        width = target.width_;
        height = target.height_;
        clearColor = clear;
        const PixelRect& clip = list.clip();
        // More bands than threads, so that a thread done with an easy band takes another;
        // not so thin that every band pays for every item.
        constexpr int bandsPerThread = 4;
        constexpr int thinnest = 8;
        bands =
            std::clamp(clip.height() / thinnest, 1, workers.threads() == 1 ? 1 : workers.threads() * bandsPerThread);
        reserveScratch((clip.height() + bands - 1) / bands);
        workers.run(*this, bands);
    }

    // Whichever bands a thread takes, its scratch buffers already hold what they need.
    void reserveScratch(int bandRows) {
        std::size_t depth = 0;
        std::size_t deepest = 0;
        std::size_t layerPixels = 0;
        std::size_t coverageWords = 0;
        openMasks.clear();
        const std::vector<DrawList::Item>& items = list.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            while (!openMasks.empty() && openMasks.back() <= i) {
                openMasks.pop_back();
                --depth;
            }
            const DrawList::Item& item = items[i];
            PixelRect area = item.box;
            area.y1 = area.y0 + std::min(area.height(), bandRows);
            if (item.kind == DrawList::Item::Kind::Masked) {
                openMasks.push_back(item.end);
                deepest = std::max(deepest, ++depth);
                layerPixels = std::max(layerPixels, static_cast<std::size_t>(area.width()) * area.height());
            } else if (item.kind == DrawList::Item::Kind::Polygon) {
                coverageWords = std::max(coverageWords, BandPainter::coverageWordsFor(area));
            }
        }
        // Each mask takes two layers: its content and its coverage.
        for (auto& painter : painters) painter->reserve(2 * deepest, layerPixels, coverageWords);
    }

    void drawBand(int band, int worker) override {
        const PixelRect& clip = list.clip();
        PixelRect rows = clip;
        rows.y0 = clip.y0 + static_cast<int>(static_cast<long>(clip.height()) * band / bands);
        rows.y1 = clip.y0 + static_cast<int>(static_cast<long>(clip.height()) * (band + 1) / bands);
        painters[static_cast<std::size_t>(worker)]->paint(list, pixels, width, height, rows, clearColor);
    }

    // The scaled copies new in this frame's list, filled in bands before it is drawn.
    struct FillScaledCopies final : BandWorkers::Job {
        explicit FillScaledCopies(ScaledImageCache& cache) : cache(cache) {}
        void drawBand(int band, int worker) override { cache.fillBand(band, worker); }
        ScaledImageCache& cache;
    };

    DrawList list;
    ScaledImageCache scaledCopies;
    FillScaledCopies fillScaledCopies{scaledCopies};
    std::vector<std::unique_ptr<BandPainter>> painters;
    std::vector<std::uint32_t> openMasks;
    bool fastPaths = true;
    // The job being drawn.
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bands = 1;
    std::optional<std::uint32_t> clearColor;
    // Last, so that its threads are joined before what they draw with goes.
    BandWorkers workers;
};

Renderer::Renderer(int threads) : impl_(std::make_unique<Impl>(threads)) {}

Renderer::~Renderer() = default;

int Renderer::threads() const { return impl_->workers.threads(); }

void Renderer::setFastPaths(bool enabled) { impl_->fastPaths = enabled; }

namespace {
PixelRect clipOf(const BitmapData& target, const std::optional<Rectangle>& clip) {
    PixelRect whole{0, 0, target.width(), target.height()};
    return clip ? whole.intersect(PixelRect::ofCentres(*clip)) : whole;
}
}  // namespace

void Renderer::render(const DisplayObject& root, BitmapData& target, const Matrix& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clip,
                      bool smoothing) {
    const PixelRect area = clipOf(target, clip);
    if (area.empty()) return;
    impl_->list.begin(area, smoothing, impl_->fastPaths);
    impl_->list.addContent(root, matrix, colorTransform.value_or(ColorTransform()));
    impl_->draw(target, std::nullopt);
    // The tree may show the target itself, mirrored: a copy made while drawing is stale.
    target.pixelsChanged();
}

void Renderer::render(const BitmapData& source, BitmapData& target, const Matrix& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clip,
                      bool smoothing) {
    const PixelRect area = clipOf(target, clip);
    if (area.empty() || source.isDisposed() || &source == &target) return;
    impl_->list.begin(area, smoothing, impl_->fastPaths);
    impl_->list.addBitmap(source, matrix, colorTransform.value_or(ColorTransform()), PixelSnapping::Never, smoothing);
    impl_->draw(target, std::nullopt);
    target.pixelsChanged();
}

void Renderer::render(const Stage& stage, BitmapData& frame) {
    const PixelRect area = clipOf(frame, std::nullopt);
    // Frame after frame, the stage's layers mostly stand at the same scale: worth keeping
    // scaled copies of, which one-off draws into bitmaps are not.
    impl_->scaledCopies.beginFrame();
    impl_->list.begin(area, false, impl_->fastPaths, &impl_->scaledCopies);
    impl_->list.addContent(stage, Matrix(), ColorTransform());
    impl_->workers.run(impl_->fillScaledCopies, impl_->scaledCopies.fillBands());
    std::optional<std::uint32_t> clear;
    if (!impl_->list.firstItemCovers(area)) clear = 0xFF000000 | stage.backgroundColor();
    // A video plane lies under the whole display list: the frame is cleared and the
    // picture drawn before the bands draw the list over it.
    bool videoShown = false;
    for (const auto& plane : stage.stageVideos()) videoShown = videoShown || plane->videoWidth() > 0;
    if (clear && videoShown) {
        frame.fillRect(Rectangle(0, 0, frame.width(), frame.height()), *clear);
        for (const auto& plane : stage.stageVideos()) plane->drawInto(frame);
        clear.reset();
    }
    impl_->draw(frame, clear);
    impl_->scaledCopies.endFrame();
    frame.pixelsChanged();
}

}  // namespace platform::display
