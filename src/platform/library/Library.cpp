/*
 * Turns library data into timelines, a root clip holding the exported clips, and lookups by class
 * and asset name. Validation comes first, because the builder then follows indexes and names
 * without checking them. Building a symbol first builds the symbols it places, and each timeline
 * is built once and shared by all its clips. The clips made here, and those the timelines'
 * creators make later, join one registry, through which stopAll reaches them. Exports are made
 * last, since they look up finished timelines.
 */
#include "platform/library/Library.h"

#include <optional>
#include <utility>

#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/library/ClipRegistry.h"
#include "platform/library/LibraryValidator.h"

namespace platform::library {

namespace {

using Kind = LibraryData::Child::Kind;

// Turns the checked records into timelines, inner symbols first.
class TimelineBuilder {
public:
    // With `takenImages` (the data's own images) the pixels are moved, not copied.
    TimelineBuilder(const LibraryData& data, std::vector<io::PixelBuffer>* takenImages,
                    std::shared_ptr<ClipRegistry>& clips)
        : data_(data), takenImages_(takenImages), clips_(clips), timelines_(data.symbols.size()) {
        // The keys are views of the names inside data, so the builder must not outlive it. Taking
        // the images leaves these names untouched.
        for (std::size_t i = 0; i < data.symbols.size(); ++i) symbolIndex_.emplace(data.symbols[i].className, i);
        for (std::size_t i = 0; i < data.bitmaps.size(); ++i) bitmapIndex_.emplace(data.bitmaps[i].name, i);
        bitmapData_.resize(data.bitmaps.size());
        // An image that several bitmaps name is copied for each, as before.
        imageUsers_.resize(data.images.size());
        for (const auto& bitmap : data.bitmaps) {
            if (bitmap.image >= 0 && static_cast<std::size_t>(bitmap.image) < imageUsers_.size()) {
                ++imageUsers_[static_cast<std::size_t>(bitmap.image)];
            }
        }
    }

    // Builds on first request and keeps the result. The slot is filled only after build returns,
    // so a symbol that contained itself, directly or through others, would recurse without end;
    // the data must hold no such cycle.
    std::shared_ptr<const display::Timeline> timeline(std::size_t index) {
        if (!timelines_[index]) timelines_[index] = build(data_.symbols[index]);
        return timelines_[index];
    }

    // The name must belong to a symbol of the data: a miss is not checked for.
    std::size_t symbolIndex(std::string_view className) const { return symbolIndex_.find(className)->second; }

    // A new clip of the symbol, known to the registry.
    static std::function<std::shared_ptr<display::DisplayObject>()> clipMaker(
        std::shared_ptr<const display::Timeline> timeline, std::shared_ptr<ClipRegistry> clips) {
        // Both pointers are held by value, because the maker is stored in a timeline and called
        // after the builder is gone.
        return [timeline = std::move(timeline), clips = std::move(clips)]() -> std::shared_ptr<display::DisplayObject> {
            auto clip = std::make_shared<display::MovieClip>(timeline);
            clips->add(clip);
            return clip;
        };
    }

private:
    std::shared_ptr<const display::Timeline> build(const LibraryData::Symbol& symbol) {
        auto timeline = std::make_shared<display::Timeline>();
        timeline->totalFrames = symbol.totalFrames;
        const auto frames = static_cast<std::size_t>(symbol.totalFrames);
        timeline->labels.resize(frames);
        // Frames count from 1 and slots from 0: with 10 frames, a label on frame 3 goes to slot 2.
        // A frame outside 1 to totalFrames would write outside the vector.
        for (const auto& [frame, label] : symbol.labels) timeline->labels[static_cast<std::size_t>(frame - 1)] = label;
        timeline->stops.resize(frames);
        for (const int frame : symbol.stops) timeline->stops[static_cast<std::size_t>(frame - 1)] = true;
        for (const auto& child : symbol.children) timeline->instances.push_back(instance(child));
        return timeline;
    }

    display::Timeline::Instance instance(const LibraryData::Child& child) {
        display::Timeline::Instance result;
        result.name = child.name;
        result.placements = child.placements;
        switch (child.kind) {
            case Kind::Bitmap: {
                const std::size_t index = bitmapIndex_.find(child.ref)->second;
                const LibraryData::Bitmap& bitmap = data_.bitmaps[index];
                // One image for every instance: the pixels are shared, never copied.
                if (!bitmapData_[index]) {
                    const auto image = static_cast<std::size_t>(bitmap.image);
                    // Moving is right only for an image with a single user. If two bitmaps name
                    // image 0, its count is 2 and each takes a copy; a move for the first would
                    // leave the second without pixels.
                    bitmapData_[index] = takenImages_ != nullptr && imageUsers_[image] == 1
                                             ? std::make_shared<display::BitmapData>(std::move((*takenImages_)[image]))
                                             : std::make_shared<display::BitmapData>(data_.images[image]);
                }
                // The image holds `resolution` pixels per unit, so it is shown that
                // much smaller, under whatever the timeline places.
                const double scale = 1 / bitmap.resolution;
                for (auto& placement : result.placements) {
                    placement.matrix = display::Matrix(scale, 0, 0, scale, 0, 0).then(placement.matrix);
                }
                // Captures the pixels' shared pointer and the flag, not the builder or the data,
                // as both may be gone when a clip calls this.
                result.create = [data = bitmapData_[index], smoothing = bitmap.smoothing] {
                    return std::make_shared<display::Bitmap>(data, display::PixelSnapping::Auto, smoothing);
                };
                break;
            }
            case Kind::Rectangle:
                result.create = [color = child.color, width = child.width, height = child.height] {
                    auto shape = std::make_shared<display::Shape>();
                    // The top byte is the opacity and the lower three the colour: 0x40FF0000 fills
                    // with 0xFF0000 at 64/255, about 0.25.
                    shape->graphics().beginFill(color & 0xFFFFFF, static_cast<double>(color >> 24) / 255);
                    shape->graphics().drawRect(0, 0, width, height);
                    shape->graphics().endFill();
                    return shape;
                };
                break;
            // This call is the recursion that puts inner symbols first: the placed symbol's
            // timeline is complete before its maker is stored.
            case Kind::Symbol: result.create = clipMaker(timeline(symbolIndex(child.ref)), clips_); break;
        }
        return result;
    }

    const LibraryData& data_;
    std::vector<io::PixelBuffer>* takenImages_;
    // For each image, how many bitmaps name it; this decides between moving and copying.
    std::vector<int> imageUsers_;
    std::shared_ptr<ClipRegistry>& clips_;
    std::vector<std::shared_ptr<const display::Timeline>> timelines_;
    std::vector<std::shared_ptr<display::BitmapData>> bitmapData_;
    std::map<std::string_view, std::size_t> symbolIndex_;
    std::map<std::string_view, std::size_t> bitmapIndex_;
};

}  // namespace

Library::Library() : clips_(std::make_shared<ClipRegistry>()) {}

Library::~Library() = default;

std::shared_ptr<Library> Library::build(const LibraryData& data) { return build(data, nullptr); }

// The images are taken out of the caller's data, which should not be used for its pixels
// afterwards.
std::shared_ptr<Library> Library::build(LibraryData&& data) { return build(data, &data.images); }

// When given, takenImages must be the images of the same data, since one index is used for both.
// Nothing is moved before validation passes, so refused data keeps its pixels.
std::shared_ptr<Library> Library::build(const LibraryData& data, std::vector<io::PixelBuffer>* takenImages) {
    if (const std::optional<std::string> problem = LibraryValidator::problemIn(data)) {
        core::ErrorHook::report("invalid library: " + *problem);
        return nullptr;
    }
    std::shared_ptr<Library> library(new Library());
    TimelineBuilder builder(data, takenImages, library->clips_);
    // All timelines must be in the map before the exports below, because createInstance finds them
    // there.
    for (std::size_t i = 0; i < data.symbols.size(); ++i) {
        library->classNames_.push_back(data.symbols[i].className);
        library->timelines_.emplace(data.symbols[i].className, builder.timeline(i));
    }

    library->root_ = std::make_shared<display::MovieClip>();
    library->clips_->add(library->root_);
    // Each export must name a known class: createInstance answers null for any other, and the clip
    // is used at once.
    for (const auto& child : data.exports) {
        auto clip = library->createInstance(child.className);
        clip->setName(child.name);
        clip->setMatrix(child.matrix);
        library->root_->addChild(clip);
        library->assetNames_.push_back(child.name);
        library->assets_.emplace(child.name, std::move(clip));
    }
    return library;
}

// Gives the one clip already placed under the root, the same on each call, whereas createInstance
// makes a new one.
std::shared_ptr<display::MovieClip> Library::asset(std::string_view name) const {
    const auto found = assets_.find(name);
    return found == assets_.end() ? nullptr : found->second;
}

bool Library::hasClass(std::string_view className) const { return timelines_.contains(className); }

std::shared_ptr<display::MovieClip> Library::createInstance(std::string_view className) const {
    const auto found = timelines_.find(className);
    if (found == timelines_.end()) return nullptr;
    auto clip = std::make_shared<display::MovieClip>(found->second);
    // Without this the clip would play on after stopAll. The registry also stops it right here if
    // stopAll has already run.
    clips_->add(clip);
    return clip;
}

std::shared_ptr<const display::Timeline> Library::timeline(std::string_view className) const {
    const auto found = timelines_.find(className);
    return found == timelines_.end() ? nullptr : found->second;
}

void Library::stopAll() { clips_->stopAll(); }

}  // namespace platform::library
