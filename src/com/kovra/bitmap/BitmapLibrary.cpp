/*
 * Keeps rasterised animations and single-image parts by name in one map, while the level,
 * permanent and state lists hold the names that each scope added. Additions end in store(), which
 * records the image sizes, fills the map and notes the name in its scope; clearing a scope walks
 * its list and erases those entries. Sizes are kept apart from the images, so prepareImages() can
 * ask for blanks for art that was cleared and will be made again. Default zooms come from two
 * scale sources shared by the whole process.
 */
#include "com/kovra/bitmap/BitmapLibrary.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "com/kovra/bitmap/BitmapUtils.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/PieceMisses.h"
#include "platform/core/Singleton.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

namespace com::kovra::bitmap {

using errors::throwError;

namespace {

// A local static is built on first use, so the source exists even when another file's static
// initialiser asks for it.
BitmapLibrary::ScaleSource& appScaleSource() {
    static BitmapLibrary::ScaleSource source;
    return source;
}

BitmapLibrary::ScaleSource& deviceZoomSource() {
    static BitmapLibrary::ScaleSource source;
    return source;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons =
    platform::core::Singletons::atReset([] { BitmapLibrary::setScaleSources(nullptr, nullptr); });

// The global scale is not a number until the root view is on the stage; art rasterised
// before that is drawn at 1 rather than at no size at all.
double scaleFrom(const BitmapLibrary::ScaleSource& source) {
    if (!source) return 1;
    const double value = source();
    // Each source falls back on its own: a scale that is not a number with a device zoom of 2
    // still gives 2.
    return std::isfinite(value) ? value : 1;
}

}  // namespace

// A null source counts as a scale of 1. Images already cached keep the zoom they were drawn at;
// only later additions use the new sources.
void BitmapLibrary::setScaleSources(ScaleSource appScale, ScaleSource deviceZoom) {
    appScaleSource() = std::move(appScale);
    deviceZoomSource() = std::move(deviceZoom);
}

BitmapLibrary& BitmapLibrary::getInstance() { return *platform::core::Singleton<BitmapLibrary>::instance(); }

BitmapLibrary::BitmapLibrary(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a singleton");
}

void BitmapLibrary::addLevelAnimations(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                                       double zoom) {
    addAnimations(animations, level_, zoom, need);
}

void BitmapLibrary::addCommonAnimations(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                                        double zoom) {
    addAnimations(animations, permanent_, zoom, need);
}

void BitmapLibrary::addStateAnimations(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                                       double zoom) {
    addAnimations(animations, state_, zoom, need);
}

void BitmapLibrary::addLevelParts(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                                  double zoom) {
    addParts(animations, level_, zoom, need);
}

void BitmapLibrary::addCommonParts(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                                   double zoom) {
    addParts(animations, permanent_, zoom, need);
}

void BitmapLibrary::addStateParts(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                                  double zoom) {
    addParts(animations, state_, zoom, need);
}

// The job refers to this library and its scope list, so it must be dropped before the library
// goes. Nothing is drawn until its step() is called.
std::unique_ptr<AnimationsRasterising> BitmapLibrary::addLevelAnimationsInSteps(std::vector<std::string> animations,
                                                                                const loader::PieceNeed& need,
                                                                                double zoom) {
    return std::make_unique<AnimationsRasterising>(*this, level_, std::move(animations), zoom, need);
}

std::unique_ptr<AnimationsRasterising> BitmapLibrary::addCommonAnimationsInSteps(std::vector<std::string> animations,
                                                                                 const loader::PieceNeed& need,
                                                                                 double zoom) {
    return std::make_unique<AnimationsRasterising>(*this, permanent_, std::move(animations), zoom, need);
}

std::unique_ptr<AnimationsRasterising> BitmapLibrary::addStateAnimationsInSteps(std::vector<std::string> animations,
                                                                                const loader::PieceNeed& need,
                                                                                double zoom) {
    return std::make_unique<AnimationsRasterising>(*this, state_, std::move(animations), zoom, need);
}

// Runs the stepped job to its end within the call, so adding at once and adding in steps share the
// same code and give the same entries.
void BitmapLibrary::addAnimations(const std::vector<std::string>& animations, std::vector<std::string>& animationType,
                                  double zoom, const loader::PieceNeed& need) {
    AnimationsRasterising job(*this, animationType, animations, zoom, need);
    while (!job.step()) {
    }
}

void BitmapLibrary::addParts(const std::vector<std::string>& parts, std::vector<std::string>& animationType,
                             double zoom, const loader::PieceNeed& need) {
    // Settled once before the loop, so all parts of one call share a scale even if a source
    // changes meanwhile.
    if (zoom == -1) zoom = defaultPartZoom();
    const std::size_t count = parts.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = parts[i];
        // The check covers every scope. A name with images stays in the scope that first added it,
        // and goes when that scope is cleared, even if another scope asked for it later.
        if (isCached(name)) continue;
        store(name, Entry{nullptr, createPartBmpData(name, zoom, need)}, animationType);
    }
}

std::shared_ptr<BitmapFrame> BitmapLibrary::createPartBmpData(const std::string& name, double zoom,
                                                              const loader::PieceNeed& need) const {
    const std::shared_ptr<platform::display::MovieClip> clip =
        loader::AssetsLibrary::getInstance().getAsset(name, need);
    if (!clip) {
        throwError("trying to create animated bitmap null");
        // The null part still reaches store(), which leaves an entry without images: the name
        // counts as asked for but not as cached.
        return nullptr;
    }
    return BitmapUtils::FrameToBitmapWithZoom(clip, zoom);
}

void BitmapLibrary::store(const std::string& name, Entry entry, std::vector<std::string>& animationType) {
    // Covers a stepped job whose name was added by someone else while it was drawing: the images
    // already cached win and the new ones are let go. An empty entry passes this test, so callers
    // check isCached() before storing one.
    if (!entry.empty() && isCached(name)) return;
    // The sizes must be read before the next line moves the images out of entry.
    rememberSizes(name, entry);
    animations_[name] = std::move(entry);
    animationType.push_back(name);
}

void BitmapLibrary::rememberSizes(const std::string& name, const Entry& entry) {
    std::vector<BlankImages::Size> sizes;
    // Frames without live pixels are skipped, since their size can no longer be asked for.
    const auto add = [&sizes](const std::shared_ptr<BitmapFrame>& frame) {
        if (frame != nullptr && frame->bitmapData != nullptr && !frame->bitmapData->isDisposed()) {
            sizes.push_back({frame->bitmapData->width(), frame->bitmapData->height()});
        }
    };
    if (entry.animation != nullptr) {
        // Plain and glow images are listed separately, one size for each: three images with glow
        // give six sizes, repeats included.
        for (const auto& frame : entry.animation->bitmapFrame) add(frame);
        for (const auto& frame : entry.animation->glowFrames) add(frame);
    }
    add(entry.part);
    // A name made again without images has nothing to be prepared for any more.
    if (sizes.empty()) {
        sizes_.erase(name);
    } else {
        sizes_[name] = std::move(sizes);
    }
}

void BitmapLibrary::prepareImages(const std::vector<std::string>& names) const {
    std::vector<BlankImages::Size> sizes;
    for (const std::string& name : names) {
        const auto known = sizes_.find(name);
        // Only names that were made before and are not cached now need blanks; a name never made
        // has no known sizes. A name given twice has its sizes counted twice.
        if (known == sizes_.end() || isCached(name)) continue;
        sizes.insert(sizes.end(), known->second.begin(), known->second.end());
    }
    BlankImages::prepare(std::move(sizes));
}

void BitmapLibrary::clearAllLevelAnimations() {
    clearAnimations(level_);
    // Forgets the sizes of all scopes, not just the level's. Clearing the state scope keeps them,
    // so state art can be prepared for again within the same level.
    sizes_.clear();
}

void BitmapLibrary::clearAllStateAnimations() { clearAnimations(state_); }

void BitmapLibrary::clearAnimations(std::vector<std::string>& animationType) {
    std::vector<std::string> names;
    // The swap empties the scope's list before anything is erased, so the list is ready for new
    // names whatever the loop reports.
    names.swap(animationType);
    for (const std::string& name : names) {
        const auto it = animations_.find(name);
        // A name whose clip was lacking is reported here and its empty entry stays in the map, so
        // tellUnlessAsked() goes on treating it as asked for.
        if (it == animations_.end() || it->second.empty()) {
            throwError(" missing bmpData to clear: " + name);
            continue;
        }
        // Not disposed: a view may still show these images. They go with their last holder.
        animations_.erase(it);
    }
}

std::shared_ptr<AnimatedBitmapData> BitmapLibrary::getAnimation(const std::string& name) const {
    // Looked up with find, since operator[] would insert an empty entry and make the name look
    // asked for. Null comes back for an unknown name, for one without images and for one held as a
    // part.
    const auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.animation;
}

std::shared_ptr<BitmapFrame> BitmapLibrary::getPart(const std::string& name) const {
    const auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.part;
}

std::shared_ptr<BitmapFrame> BitmapLibrary::getPart(const std::string& name, const loader::PieceNeed& need) const {
    // Noted on every call, before the result is known; the miss itself is told only if the name
    // has no entry at all.
    loader::PieceMisses::lookedUp("part", name, need);
    auto part = getPart(name);
    if (part == nullptr) tellUnlessAsked("part", name, need);
    return part;
}

bool BitmapLibrary::hasAnimation(const std::string& name, const loader::PieceNeed& need) const {
    loader::PieceMisses::lookedUp("animation", name, need);
    // True for a part as well as an animation, because the entry is tested as a whole. hasFrame()
    // and hasAnimatedBitmap() tell the two apart.
    if (isCached(name)) return true;
    tellUnlessAsked("animation", name, need);
    return false;
}

void BitmapLibrary::tellUnlessAsked(const char* kind, const std::string& name, const loader::PieceNeed& need) const {
    // A name whose add failed has an entry already and was reported then, so it is not told a
    // second time.
    if (!animations_.contains(name)) loader::PieceMisses::tell(kind, name, need);
}

bool BitmapLibrary::hasAnimation(const std::string& name) const { return isCached(name); }

bool BitmapLibrary::hasFrame(const std::string& name) const { return getPart(name) != nullptr; }

bool BitmapLibrary::hasAnimatedBitmap(const std::string& name) const { return getAnimation(name) != nullptr; }

// An entry without images counts as not cached, which is what lets a later add try the name again.
bool BitmapLibrary::isCached(const std::string& name) const {
    const auto it = animations_.find(name);
    return it != animations_.end() && !it->second.empty();
}

// The two scales multiply: an app scale of 1.5 on a device zoom of 2 draws at 3.
double BitmapLibrary::defaultAnimationZoom() { return scaleFrom(appScaleSource()) * scaleFrom(deviceZoomSource()); }

double BitmapLibrary::defaultPartZoom() {
    const double scale = defaultAnimationZoom();
    // Parts are drawn a tenth larger than animations: a default of 3 becomes about 3.3.
    return scale + scale * 0.1;
}

}  // namespace com::kovra::bitmap
