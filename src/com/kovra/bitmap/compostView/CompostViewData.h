#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/kovra/bitmap/compostView/CompostViewLayerData.h"
#include "com/kovra/loader/PieceNeed.h"

namespace com::kovra::errors {
class RejectedRecords;
}

namespace com::kovra::bitmap::compostView {

// One composite animation: its layers, frame count, glow mark, labels, the hero's
// position per frame and the in and out points.
class CompostViewData {
public:
    // More frames than any animation of the game has; a larger count in a file is taken
    // for a broken one rather than allocated.
    static constexpr std::int32_t kMaxFrames = 1 << 16;

    CompostViewData() = default;

    bool hasGlow = false;
    std::int32_t frames = 0;
    std::string name;
    // The index in pieces of the layer that follows the glow mark.
    std::int32_t glowLayer = 0;
    std::vector<std::shared_ptr<CompostViewLayerData>> pieces;
    // What a clip a layer shows costs when no library holds it (the file's, shared by its
    // animations); none for an animation made in code.
    std::shared_ptr<const loader::PieceNeed> piecesNeed;
    // Frame number (from 0) to label; meaningful when hasLabels.
    std::map<std::int32_t, std::string> labels;
    bool hasLabels = false;
    bool hasHero = false;
    // One value per frame, frame 0 first; filled when hasHero.
    std::vector<double> heroXPos;
    std::vector<double> heroYPos;
    bool hasInAndOut = false;
    std::optional<std::string> inPos;
    std::optional<std::string> outPos;

    // The layer texts, "g" marking the glow position. An animation without frames keeps
    // no layers (nothing could draw them) and is reported to `rejected`, as are the
    // layers' faults.
    void parseArray(const std::vector<std::string>& elements, errors::RejectedRecords& rejected);
    void parseInAndOut(std::string_view data);
    // "xtrack/ytrack", read for frames 0 to frames - 1. Where a track is short or gives
    // a value that is not a finite number, the hero stays where it was; both are reported
    // to `rejected`.
    void parseHeroPosition(std::string_view data, errors::RejectedRecords& rejected);
};

}  // namespace com::kovra::bitmap::compostView
