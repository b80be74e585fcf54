#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/kovra/bitmap/compostView/CompostViewFrameData.h"

namespace com::kovra::utils {
class SplitViews;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace com::kovra::bitmap::compostView {

// One layer of a composite animation: which asset it shows and, frame by frame, where.
// Read from a compact text of thirteen "%"-separated fields: the asset name with its kind
// mark, the visibility ranges, the pivot, the part scale, the mask flag and eight
// keyframe tracks (x, y, rotation, scaleX, scaleY, skewX, skewY, alpha).
class CompostViewLayerData {
public:
    static constexpr std::int32_t BITMAP = 0;
    static constexpr std::int32_t MOVIE = 1;
    static constexpr std::int32_t ANIMATED_BITMAP = 2;
    static constexpr std::int32_t COMPOST = 3;

    CompostViewLayerData() = default;

    // The asset's name; the "_mc" and "_cv" marks are cut off.
    std::string assetId;
    // One record per frame, frame 0 first.
    std::vector<std::shared_ptr<CompostViewFrameData>> framesData;
    double transformationPointX = CompostViewFrameData::kUnset;
    double transformationPointY = CompostViewFrameData::kUnset;
    double partScaleX = CompostViewFrameData::kUnset;
    double partScaleY = CompostViewFrameData::kUnset;
    std::int32_t type = BITMAP;
    bool isMask = false;
    // The asset name contains "_rst".
    bool restart = false;

    // A track short of values for its visible frames is reported once, and the frames
    // it cannot serve take the property's resting value (0, or 1 for scales and alpha);
    // a track left out has no values. So do values that hold no number by the rule of a
    // data file's numbers ("nan", "1e400", an empty one), reported once for the layer,
    // as are pivot and part-scale items like that (read as 0 and 1), frame numbers of the
    // visibility ranges (a bad first one is the first frame, a bad last one the last) and
    // limits of ranged items, which are whole frames. An item left out of the pivot, the
    // part scale or a range stays unset, as ever.
    // Every report goes to `rejected`: each costs a look.
    void parseData(std::string_view element, std::int32_t frames, errors::RejectedRecords& rejected);

    // A keyframe track read frame by frame: a plain item serves one frame; an item
    // "N]v" serves every asking frame up to and including the first one numbered N or
    // more.
    class Track {
    public:
        explicit Track(std::string_view text);
        // False when the track has no value left for the frame; `value` is then untouched.
        // A value that holds no number serves its frame but leaves `value` untouched too;
        // a limit that is no whole frame is never reached. Both are remembered.
        bool next(std::int32_t frame, double& value);
        // Whether next() met a value or limit that holds no number.
        bool metBadNumber() const { return metBadNumber_; }

    private:
        // `value` becomes `read` when that is a number (NaN stands for none).
        void take(double read, double& value);

        // A plain item serves one frame; a ranged one ("limit]value") every frame up to
        // its limit.
        struct Item {
            double value;
            double limit;
            bool ranged;
        };

        std::vector<Item> items_;
        std::size_t position_ = 0;
        bool metBadNumber_ = false;
    };

private:
    // The item as a number, or a whole one for a frame; a present item that holds none sets
    // `bad` and reads as `neutral`. A missing item stays NaN.
    static double readNumber(const utils::SplitViews& list, std::size_t position, double neutral, bool& bad);
    static double readFrame(const utils::SplitViews& list, std::size_t position, double neutral, bool& bad);
    static double getCurrentValue(Track& track, std::int32_t frame, double restingValue, bool& ranOut);
    static bool checkIfIsEqualToPrevious(const CompostViewFrameData& current, const CompostViewFrameData& previous);
};

}  // namespace com::kovra::bitmap::compostView
