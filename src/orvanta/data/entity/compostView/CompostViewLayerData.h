#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/data/entity/compostView/CompostViewFrameData.h"

namespace orvanta::data::entity::compostView {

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
    // it cannot serve take the property's resting value (0, or 1 for scales and alpha).
    void parseData(std::string_view element, std::int32_t frames);

    // A keyframe track read frame by frame: a plain item serves one frame; an item
    // "N]v" serves every asking frame up to and including the first one numbered N or
    // more.
    class Track {
    public:
        explicit Track(std::string_view text);
        // False when the track has no value left for the frame; `value` is then untouched.
        bool next(std::int32_t frame, double& value);

    private:
        std::vector<std::string> items_;
        std::size_t position_ = 0;
    };

private:
    static double getCurrentValue(Track& track, std::int32_t frame, double restingValue, bool& ranOut);
    static bool checkIfIsEqualToPrevious(const CompostViewFrameData& current, const CompostViewFrameData& previous);
};

}  // namespace orvanta::data::entity::compostView
