#include "com/kovra/bitmap/compostView/CompostViewLayerData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/SplitViews.h"
#include "platform/core/Convert.h"

namespace com::kovra::bitmap::compostView {

using platform::core::Convert;
using utils::SplitViews;

namespace {

using Cost = errors::RejectedRecords::Cost;

constexpr std::size_t kTrackCount = 8;
// The value a property keeps when its track has nothing for a frame: where a part rests
// untransformed.
constexpr std::array<double, kTrackCount> kRestingValues{0, 0, 0, 1, 1, 0, 0, 1};
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A value or a frame by the rule of a data file's numbers; NaN when the text holds none.
double valueOf(std::string_view text) { return Convert::toFiniteNumber(text).value_or(kNone); }
double frameOf(std::string_view text) {
    const std::optional<std::int32_t> frame = Convert::toWholeNumber(text);
    return frame ? *frame : kNone;
}

}  // namespace

// Each item is read once: a ranged item serves every frame up to its limit, and reading
// it again for each of them made a file's load cost grow with frames times layers. The
// items are read where they lie in the text, without a copy of each.
CompostViewLayerData::Track::Track(std::string_view text) {
    // A track left out has no values, not one that is none.
    if (text.empty()) return;
    items_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    SplitViews::each(text, ',', [this](std::string_view item) {
        const std::size_t bracket = item.find(']');
        if (bracket == std::string_view::npos) {
            items_.push_back({valueOf(item), 0, false});
            return;
        }
        // "limit]value"; anything after a second ']' is not part of the value.
        std::string_view value = item.substr(bracket + 1);
        value = value.substr(0, value.find(']'));
        items_.push_back({valueOf(value), frameOf(item.substr(0, bracket)), true});
    });
}

bool CompostViewLayerData::Track::next(std::int32_t frame, double& value) {
    if (position_ >= items_.size()) return false;
    const Item& item = items_[position_];
    take(item.value, value);
    if (!item.ranged) {
        ++position_;
        return true;
    }
    // An unreadable limit is never reached: such an item serves every frame that follows.
    if (std::isnan(item.limit)) {
        metBadNumber_ = true;
    } else if (frame >= item.limit) {
        ++position_;
    }
    return true;
}

void CompostViewLayerData::Track::take(double read, double& value) {
    if (std::isnan(read)) {
        metBadNumber_ = true;
    } else {
        value = read;
    }
}

double CompostViewLayerData::readNumber(const SplitViews& list, std::size_t position, double neutral, bool& bad) {
    if (!list.has(position)) return kNone;
    const double value = valueOf(list.textOrEmpty(position));
    if (!std::isnan(value)) return value;
    bad = true;
    return neutral;
}

double CompostViewLayerData::readFrame(const SplitViews& list, std::size_t position, double neutral, bool& bad) {
    if (!list.has(position)) return kNone;
    const double frame = frameOf(list.textOrEmpty(position));
    if (!std::isnan(frame)) return frame;
    bad = true;
    return neutral;
}

double CompostViewLayerData::getCurrentValue(Track& track, std::int32_t frame, double restingValue, bool& ranOut) {
    double value = restingValue;
    if (!track.next(frame, value)) ranOut = true;
    return value;
}

bool CompostViewLayerData::checkIfIsEqualToPrevious(const CompostViewFrameData& current,
                                                    const CompostViewFrameData& previous) {
    // Named after what it is asked; it answers whether the frames differ. NaN differs
    // from everything, so two hidden frames count as changed.
    return current.visible != previous.visible || !(current.x == previous.x) || !(current.y == previous.y) ||
           !(current.rotation == previous.rotation) || !(current.scaleX == previous.scaleX) ||
           !(current.scaleY == previous.scaleY) || !(current.skewX == previous.skewX) ||
           !(current.skewY == previous.skewY) || !(current.alpha == previous.alpha);
}

void CompostViewLayerData::parseData(std::string_view element, std::int32_t frames, errors::RejectedRecords& rejected) {
    // The fields are read where they lie in the element: copying each of them cost more
    // than reading it.
    const SplitViews fields(element, '%');
    assetId = fields.textOrEmpty(1);
    const SplitViews ranges(fields.textOrEmpty(2), '/');
    const SplitViews pivot(fields.textOrEmpty(3), ',');
    const SplitViews scale(fields.textOrEmpty(4), ',');
    bool badNumber = false;
    transformationPointX = readNumber(pivot, 1, 0, badNumber);
    transformationPointY = readNumber(pivot, 2, 0, badNumber);
    partScaleX = readNumber(scale, 1, 1, badNumber);
    partScaleY = readNumber(scale, 2, 1, badNumber);
    isMask = fields.textOrEmpty(5) == "1";
    std::vector<Track> tracks;
    tracks.reserve(kTrackCount);
    for (std::size_t t = 0; t < kTrackCount; ++t) tracks.emplace_back(fields.textOrEmpty(6 + t));

    if (const auto at = assetId.find("_mc"); at != std::string::npos) {
        type = MOVIE;
        assetId.resize(at);
    } else if (assetId.find("_bmp") != std::string::npos) {
        type = ANIMATED_BITMAP;
    } else if (const auto cut = assetId.find("_cv"); cut != std::string::npos) {
        type = COMPOST;
        assetId.resize(cut);
    } else {
        type = BITMAP;
    }
    restart = assetId.find("_rst") != std::string::npos;

    framesData.clear();
    framesData.reserve(frames > 0 ? static_cast<std::size_t>(frames) : 0);
    std::size_t range = 1;
    // A range's frame numbers are read at the first frame it is asked about, once: reading
    // them again for each of its frames cost more than the rest of the frame.
    bool rangeRead = false;
    double first = 0;
    double last = 0;
    bool ranOut = false;
    for (std::int32_t i = 0; i < frames; ++i) {
        auto frame = std::make_shared<CompostViewFrameData>();
        if (!rangeRead) {
            const SplitViews current(ranges.textOrEmpty(range), ',');
            // A missing last frame (NaN) leaves the range open to the end, as does a bad one.
            first = readFrame(current, 1, 0, badNumber);
            last = readFrame(current, 2, CompostViewFrameData::kUnset, badNumber);
            rangeRead = true;
        }
        if (i < first || last < i) {
            if (last < i && ranges.has(range + 1)) {
                ++range;
                rangeRead = false;
            }
        } else {
            frame->visible = true;
            frame->x = getCurrentValue(tracks[0], i, kRestingValues[0], ranOut);
            frame->y = getCurrentValue(tracks[1], i, kRestingValues[1], ranOut);
            frame->rotation = getCurrentValue(tracks[2], i, kRestingValues[2], ranOut);
            frame->scaleX = getCurrentValue(tracks[3], i, kRestingValues[3], ranOut);
            frame->scaleY = getCurrentValue(tracks[4], i, kRestingValues[4], ranOut);
            frame->skewX = getCurrentValue(tracks[5], i, kRestingValues[5], ranOut);
            frame->skewY = getCurrentValue(tracks[6], i, kRestingValues[6], ranOut);
            frame->alpha = getCurrentValue(tracks[7], i, kRestingValues[7], ranOut);
        }
        if (!framesData.empty()) frame->hasChanged = checkIfIsEqualToPrevious(*frame, *framesData.back());
        framesData.push_back(std::move(frame));
    }
    if (!framesData.empty()) framesData.front()->hasChanged = true;
    if (ranOut) rejected.report("composite animation track out of values: " + assetId, Cost::Look);
    for (const Track& track : tracks) badNumber = badNumber || track.metBadNumber();
    if (badNumber) rejected.report("composite animation value that is no number in layer: " + assetId, Cost::Look);
}

}  // namespace com::kovra::bitmap::compostView
